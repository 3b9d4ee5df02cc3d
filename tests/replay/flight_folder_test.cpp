// The flights folder: where it is, the names, the keep-20 rotation, and that
// a recording that cannot be written costs nothing but itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "course/course.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "platform/posix/files.h"
#include "replay/replay.h"
#include "replay/flight_folder.h"
#include "weather/weather.h"
#include "working_folder.h"

// XDG_STATE_HOME and HOME as the test sets them, put back afterwards.
class FlightFolderTest : public ::testing::Test {
protected:
    TemporaryWorkingFolder folder;
    // Copies, because the pointer getenv returns need not stay valid once setenv changes the
    // variable.
    std::string savedState, savedHome;
    // Keep an unset variable apart from one set to an empty string, so that TearDown can restore
    // either.
    bool hadState = false, hadHome = false;

    void SetUp() override
    {
        if (const char* state = getenv("XDG_STATE_HOME")) {
            hadState = true;
            savedState = state;
        }
        if (const char* home = getenv("HOME")) {
            hadHome = true;
            savedHome = home;
        }
        // Nothing creates this folder here; saving a recording has to make the whole path itself.
        setenv("XDG_STATE_HOME", (folder.path + "/state").c_str(), 1);
    }
    void TearDown() override
    {
        hadState ? setenv("XDG_STATE_HOME", savedState.c_str(), 1) : unsetenv("XDG_STATE_HOME");
        hadHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
    }
    // The expected path, built without FlightFolder() so that the two can be compared.
    std::string Flights() const { return folder.path + "/state/zephyr/flights"; }
};

// resize gives three zeroed frames: enough for a valid recording whose count can be checked, but
// not a flight that was ever flown.
static FlightRecording Landing()
{
    FlightRecording recording = {};
    recording.programVersion = "1.0.0";
    recording.verdict = "Nice landing!";
    recording.frames.resize(3);
    return recording;
}

TEST_F(FlightFolderTest, FolderFollowsXdgStateHomeThenHome)
{
    EXPECT_EQ(Flights(), FlightFolder());
    setenv("HOME", "/home/pilot", 1);
    setenv("XDG_STATE_HOME", "relative/state", 1); // not absolute: ignored, as XDG says
    EXPECT_EQ("/home/pilot/.local/state/zephyr/flights", FlightFolder());
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ("/home/pilot/.local/state/zephyr/flights", FlightFolder());
    // With neither variable left there is nowhere to put the folder, and the answer is an empty
    // string.
    unsetenv("HOME");
    EXPECT_EQ("", FlightFolder());
}

TEST_F(FlightFolderTest, NamesCarryDateTimeAndVerdict)
{
    setenv("TZ", "UTC", 1);
    // The name is made from local time, and the C library takes up a changed TZ for certain only
    // after tzset.
    tzset();
    const time_t when = 1779026589; // 2026-05-17 14:03:09 UTC
    // Letters become small, and a run of other characters becomes one hyphen: "! -- " in the first
    // case gives a single "-". The closing "!" of a landing leaves none behind, and an empty
    // verdict is named "flight".
    const struct {
        const char* verdict;
        const char* name;
    } cases[] = {
        {"CRASH! -- Nose too low", "2026-05-17_14-03-09_crash-nose-too-low.zflight"},
        {"Nice landing!", "2026-05-17_14-03-09_nice-landing.zflight"},
        {"CRASH! -- Decent rate too great", "2026-05-17_14-03-09_crash-decent-rate-too-great.zflight"},
        {"Re-launched", "2026-05-17_14-03-09_re-launched.zflight"},
        {"", "2026-05-17_14-03-09_flight.zflight"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.name, FlightFileName(when, c.verdict));
    unsetenv("TZ");
    tzset();
}

TEST_F(FlightFolderTest, SavedRecordingReadsBackFromItsPath)
{
    std::string path;
    ASSERT_TRUE(SaveFlightRecording(Landing(), 1779026589, &path));
    // Position 0 means that the path begins with the folder.
    EXPECT_EQ(0u, path.find(Flights() + "/"));
    FlightRecording read;
    std::string problem;
    ASSERT_TRUE(LoadFlightRecording(path.c_str(), &read, &problem)) << problem;
    EXPECT_EQ("Nice landing!", read.verdict);
    EXPECT_EQ(3u, read.frames.size());
    EXPECT_EQ(path, NewestFlightPath(Flights()));
    struct stat status;
    ASSERT_EQ(0, stat(Flights().c_str(), &status));
    // The folder is open to its owner alone. The mask drops the file type bits that st_mode also
    // carries.
    EXPECT_EQ(0700u, status.st_mode & 0777);
}

// Two flights in one second keep both; the newest name sorts last.
TEST_F(FlightFolderTest, FlightsInTheSameSecondAreAllKept)
{
    std::string first, second;
    ASSERT_TRUE(SaveFlightRecording(Landing(), 1779026589, &first));
    ASSERT_TRUE(SaveFlightRecording(Landing(), 1779026589, &second));
    EXPECT_NE(first, second);
    EXPECT_NE(std::string::npos, second.find("nice-landing-2.zflight"));
}

static int CountFiles(const std::string& folder, const std::string& suffix)
{
    int count = 0;
    DIR* directory = opendir(folder.c_str());
    if (!directory)
        return -1;
    while (struct dirent* entry = readdir(directory)) {
        std::string name = entry->d_name;
        if (name[0] != '.' && name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            ++count;
    }
    closedir(directory);
    return count;
}

TEST_F(FlightFolderTest, KeepsTheNewestTwentyAndNothingElseIsTouched)
{
    std::string path;
    ASSERT_TRUE(SaveFlightRecording(Landing(), 1779026589, &path));
    std::ofstream(Flights() + "/notes.txt") << "mine";
    std::ofstream(Flights() + "/old.zflight") << "not one of ours by name";
    const time_t start = 1779026589;
    for (int i = 1; i <= 25; ++i)
        ASSERT_TRUE(SaveFlightRecording(Landing(), start + 60 * i, &path));
    EXPECT_EQ(21, CountFiles(Flights(), ".zflight")); // twenty of ours and the stranger
    EXPECT_EQ(0, access((Flights() + "/notes.txt").c_str(), F_OK));
    EXPECT_EQ(0, access((Flights() + "/old.zflight").c_str(), F_OK));
    // The survivors are the last twenty: flights 6 to 25.
    EXPECT_NE(0, access((Flights() + "/" + FlightFileName(start + 60 * 5, "Nice landing!")).c_str(), F_OK));
    EXPECT_EQ(0, access((Flights() + "/" + FlightFileName(start + 60 * 6, "Nice landing!")).c_str(), F_OK));
    EXPECT_EQ(path, NewestFlightPath(Flights()));
    EXPECT_EQ(22, CountFiles(Flights(), "")) << "no temporary file is left beside them";
}

// A disk that fills in the middle (here the file size limit, which fails the
// write the same way): one line, and nothing half-written is left.
TEST_F(FlightFolderTest, FullDiskIsAFailedWrite)
{
    std::string path;
    ASSERT_TRUE(SaveFlightRecording(Landing(), 1779026589, &path));
    FlightRecording longer = Landing();
    longer.frames.resize(1000);
    struct rlimit before;
    getrlimit(RLIMIT_FSIZE, &before);
    struct rlimit small = before;
    small.rlim_cur = 200;
    void (*handler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    testing::internal::CaptureStderr();
    bool saved = SaveFlightRecording(longer, 1779026589, &path);
    std::string said = testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, handler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(0u, said.find("zephyr: flight not recorded: ")) << said;
    EXPECT_NE(std::string::npos, said.find("File too large")) << said;
    EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n'));
    EXPECT_EQ(1, CountFiles(Flights(), ""));
}

// Where the folder cannot be made, one line on standard error and no crash.
TEST_F(FlightFolderTest, UnwritableFolderCostsOnlyTheRecording)
{
    // With a plain file in the path, making the folder fails even for root, whom permissions would
    // not stop.
    folder.Write("state", "a file where the folder should be");
    std::string path;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveFlightRecording(Landing(), 1779026589, &path));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(0u, said.find("zephyr: flight not recorded: cannot make "));
    // Exactly one line is printed, however many steps of the save could have complained.
    EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n'));
}

TEST_F(FlightFolderTest, MissingOrStrangeFilesAreRefusedWhenLoaded)
{
    FlightRecording read;
    std::string problem;
    EXPECT_FALSE(LoadFlightRecording((folder.path + "/none.zflight").c_str(), &read, &problem));
    EXPECT_EQ("No such file or directory", problem);
    EXPECT_FALSE(LoadFlightRecording(folder.path.c_str(), &read, &problem));
    EXPECT_EQ("not a regular file", problem);
    folder.Write("text.zflight", "hello");
    EXPECT_FALSE(LoadFlightRecording((folder.path + "/text.zflight").c_str(), &read, &problem));
    EXPECT_NE(std::string::npos, problem.find("not a Zephyr flight recording"));
}

// The names of the folder's regular files that start as a recording does, sorted.
static std::vector<std::string> OwnRecordings(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* directory = opendir(folder.c_str())) {
        while (struct dirent* entry = readdir(directory)) {
            std::string path = folder + "/" + entry->d_name;
            struct stat status;
            char start[8] = {};
            std::ifstream in(path, std::ios::binary);
            if (lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && in.read(start, 8) &&
                memcmp(start, "ZEPHYRFL", 8) == 0)
                names.push_back(entry->d_name);
        }
        closedir(directory);
    }
    std::sort(names.begin(), names.end());
    return names;
}

static void SetWritten(const std::string& path, time_t when)
{
    struct timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW));
}

// The rotation counts the program's own recordings by the dates they were
// written, not by the dates in their names; it never takes the flight just
// saved, and never a stranger with a recording's name: a text file, a link
// (nor what it points to) or a folder.
TEST_F(FlightFolderTest, TheRotationTakesOnlyItsOwnOldestAndNeverTheNewFlight)
{
    ASSERT_TRUE(MakePrivateFolders(Flights()));
    std::vector<uint8_t> bytes = EncodeFlightRecording(Landing());
    const time_t longAgo = 1000000000; // 2001
    for (int i = 0; i < FLIGHTS_KEPT; ++i) {
        char name[64];
        snprintf(name, sizeof name, "2099-01-01_00-00-%02d_nice-landing.zflight", i);
        std::string path = Flights() + "/" + name;
        ASSERT_TRUE(SaveWholeFile(path, bytes.data(), bytes.size(), REPLACE_FILE));
        SetWritten(path, longAgo + i);
    }
    folder.Write("elsewhere.zflight", std::string(bytes.begin(), bytes.end()));
    const std::string text = Flights() + "/2000-01-01_00-00-00_notes.zflight";
    const std::string link = Flights() + "/2000-01-01_00-00-01_link.zflight";
    const std::string place = Flights() + "/2000-01-01_00-00-02_folder.zflight";
    std::ofstream(text) << "mine";
    SetWritten(text, 1);
    ASSERT_EQ(0, symlink((folder.path + "/elsewhere.zflight").c_str(), link.c_str()));
    SetWritten(link, 1);
    ASSERT_EQ(0, mkdir(place.c_str(), 0700));

    std::string saved;
    ASSERT_TRUE(SaveFlightRecording(Landing(), 1779026589, &saved)); // 2026, before the names' 2099
    std::vector<std::string> own = OwnRecordings(Flights());
    EXPECT_EQ((size_t)FLIGHTS_KEPT, own.size());
    EXPECT_EQ(0, access(saved.c_str(), F_OK)) << "the flight just saved was deleted";
    EXPECT_EQ(own.end(), std::find(own.begin(), own.end(), "2099-01-01_00-00-00_nice-landing.zflight"))
        << "the one written longest ago goes";
    EXPECT_EQ(0, access(text.c_str(), F_OK));
    struct stat status;
    EXPECT_EQ(0, lstat(link.c_str(), &status));
    EXPECT_EQ(0, access((folder.path + "/elsewhere.zflight").c_str(), F_OK));
    EXPECT_EQ(0, stat(place.c_str(), &status));
    EXPECT_EQ(saved, NewestFlightPath(Flights()));

    // Every other one written in the future: the new flight is the oldest by
    // its date, and still the one that stays.
    for (const std::string& name : own)
        SetWritten(Flights() + "/" + name, 4102444800); // 2100
    ASSERT_TRUE(SaveFlightRecording(Landing(), 1779026589, &saved));
    EXPECT_EQ((size_t)FLIGHTS_KEPT, OwnRecordings(Flights()).size());
    EXPECT_EQ(0, access(saved.c_str(), F_OK)) << "the flight just saved was deleted";
}

// Two programs ending a flight in the same second: each keeps its recording,
// whole, under a name of its own. Each round starts both at once from a pipe.
TEST_F(FlightFolderTest, TwoProgramsSavingInTheSameSecondBothKeepWholeRecordings)
{
    const int ROUNDS = FLIGHTS_KEPT / 2, PROGRAMS = 2;
    const time_t when = 1779026589;
    FlightRecording recording = Landing();
    recording.frames.resize(200000); // a long flight: the saving takes a while
    for (size_t i = 0; i < recording.frames.size(); ++i)
        recording.frames[i].stateCheck = (uint32_t)i;
    for (int round = 0; round < ROUNDS; ++round) {
        int start[2];
        ASSERT_EQ(0, pipe(start));
        pid_t children[PROGRAMS];
        for (pid_t& child : children) {
            child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(start[1]);
                char go;
                if (read(start[0], &go, 1) != 0)
                    _exit(3);
                std::string path;
                _exit(SaveFlightRecording(recording, when, &path) ? 0 : 1);
            }
        }
        close(start[0]);
        close(start[1]); // both read the end of the pipe at once
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(child, waitpid(child, &status, 0));
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
    }
    std::vector<std::string> own = OwnRecordings(Flights());
    EXPECT_EQ((size_t)(ROUNDS * PROGRAMS), own.size());
    for (const std::string& name : own) {
        FlightRecording read;
        std::string problem;
        EXPECT_TRUE(LoadFlightRecording((Flights() + "/" + name).c_str(), &read, &problem)) << name << ": " << problem;
        EXPECT_EQ(recording.frames.size(), read.frames.size()) << name;
    }
    EXPECT_EQ(ROUNDS * PROGRAMS, CountFiles(Flights(), "")) << "no temporary file is left beside them";
}

// A relative HOME counts as unset: the recording is not written into the
// folder the program was started from (the data folder), and the line says
// what is true of the two variables.
TEST_F(FlightFolderTest, ARelativeHomeWritesNothingWhereTheProgramStarted)
{
    unsetenv("XDG_STATE_HOME");
    const struct {
        const char* home;
        const char* said;
    } CASES[] = {
        {"pilot", "zephyr: flight not recorded: XDG_STATE_HOME is not set and HOME is not an absolute path\n"},
        {".", "zephyr: flight not recorded: XDG_STATE_HOME is not set and HOME is not an absolute path\n"},
        {"", "zephyr: flight not recorded: neither XDG_STATE_HOME nor HOME is set\n"},
    };
    for (const auto& c : CASES) {
        setenv("HOME", c.home, 1);
        std::string path;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(SaveFlightRecording(Landing(), 1779026589, &path));
        EXPECT_EQ(c.said, testing::internal::GetCapturedStderr());
        EXPECT_EQ(0, CountFiles(folder.path, "")) << "written under HOME=\"" << c.home << "\"";
    }
}

// A start state with a number no flight holds (not finite, or absurdly
// large) is refused as the file is read: flown, it would run the numbers out
// of range (a float turned into an integer it cannot be). Its checksum is no
// help, for it only says the file is as it was written.
TEST_F(FlightFolderTest, AStartStateNoFlightHoldsIsRefusedWhenRead)
{
    FlightRecording recording = Landing();
    SaveFlightState(&recording.startState);
    recording.fullThrust = 0.66f;
    const uint32_t FRAME_TIME_WORD = sizeof(Aircraft) / 4; // after the aircraft record
    const struct {
        uint32_t word; // 0: the aircraft's position.x
        float value;
    } CASES[] = {
        {0, std::nanf("")},   {0, 3e38f},          {0, -3e38f},           {0, INFINITY},
        {0, 2e6f},            {4, -INFINITY},      {FRAME_TIME_WORD, 3e38f}, {FRAME_TIME_WORD, std::nanf("")},
    };
    const std::string path = folder.path + "/poisoned.zflight";
    auto Load = [&](const FlightRecording& flight, std::string* problem) {
        std::vector<uint8_t> bytes = EncodeFlightRecording(flight);
        folder.Write("poisoned.zflight", std::string(bytes.begin(), bytes.end()));
        FlightRecording read;
        return LoadFlightRecording(path.c_str(), &read, problem);
    };
    std::string problem;
    ASSERT_TRUE(Load(recording, &problem)) << problem;
    for (const auto& c : CASES) {
        SCOPED_TRACE("word " + std::to_string(c.word) + " = " + std::to_string(c.value));
        FlightRecording poisoned = recording;
        memcpy(&poisoned.startState[c.word], &c.value, 4);
        EXPECT_FALSE(Load(poisoned, &problem));
        EXPECT_EQ("its start holds a number that is no flight's: not finite, or far beyond any flight's", problem);
    }
    // The weather's eleven words come before the lesson's, and the site's
    // places close the state: a wind, a bearing or gusts that no preferences
    // choose, an air clock that is no number, a lesson no course has, or a
    // place moved off the map or underground.
    const size_t places = recording.startState.size() - sizeof(SiteLayout) / 4;
    const size_t lesson = places - sizeof(LessonState) / 4;
    const size_t weather = lesson - (sizeof(Weather) + sizeof(AirState)) / 4;
    auto Bits = [](float value) {
        uint32_t bits;
        memcpy(&bits, &value, 4);
        return bits;
    };
    const struct {
        size_t word;
        uint32_t bits;
    } WEATHER_CASES[] = {
        {weather, Bits(30)},              // wind-speed beyond 25 mph
        {weather, Bits(std::nanf(""))},
        {weather + 1, Bits(-1)},          // wind-from below north
        {weather + 2, 101},               // gusts beyond 100
        {weather + 2, 0xFFFFFFFFu},       // gusts of -1
        {weather + 6, 0x7FF80000u},       // the air's clock a NaN (its high word)
        {lesson, 8},                      // a lesson beyond the seventh
        {lesson, 0xFFFFFFFFu},            // lesson -1
        {lesson + 1, 3},                  // a stage no lesson has
        {lesson + 2, 3},                  // an outcome beyond failed
        {lesson + 3, REASON_COUNT},       // a reason of no kind
        {lesson + 4, TOUCHDOWN_COUNT},    // a touchdown of no kind
        {lesson + 6, Bits(INFINITY)},     // the lesson's clock
        {lesson + 12, 2},                 // the eight's first circle neither way
        {places, 700},                    // free flight's eye 2 beyond the map's east edge
        {places + 1, 0xFFFFFFFFu},        // free flight's places a foot lower than the delivered field's
        {places + 2, (uint32_t)-226},     // free flight's eye points beyond the map's north edge
        {places + 3, 423},                // pylon 1 beyond the map's east edge
        {places + 4, 0x80000000u},        // the race far beyond the map's north edge
    };
    for (const auto& c : WEATHER_CASES) {
        SCOPED_TRACE("closing word " + std::to_string(c.word - weather));
        FlightRecording poisoned = recording;
        poisoned.startState[c.word] = c.bits;
        EXPECT_FALSE(Load(poisoned, &problem));
        EXPECT_EQ("its start holds a number that is no flight's: not finite, or far beyond any flight's", problem);
    }
    FlightRecording thrust = recording;
    thrust.fullThrust = std::nanf("");
    EXPECT_FALSE(Load(thrust, &problem));
    // --replay FILE --check says so and ends with exit status 2.
    testing::internal::CaptureStderr();
    EXPECT_EQ(2, CheckFlightFile(path.c_str()));
    EXPECT_EQ("zephyr: " + path + ": " + problem + "\n", testing::internal::GetCapturedStderr());
}
