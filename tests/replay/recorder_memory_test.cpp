// What the recorder holds while a flight goes on and after it: the frames as
// the file's few bytes each, given back when the flight ends, and a flight
// longer than a recording holds kept up to its limit.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>

#include "game/frame.h"
#include "platform/platform.h"
#include "program_state.h"
#include "replay/replay.h"

namespace {

struct RecorderMemory : ::testing::Test {
    TemporaryWorkingFolder folder;
    FrameInput input = {};
    FrameFindings findings = {};
    uint32_t clock = 10000;

    void SetUp() override
    {
        ResetProgramState();
        setenv("XDG_STATE_HOME", (folder.path + "/state").c_str(), 1);
        findings.input = &input;
    }
    void TearDown() override { ForgetFlights(); }

    // One frame of a paused flight: nothing but the clock reading changes.
    void Frame(bool relaunched = false)
    {
        input.clockCount = 1;
        input.clock[0] = clock += 5;
        findings.relaunched = relaunched;
        StartRecordingFrame();
        FinishRecordingFrame(findings);
    }
    // Large blocks are mapped on their own, outside the heap's arena.
    static size_t HeapInUse()
    {
        struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    }
};

// An hour of pausing at 60 frames a second took 38 MB of frames kept whole,
// then 0.5 MB at the file's few bytes a frame; kept as one frame, nothing.
TEST_F(RecorderMemory, AnHourPausedIsKeptAsOneFrame)
{
    const int HOUR_OF_FRAMES = 60 * 60 * 60;
    const size_t A_FEW_FRAMES = 16384; // bytes: a frame's, and the flight state's words to compare
    Frame(true);
    size_t before = HeapInUse();
    for (int i = 0; i < HOUR_OF_FRAMES; i++)
        Frame();
    EXPECT_LT(HeapInUse() - before, A_FEW_FRAMES) << "not one frame's bytes more for each paused one";
    Frame(true); // R: the flight is written
    ASSERT_NE(LastFlight(), nullptr);
    EXPECT_EQ(LastFlight()->frames.size(), 2u) << "the launch and the pause's last frame";
    EXPECT_EQ(FramesFlown(*LastFlight()), (size_t)HOUR_OF_FRAMES + 1);
}

// A flight of frames that each differ keeps every one: a few bytes each while
// it flies, given back when it ends.
TEST_F(RecorderMemory, AFlightsFramesAreAFewBytesEachAndAreGivenBackAfterIt)
{
    const int FRAMES = 200000;
    Frame(true);
    size_t before = HeapInUse();
    for (int i = 0; i < FRAMES; i++) {
        input.keysDown[0] = i % 2; // every frame's keys differ from the last one's
        Frame();
    }
    size_t during = HeapInUse();
    // 25 bytes a frame whose keys changed, in a buffer up to twice its size;
    // a frame kept whole took about 190.
    EXPECT_LT(during - before, (size_t)FRAMES * 2 * 25 + (1 << 20)) << "bytes a frame: " << (during - before) / FRAMES;
    input.keysDown[0] = 0;
    Frame(true); // R: the flight is written, its frames' memory given back
    EXPECT_LE(HeapInUse() - before, during - before) << "only the file is kept, for W";
    ASSERT_NE(LastFlight(), nullptr);
    EXPECT_EQ(LastFlight()->frames.size(), (size_t)FRAMES + 1);
}

TEST_F(RecorderMemory, AFlightLongerThanARecordingHoldsIsKeptUpToItsLimitWithOneLine)
{
    // The fullest frames the tape keeps: every clock reading and joystick move.
    input.joystickCount = TAPE_JOYSTICK_MOVES;
    for (int i = 0; i < TAPE_JOYSTICK_MOVES; i++) {
        input.joystickId[i] = MSG_JOY1MOVE;
        input.joystick[i] = 0x80008000u + i;
    }
    Frame(true);
    testing::internal::CaptureStderr();
    size_t frames = 1;
    while (LastFlight() == nullptr && frames < LONGEST_RECORDING_BYTES / 32) {
        input.clockCount = TAPE_CLOCK_READINGS;
        Frame();
        frames++;
    }
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "zephyr: this flight is recorded up to here: a recording holds at most 63 MB\n");
    ASSERT_NE(LastFlight(), nullptr) << "never cut";
    EXPECT_EQ(LastFlight()->verdict, FLIGHT_CUT);
    EXPECT_EQ(LastFlight()->frames.size(), frames);
    std::string path = NewestFlightPath(FlightFolder());
    EXPECT_NE(path.find("_cut-short.zflight"), std::string::npos) << path;
    FlightRecording read;
    std::string problem;
    EXPECT_TRUE(LoadFlightRecording(path.c_str(), &read, &problem)) << problem;
    EXPECT_EQ(read.frames.size(), frames);
    Frame(); // the flight goes on unrecorded until the next R
    EXPECT_EQ(LastFlight()->frames.size(), frames);
}

} // namespace
