// zephyr.conf: what start-up takes and refuses, and how a switched aid is
// written. A damaged file costs one line on standard error and leaves every
// aid off; a written one is whole or not there.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>

#include "aids/aids_fixture.h"
#include "app/shell.h"
#include "platform/posix/files.h"
#include "replay/replay.h"
#include "sound/sound.h"
#include "weather/weather.h"

namespace {

struct PreferencesFile : AidFrames {
    void SetUp() override
    {
        AidFrames::SetUp();
        TakePreferences(); // the empty folder's: the defaults
    }
    std::string Path() const { return configHome + "/zephyr/zephyr.conf"; }
    void WriteFile(const std::string& text) const
    {
        mkdir((configHome + "/zephyr").c_str(), 0700);
        std::ofstream(Path(), std::ios::binary) << text;
    }
    std::string ReadFile() const
    {
        std::ifstream in(Path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The file taken as start-up takes it; what it said on standard error.
    std::string ReadAtStartUp()
    {
        ResetAids();
        testing::internal::CaptureStderr();
        TakePreferences();
        return testing::internal::GetCapturedStderr();
    }
    // A key as the main loop takes it: its frames, then the loop's look at the choices.
    void Press(int key)
    {
        AidFrames::Press(key);
        RememberChoices();
    }
    // M, which the window procedure handles.
    static void PressM()
    {
        MainWindowProc(nullptr, MSG_KEYDOWN, 'M', 0);
        RememberChoices();
    }
    // The names in a folder but . and .., each followed by a blank, in the order listed.
    static std::string FolderEntries(const std::string& folder)
    {
        std::string names;
        DIR* listing = opendir(folder.c_str());
        if (!listing)
            return "(no folder)";
        while (dirent* entry = readdir(listing))
            if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
                names += std::string(entry->d_name) + " ";
        closedir(listing);
        return names;
    }
    static bool AllOff()
    {
        return !g_aids.autoZoom && !g_aids.closeUp && !g_aids.shadow && !g_aids.trainer && !g_aids.slowMotion;
    }
};

TEST_F(PreferencesFile, LivesUnderTheConfigFolder)
{
    EXPECT_EQ(PreferencesPath(), configHome + "/zephyr/zephyr.conf");
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    setenv("HOME", "/home/pilot", 1);
    EXPECT_EQ(PreferencesPath(), "/home/pilot/.config/zephyr/zephyr.conf");
}

// A relative HOME counts as unset: zephyr.conf is neither read from nor
// written into the folder the program was started from (the data folder).
TEST_F(PreferencesFile, ARelativeHomeWritesNothingWhereTheProgramStarted)
{
    TemporaryWorkingFolder started;
    const char* before = getenv("HOME");
    std::string home = before ? before : "";
    unsetenv("XDG_CONFIG_HOME");
    for (const char* relative : {"pilot", ".", ""}) {
        setenv("HOME", relative, 1);
        ASSERT_TRUE(MakePrivateFolders(started.path + "/.config/zephyr"));
        std::ofstream(started.path + "/.config/zephyr/zephyr.conf") << "trainer = on\n";
        EXPECT_EQ(PreferencesPath(), "");
        EXPECT_EQ(ReadAtStartUp(), "");
        EXPECT_FALSE(g_aids.trainer) << "read under HOME=\"" << relative << "\"";
        Press('S');
        EXPECT_EQ(FolderEntries(started.path), ".config ") << "written under HOME=\"" << relative << "\"";
        EXPECT_EQ(FolderEntries(started.path + "/.config/zephyr"), "zephyr.conf ");
    }
    before ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

TEST_F(PreferencesFile, AMissingFileLeavesTheAidsOffSilently)
{
    EXPECT_EQ(ReadAtStartUp(), "");
    EXPECT_TRUE(AllOff());
}

// Editors on other systems start a UTF-8 file with a byte-order mark.
TEST_F(PreferencesFile, AByteOrderMarkIsPassedOver)
{
    WriteFile("\xEF\xBB\xBFtrainer = on\nshadow = on\n");
    EXPECT_EQ(ReadAtStartUp(), "");
    EXPECT_TRUE(g_aids.trainer);
    EXPECT_TRUE(g_aids.shadow);
}

TEST_F(PreferencesFile, AnEditedFileIsTaken)
{
    WriteFile("# mine\n\n  trainer=on  \r\nshadow = on\nauto-zoom = off\n");
    EXPECT_EQ(ReadAtStartUp(), "");
    EXPECT_TRUE(g_aids.trainer);
    EXPECT_TRUE(g_aids.shadow);
    EXPECT_FALSE(g_aids.autoZoom);
    EXPECT_FALSE(g_aids.closeUp);
}

// The site the launcher was told to fly is written once, beside the choices;
// the launcher reads it back. Without one the file keeps the site it had.
TEST_F(PreferencesFile, TheChosenSiteIsRememberedAndKept)
{
    WriteFile("trainer = on\nsite = woods\n");
    setenv("ZEPHYR_SITE", "slope", 1);
    EXPECT_EQ(ReadAtStartUp(), "");
    EXPECT_TRUE(g_aids.trainer);
    RememberChoices();
    std::string text = ReadFile();
    EXPECT_NE(text.find("\nsite = slope\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("woods"), std::string::npos) << text;
    EXPECT_NE(text.find("trainer = on\n"), std::string::npos) << text;
    Preferences read;
    std::string problem;
    ASSERT_TRUE(ParsePreferences(text, &read, &problem)) << problem;
    EXPECT_EQ(read.site, "slope");

    unsetenv("ZEPHYR_SITE");
    EXPECT_EQ(ReadAtStartUp(), "");
    Press('S');
    text = ReadFile();
    EXPECT_NE(text.find("\nsite = slope\n"), std::string::npos) << text;
    EXPECT_NE(text.find("shadow = on\n"), std::string::npos) << text;

    // A folder of one's own, blanks and all.
    setenv("ZEPHYR_SITE", "/home/pilot/my field", 1);
    ReadAtStartUp();
    RememberChoices();
    unsetenv("ZEPHYR_SITE");
    ASSERT_TRUE(ParsePreferences(ReadFile(), &read, &problem)) << problem;
    EXPECT_EQ(read.site, "/home/pilot/my field");
}

// The pilot's name as the pilot wrote it in (any language, up to 32 bytes)
// is kept when the program rewrites the file, and goes in every recording
// from then on; without one, no line and no name.
TEST_F(PreferencesFile, ThePilotsNameIsKeptAndRecorded)
{
    const std::string name = "J\xc3\xbcrgen \"Ace\" O'Neil <3"; // 28 bytes
    WriteFile("# mine\npilot = " + name + "\n");
    EXPECT_EQ(ReadAtStartUp(), "");
    Press('S');
    std::string text = ReadFile();
    EXPECT_NE(text.find("\npilot = " + name + "\n"), std::string::npos) << text;
    Preferences read;
    std::string problem;
    ASSERT_TRUE(ParsePreferences(text, &read, &problem)) << problem;
    EXPECT_EQ(name, read.pilot);

    for (int key : {'L', 'R'}) {
        StartRecordingFrame();
        Fly({key});
        FinishRecordingFrame(findings);
    }
    ASSERT_NE(nullptr, LastFlight());
    EXPECT_EQ(name, LastFlight()->pilot);
    EXPECT_EQ(PreferencesText(Preferences()).find("pilot"), std::string::npos);
}

// Nothing chosen, nothing written: a pilot who never picks a site has the
// file as before.
TEST_F(PreferencesFile, NoSiteNoSiteLine)
{
    unsetenv("ZEPHYR_SITE");
    EXPECT_EQ(PreferencesText(Preferences()).find("site"), std::string::npos);
    ReadAtStartUp();
    RememberChoices();
    EXPECT_EQ(FolderEntries(configHome + "/zephyr"), "(no folder)") << "a file written with nothing switched";
}

struct Damaged {
    const char* name;
    std::string text;
    const char* problem; // what the one line says after the path
};

const Damaged DAMAGED[] = {
    {"unknown name", "trainer = on\nslow-motion = on\n", "line 2: unknown name \"slow-motion\""},
    {"not on or off", "shadow = yes\n", "line 1: shadow must be on or off, not \"yes\""},
    {"no equals sign", "# aids\ntrainer on\n", "line 2: expected name = on or off"},
    {"given twice", "trainer = on\ntrainer = off\n", "line 2: trainer is given twice"},
    {"overlong line", "# " + std::string(400, 'x') + "\ntrainer = on\n", "line 1: too long"},
    {"binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0trainer = on\n", 22), "line 1: a NUL byte, which no text file holds"},
    {"NUL after a setting", std::string("shadow = off\ntrainer = on\0 shadow = on\n", 40), "line 2: a NUL byte, which no text file holds"},
    {"larger than 64 KB", std::string(64 * 1024 - 1, '#') + "\ntrainer = on\n", "larger than 64 KB, which no preferences file is"},
    {"empty value", "close-up =\n", "line 1: close-up must be on or off, not \"\""},
    {"too much wind", "wind-speed = 30\n", "line 1: wind-speed must be 0 to 25 mph, not \"30\""},
    {"wind in words", "wind-speed = ten\n", "line 1: wind-speed must be 0 to 25 mph, not \"ten\""},
    {"a bearing below north", "wind-from = -5\n", "line 1: wind-from must be 0 to 360 degrees, not \"-5\""},
    {"part of a gust", "gusts = 12.5\n", "line 1: gusts must be a whole number from 0 to 100, not \"12.5\""},
    {"thermals not on or off", "thermals = yes\n", "line 1: thermals must be on or off, not \"yes\""},
    {"wind given twice", "wind-from = 90\nwind-from = 270\n", "line 2: wind-from is given twice"},
    {"site without a name", "sound = on\nsite =  \n", "line 2: site needs the name of a site or a folder"},
    {"site given twice", "site = slope\nsite = woods\n", "line 2: site is given twice"},
    {"a pilot's name too long", "pilot = " + std::string(33, 'x') + "\n",
     "line 1: the pilot's name is longer than 32 bytes"},
    {"a pilot's name with a tab", "pilot = Ann\tLee\n", "line 1: the pilot's name holds a control character"},
    {"a pilot's name with an escape", "pilot = Ann\x1b[2J\n", "line 1: the pilot's name holds a control character"},
    {"two pilots", "pilot = Ann\npilot = Lee\n", "line 2: pilot is given twice"},
};

TEST_F(PreferencesFile, ADamagedFileIsOneLineOnStandardErrorAndEveryAidOff)
{
    for (const Damaged& damaged : DAMAGED) {
        SCOPED_TRACE(damaged.name);
        WriteFile(damaged.text);
        std::string said = ReadAtStartUp();
        EXPECT_EQ(said.find("zephyr: " + Path() + ": " + damaged.problem), 0u) << said;
        EXPECT_NE(said.find("; the aids start off\n"), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
        EXPECT_TRUE(AllOff());
    }
}

TEST_F(PreferencesFile, AFolderInPlaceOfTheFileIsDamaged)
{
    ASSERT_EQ(system(("mkdir -p '" + Path() + "'").c_str()), 0);
    std::string said = ReadAtStartUp();
    EXPECT_EQ(said.find("zephyr: " + Path() + ": "), 0u) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_TRUE(AllOff());
}

// A FIFO with no writer would hold a plain open() forever, and the stop
// signals with it. If the read still waits after the grace time, a writer
// is let in so that the test ends.
TEST_F(PreferencesFile, AFifoInPlaceOfTheFileIsRefusedWithoutWaiting)
{
    mkdir((configHome + "/zephyr").c_str(), 0700);
    ASSERT_EQ(mkfifo(Path().c_str(), 0600), 0);
    std::future<std::string> said = std::async(std::launch::async, [this] { return ReadAtStartUp(); });
    bool waited = said.wait_for(std::chrono::seconds(5)) == std::future_status::timeout;
    if (waited)
        close(open(Path().c_str(), O_WRONLY | O_NONBLOCK));
    std::string line = said.get();
    EXPECT_FALSE(waited) << "reading a FIFO waited for a writer";
    EXPECT_EQ(line, "zephyr: " + Path() + ": not a regular file; the aids start off\n");
    EXPECT_TRUE(AllOff());
}

TEST_F(PreferencesFile, EachRememberedKeyWritesTheWholeFileAtOnce)
{
    const struct {
        int key;
        bool AidChoices::*choice;
        const char* line;
    } KEYS[] = {{'Z', &AidChoices::autoZoom, "auto-zoom = on\n"},
                {'C', &AidChoices::closeUp, "close-up = on\n"},
                {'S', &AidChoices::shadow, "shadow = on\n"},
                {'T', &AidChoices::trainer, "trainer = on\n"},
                {'B', &AidChoices::ghost, "ghost = on\n"}};
    for (const auto& k : KEYS) {
        Press(k.key);
        EXPECT_TRUE(g_aids.*k.choice);
        EXPECT_NE(ReadFile().find(k.line), std::string::npos) << ReadFile();
    }
    Preferences now;
    now.autoZoom = now.closeUp = now.shadow = now.trainer = now.ghost = true;
    EXPECT_EQ(ReadFile(), PreferencesText(now));
    EXPECT_EQ(FolderEntries(configHome + "/zephyr"), "zephyr.conf ") << "no temporary file is left beside it";
    struct stat folder;
    ASSERT_EQ(stat((configHome + "/zephyr").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    AidChoices written = g_aids;
    EXPECT_EQ(ReadAtStartUp(), "");
    EXPECT_EQ(g_aids.autoZoom, written.autoZoom);
    EXPECT_EQ(g_aids.closeUp, written.closeUp);
    EXPECT_EQ(g_aids.shadow, written.shadow);
    EXPECT_EQ(g_aids.trainer, written.trainer);
    EXPECT_EQ(g_aids.ghost, written.ghost);

    Press('S');
    EXPECT_NE(ReadFile().find("shadow = off\n"), std::string::npos);
}

// The weather is the pilot's to write; start-up flies it, the program keeps
// it when it writes the file for a switched aid, and writes none of it while
// it is calm.
TEST_F(PreferencesFile, TheWeatherIsTakenAndKeptWhenAnAidIsSwitched)
{
    WriteFile("trainer = on\nwind-speed = 12.5\nwind-from = 270\ngusts = 40\nthermals = on\n");
    EXPECT_EQ(ReadAtStartUp(), "");
    EXPECT_EQ(12.5f, g_weather.windSpeed);
    EXPECT_EQ(270.0f, g_weather.windFrom);
    EXPECT_EQ(40, g_weather.gusts);
    EXPECT_TRUE(g_weather.thermals);
    Press('S');
    std::string text = ReadFile();
    EXPECT_NE(text.find("\nwind-speed = 12.5\nwind-from = 270\ngusts = 40\nthermals = on\n"), std::string::npos) << text;
    g_weather = Weather();
    EXPECT_EQ(ReadAtStartUp(), "");
    EXPECT_EQ(12.5f, g_weather.windSpeed);
    EXPECT_TRUE(g_aids.shadow);

    WriteFile("gusts = 0\n");
    EXPECT_EQ(ReadAtStartUp(), "");
    EXPECT_TRUE(IsCalm(g_weather));
    Press('S');
    EXPECT_EQ(ReadFile().find("wind"), std::string::npos) << ReadFile();
    EXPECT_EQ(ReadFile().find("gusts"), std::string::npos) << ReadFile();
}

// The sound is on unless the pilot turned it off with M; --no-sound silences
// one run and is not remembered.
TEST_F(PreferencesFile, TheSoundIsRememberedAndOnUnlessSwitchedOff)
{
    PressM();
    EXPECT_FALSE(g_soundOn);
    EXPECT_NE(ReadFile().find("\nsound = off\n"), std::string::npos) << ReadFile();
    g_soundOn = g_soundChosen = true;
    EXPECT_EQ(ReadAtStartUp(), "");
    EXPECT_FALSE(g_soundOn) << "the file said off";

    PressM();
    EXPECT_TRUE(g_soundOn);
    EXPECT_NE(ReadFile().find("\nsound = on\n"), std::string::npos) << ReadFile();

    g_soundOn = false; // --no-sound
    EXPECT_EQ(ReadAtStartUp(), "");
    EXPECT_FALSE(g_soundOn) << "--no-sound wins over the file";
    Press('T');
    EXPECT_NE(ReadFile().find("\nsound = on\n"), std::string::npos) << "the silent run was remembered";

    WriteFile("trainer = on\n");
    g_soundOn = g_soundChosen = true;
    EXPECT_EQ(ReadAtStartUp(), "");
    EXPECT_TRUE(g_soundOn) << "a file without the sound's line";
    WriteFile("sound = quiet\n");
    std::string said = ReadAtStartUp();
    EXPECT_EQ(said.find("zephyr: " + Path() + ": line 1: sound must be on or off, not \"quiet\""), 0u) << said;
    EXPECT_TRUE(g_soundOn);
}

TEST_F(PreferencesFile, SlowMotionIsNeverRemembered)
{
    Press('G');
    EXPECT_TRUE(g_aids.slowMotion);
    EXPECT_NE(access(Path().c_str(), F_OK), 0);
    Press('T');
    EXPECT_EQ(ReadFile().find("slow"), std::string::npos);
}

TEST_F(PreferencesFile, AFileThatCannotBeWrittenIsOneLineAndTheChoiceHolds)
{
    std::string blocker = configHome + "/not-a-folder";
    std::ofstream(blocker) << "x";
    setenv("XDG_CONFIG_HOME", blocker.c_str(), 1);
    testing::internal::CaptureStderr();
    Press('T');
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("zephyr: " + blocker + "/zephyr/zephyr.conf cannot be written: "), 0u) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_TRUE(g_aids.trainer);
}

} // namespace
