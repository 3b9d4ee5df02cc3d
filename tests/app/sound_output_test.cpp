// The sound output in the program's life: start-up opens it with the
// synthesiser, every frame feeds it, close-down closes it, and without a
// device the program runs exactly as with one.
#include <cstdlib>

#include <gtest/gtest.h>

#include "app/shell.h"
#include "game/frame.h"
#include "handed_sound.h"
#include "platform/scripted/scripted.h"
#include "program_state.h"
#include "sound/sound.h"

namespace {

struct SoundOutput : ::testing::Test {
    TemporaryWorkingFolder folder; // no data files, and no preferences file of the tester's
    void SetUp() override
    {
        ResetProgramState();
        setenv("XDG_CONFIG_HOME", folder.path.c_str(), 1);
    }
    void TearDown() override { ResetScriptedPlatform(); }

    // The whole program for `frames` frames, answering No to the question.
    int Run(int frames)
    {
        ScriptMessageBoxAnswers({ANSWER_NO});
        OnFrameSwapped([frames] {
            if (ScriptedSwapCount() == frames)
                InjectMessage({ScriptedWindow(), MSG_KEYDOWN, VKEY_ESCAPE, 0});
        });
        return WinMain(nullptr, nullptr, nullptr, 0);
    }
};

TEST_F(SoundOutput, StartUpOpensItWithTheSynthesiserAndCloseDownClosesIt)
{
    bool openAtFirstFrame = false;
    ScriptMessageBoxAnswers({ANSWER_NO});
    OnFrameSwapped([&openAtFirstFrame] {
        if (ScriptedSwapCount() == 1)
            openAtFirstFrame = ScriptedSoundOpen();
        if (ScriptedSwapCount() == 3)
            InjectMessage({ScriptedWindow(), MSG_KEYDOWN, VKEY_ESCAPE, 0});
    });
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
    EXPECT_TRUE(openAtFirstFrame);
    EXPECT_EQ(ScriptedSoundProcedure(), &FillSoundBuffer);
    EXPECT_FALSE(ScriptedSoundOpen());
    EXPECT_EQ(HandedSoundParameters().size(), 3u);
}

TEST_F(SoundOutput, NoDeviceChangesNothingElse)
{
    EXPECT_EQ(Run(5), 0);
    std::vector<std::string> boxesWithSound;
    for (const ShownMessageBox& box : ShownMessageBoxes())
        boxesWithSound.push_back(box.text);
    std::vector<std::string> titlesWithSound = RecordedTitles();

    ResetProgramState();
    ScriptedFailureSwitches().openSound = true;
    EXPECT_EQ(Run(5), 0);
    std::vector<std::string> boxes;
    for (const ShownMessageBox& box : ShownMessageBoxes())
        boxes.push_back(box.text);
    EXPECT_EQ(boxes, boxesWithSound);
    EXPECT_EQ(RecordedTitles(), titlesWithSound);
    EXPECT_EQ(ScriptedSwapCount(), 5);
    EXPECT_FALSE(ScriptedSoundOpen());
}

} // namespace
