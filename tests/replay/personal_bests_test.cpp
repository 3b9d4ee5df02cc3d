// The personal bests: kept with their recordings in their own folder beyond
// the flights' rotation, read back as written, a damaged file or recording
// seen for what it is, a failed write costing nothing already kept, and
// programs racing at once never losing a best.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/frame.h"
#include "replay/replay.h"
#include "working_folder.h"

namespace {

const int LAPS = (int)RACE_LAPS;

std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The folder's entries, sorted, without . and ..
std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* directory = opendir(folder.c_str())) {
        while (struct dirent* entry = readdir(directory))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        closedir(directory);
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct PersonalBestsTest : ::testing::Test {
    TemporaryWorkingFolder folder;
    std::string savedState;
    bool hadState = false;
    // A real race's recording, which the bests' recordings must read as.
    std::vector<uint8_t> raceFile = FileBytes(ZEPHYR_SOURCE_DIR "/tests/flights/race-lap.zflight");
    // And a lesson's, which a lesson's best must read as.
    std::vector<uint8_t> lessonFile = FileBytes(ZEPHYR_SOURCE_DIR "/tests/flights/lesson-7-pass.zflight");

    void SetUp() override
    {
        if (const char* state = getenv("XDG_STATE_HOME")) {
            hadState = true;
            savedState = state;
        }
        setenv("XDG_STATE_HOME", (folder.path + "/state").c_str(), 1);
        SetPilotBests(PilotBests());
        ASSERT_GT(raceFile.size(), 1000u);
        ASSERT_GT(lessonFile.size(), 1000u);
    }
    void TearDown() override
    {
        hadState ? setenv("XDG_STATE_HOME", savedState.c_str(), 1) : unsetenv("XDG_STATE_HOME");
        SetPilotBests(PilotBests());
    }
    std::string Bests() const { return folder.path + "/state/zephyr/bests"; }

    // `laps` laps of `lapSeconds` each, the first `firstSeconds` when given.
    FlightOffer Race(int laps, float lapSeconds, time_t when, float firstSeconds = 0) const
    {
        FlightOffer offer = {laps, {}, &raceFile, when, "Nice landing!"};
        float clock = 0;
        for (int lap = 0; lap < laps; ++lap)
            offer.splits[lap] = clock += lap == 0 && firstSeconds > 0 ? firstSeconds : lapSeconds;
        return offer;
    }
    // An ended attempt at the lesson; the race lap's passes in `lapSeconds`.
    FlightOffer Lesson(int lesson, LessonBest result, time_t when, float lapSeconds = 0) const
    {
        FlightOffer offer = {lapSeconds > 0, {lapSeconds}, &lessonFile, when, LessonBestText(result)};
        offer.lesson = lesson;
        offer.result = result;
        return offer;
    }
    PersonalBests Offer(const FlightOffer& offer)
    {
        PersonalBests bests;
        std::string problem;
        EXPECT_TRUE(OfferToBests(Bests(), offer, &bests, &problem)) << problem;
        return bests;
    }
};

// Each race against the bests it meets: a whole race beats the race's best
// only when faster, any lap beats the lap's; the recording of each best is
// kept beside the file, and one no best names any more goes.
TEST_F(PersonalBestsTest, ABestIsKeptWithItsRecordingUntilBeaten)
{
    const time_t start = 1779026589;
    struct {
        int laps;
        float lapSeconds, firstSeconds;
        bool newRace, newLap;
        float race, lap;       // the bests after it
        int raceFrom, lapFrom; // the offer, counted from 0, whose recording each names
    } races[] = {
        {LAPS, 40, 0, true, true, 400, 40, 0, 0},
        {LAPS - 1, 30, 0, false, true, 400, 30, 0, 1},  // unfinished: its laps count, not the race
        {LAPS, 41, 35, false, false, 400, 30, 0, 1},    // slower both ways
        {LAPS, 39, 0, true, false, 390, 30, 3, 1},
        {3, 29, 0, false, true, 390, 29, 3, 4},         // the first lap's recording is no best's now
        {LAPS, 38, 20, true, true, 362, 20, 5, 5},      // both from one flight: one recording
        {0, 0, 0, false, false, 362, 20, 5, 5},         // a crash before the first lap
    };
    std::vector<std::string> names;
    for (size_t i = 0; i < sizeof races / sizeof races[0]; ++i) {
        const auto& race = races[i];
        time_t when = start + 60 * (time_t)i;
        names.push_back(FlightFileName(when, "Nice landing!"));
        PersonalBests bests = Offer(Race(race.laps, race.lapSeconds, when, race.firstSeconds));
        SCOPED_TRACE(i);
        EXPECT_EQ(race.newRace, bests.times.newRace);
        EXPECT_EQ(race.newLap, bests.times.newLap);
        ASSERT_TRUE(bests.times.hasRace && bests.times.hasLap);
        EXPECT_FLOAT_EQ(race.race, bests.times.raceSplits[LAPS - 1]);
        EXPECT_FLOAT_EQ(race.lap, bests.times.lap);
        EXPECT_EQ(names[race.raceFrom], bests.raceFile);
        EXPECT_EQ(names[race.lapFrom], bests.lapFile);

        // On disk, bit for bit, with nothing else in the folder but the lock.
        PersonalBests read;
        std::string problem;
        ASSERT_TRUE(ReadPersonalBests(Bests(), &read, &problem)) << problem;
        EXPECT_EQ(0, memcmp(read.times.raceSplits, bests.times.raceSplits, sizeof read.times.raceSplits));
        EXPECT_EQ(bests.times.lap, read.times.lap);
        EXPECT_EQ(bests.raceFile, read.raceFile);
        EXPECT_EQ(bests.lapFile, read.lapFile);
        std::vector<std::string> expected = {".lock", "bests.txt", bests.raceFile, bests.lapFile};
        std::sort(expected.begin(), expected.end());
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        EXPECT_EQ(expected, Entries(Bests()));
        EXPECT_EQ(raceFile, FileBytes(Bests() + "/" + bests.raceFile));
    }
}

// Each lesson's attempt against the lesson's best it meets: kept with its
// recording only when better (passed over passed with the trainer over
// failed; for the race lap, the same result in a shorter lap), each lesson
// on its own, and the race's bests untouched by any of them.
TEST_F(PersonalBestsTest, ALessonsBestAttemptIsKeptWithItsRecording)
{
    const time_t start = 1779026589;
    Offer(Race(LAPS, 40, start - 60));
    const std::string raceName = FlightFileName(start - 60, "Nice landing!");
    const LessonBest F = BEST_FAILED, TRAINER = BEST_PASSED_WITH_TRAINER, P = BEST_PASSED;
    struct {
        int lesson;
        LessonBest result;
        float lap;
        bool isNew;
        LessonBest kept; // the lesson's best after it
        float keptLap;
        int from;        // the attempt, counted from 0, whose recording it names
    } attempts[] = {
        {1, F, 0, true, F, 0, 0},                // the first attempt is the best there is
        {1, F, 0, false, F, 0, 0},               // as good is not better
        {1, TRAINER, 0, true, TRAINER, 0, 2},
        {1, F, 0, false, TRAINER, 0, 2},
        {1, P, 0, true, P, 0, 4},                // the failed and the trainer's recordings go
        {1, TRAINER, 0, false, P, 0, 4},
        {3, F, 0, true, F, 0, 6},                // another lesson: the first one's stays
        {7, TRAINER, 40, true, TRAINER, 40, 7},
        {7, TRAINER, 41, false, TRAINER, 40, 7}, // slower
        {7, P, 44, true, P, 44, 9},              // solo beats the trainer's faster lap
        {7, TRAINER, 30, false, P, 44, 9},
        {7, P, 38.5f, true, P, 38.5f, 11},
        {7, F, 0, false, P, 38.5f, 11},
    };
    std::vector<std::string> names;
    for (size_t i = 0; i < sizeof attempts / sizeof attempts[0]; ++i) {
        const auto& attempt = attempts[i];
        time_t when = start + 60 * (time_t)i;
        names.push_back(FlightFileName(when, LessonBestText(attempt.result)));
        PersonalBests bests = Offer(Lesson(attempt.lesson, attempt.result, when, attempt.lap));
        SCOPED_TRACE(i);
        const LessonBestKept& kept = bests.lessons[attempt.lesson - 1];
        EXPECT_EQ(attempt.isNew, kept.isNew);
        EXPECT_EQ(attempt.kept, kept.result);
        EXPECT_EQ(attempt.keptLap, kept.lap);
        EXPECT_EQ(names[attempt.from], kept.file);
        EXPECT_FALSE(bests.times.newRace || bests.times.newLap);

        // On disk as offered, the race's best with them, and only their recordings there.
        PersonalBests read;
        std::string problem;
        ASSERT_TRUE(ReadPersonalBests(Bests(), &read, &problem)) << problem;
        EXPECT_EQ(raceName, read.raceFile);
        EXPECT_FLOAT_EQ(400, read.times.raceSplits[LAPS - 1]);
        std::vector<std::string> expected = {".lock", "bests.txt", raceName};
        for (int lesson = 0; lesson < LESSON_COUNT; ++lesson) {
            EXPECT_EQ(bests.lessons[lesson].result, read.lessons[lesson].result) << lesson + 1;
            EXPECT_EQ(bests.lessons[lesson].lap, read.lessons[lesson].lap) << lesson + 1;
            EXPECT_EQ(bests.lessons[lesson].file, read.lessons[lesson].file) << lesson + 1;
            if (!read.lessons[lesson].file.empty())
                expected.push_back(read.lessons[lesson].file);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, Entries(Bests()));
        EXPECT_EQ(lessonFile, FileBytes(Bests() + "/" + kept.file));
    }
    // A race after them leaves every lesson's best as it was.
    PersonalBests after = Offer(Race(LAPS, 39, start + 3600));
    EXPECT_TRUE(after.times.newRace);
    EXPECT_EQ(P, after.lessons[0].result);
    EXPECT_EQ(F, after.lessons[2].result);
    EXPECT_EQ(38.5f, after.lessons[6].lap);
    EXPECT_EQ(BEST_NOT_FLOWN, after.lessons[1].result);
}

// The bests outlive the flights' rotation: nothing of the flights folder's
// keeping reaches them, and start-up hands them to the race's display.
TEST_F(PersonalBestsTest, StartUpTakesTheKeptBests)
{
    PersonalBests kept = Offer(Race(LAPS, 40, 1779026589));
    std::string flights = folder.path + "/state/zephyr/flights";
    KeepNewestFlights(flights, 0, "");
    SetPilotBests(PilotBests());
    testing::internal::CaptureStderr();
    TakePersonalBests();
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_TRUE(CurrentPilotBests().hasRace);
    EXPECT_EQ(0, memcmp(kept.times.raceSplits, CurrentPilotBests().raceSplits, sizeof kept.times.raceSplits));
    EXPECT_FALSE(CurrentPilotBests().newRace) << "news are for the flight that set them";
}

// A best race at one site is no best at another: each site's are its own,
// and the field's stay where they always were.
TEST_F(PersonalBestsTest, EachSiteHasItsOwnBests)
{
    OfferFlightToBests(Race(LAPS, 40, 1779026589), true);
    ASSERT_TRUE(CurrentPilotBests().hasRace);
    EXPECT_EQ(Bests(), BestsFolder());
    WriteText("Site.txt", "name slope\n");
    SetPilotBests(PilotBests());
    TakePersonalBests();
    EXPECT_FALSE(CurrentPilotBests().hasRace) << "the field's best taken at the slope";
    EXPECT_EQ(Bests() + "/site-slope", BestsFolder());
    OfferFlightToBests(Race(LAPS, 45, 1779026889), true);
    EXPECT_TRUE(CurrentPilotBests().newRace) << "the slope's first race is its best";
    WriteText("Site.txt", "name ../../elsewhere\n");
    EXPECT_EQ(Bests() + "/site-.._.._elsewhere", BestsFolder()) << "a name is no path";
    remove("Site.txt");
    TakePersonalBests();
    ASSERT_TRUE(CurrentPilotBests().hasRace);
    EXPECT_FLOAT_EQ(400, CurrentPilotBests().raceSplits[LAPS - 1]) << "the field's own best, not the slope's";
}

// A bests file that is not as the program writes it is no bests at all,
// said in one line; a best whose recording is gone or damaged is left out
// alone.
TEST_F(PersonalBestsTest, ADamagedBestsFileIsSeenForWhatItIs)
{
    Offer(Race(LAPS, 40, 1779026589, 30));
    const std::string good = Text(Bests() + "/bests.txt");
    const std::string recording = FlightFileName(1779026589, "Nice landing!");
    std::string splits = "race splits = 30 70 110 150 190 230 270 310 350 390\n";
    ASSERT_NE(std::string::npos, good.find(splits)) << good;
    struct {
        const char* what;
        std::string text;
        const char* said; // in the problem
    } cases[] = {
        {"not text", std::string("\x7f\x45\x4c\x46\0\0\0", 7), "NUL"},
        {"an unknown line", good + "speed = 3\n", "\"speed = 3\" is not a best"},
        {"a line without '='", good + "race\n", "\"race\" is not a best"},
        {"a time that is no number", "race = fast\n" + splits + "race recording = " + recording + "\n", "line 1"},
        {"a negative time", "race = -390\n" + splits + "race recording = " + recording + "\n", "line 1"},
        {"not a number", "lap = nan\nlap recording = " + recording + "\n", "line 1"},
        {"splits that go back", "race = 390\nrace splits = 30 70 60 150 190 230 270 310 350 390\n", "line 2"},
        {"nine splits", "race = 390\nrace splits = 30 70 110 150 190 230 270 310 350\n", "line 2"},
        {"splits not ending at the race", "race = 380\n" + splits + "race recording = " + recording + "\n",
         "not whole"},
        {"a race without its recording's name", "race = 390\n" + splits, "not whole"},
        {"a recording outside the folder", "lap = 30\nlap recording = ../flights/" + recording + "\n", "line 2"},
        {"a hidden recording", "lap = 30\nlap recording = .lock\n", "line 2"},
        {"too long", std::string(5000, '#'), "larger than"},
        {"a lesson there is not", good + "lesson 8 = passed\n", "\"lesson 8 = passed\" is not a best"},
        {"a result that is none", good + "lesson 1 = great\nlesson 1 recording = " + recording + "\n", "line"},
        {"a lesson not flown", good + "lesson 1 = none\nlesson 1 recording = " + recording + "\n", "line"},
        {"a lesson's result without its recording", good + "lesson 2 = failed\n", "lesson 2's best is not whole"},
        {"a lap for a lesson that races no lap",
         good + "lesson 1 = passed\nlesson 1 lap = 30\nlesson 1 recording = " + recording + "\n", "line"},
        {"a lap for a failed race lap",
         good + "lesson 7 = failed\nlesson 7 lap = 30\nlesson 7 recording = " + recording + "\n",
         "lesson 7's best is not whole"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(Bests() + "/bests.txt", std::ios::binary | std::ios::trunc) << c.text;
        PersonalBests read;
        std::string problem;
        EXPECT_FALSE(ReadPersonalBests(Bests(), &read, &problem));
        EXPECT_NE(std::string::npos, problem.find(c.said)) << problem;
        EXPECT_EQ(std::string::npos, problem.find('\n')) << problem;
        EXPECT_FALSE(read.times.hasRace || read.times.hasLap);
        for (const LessonBestKept& kept : read.lessons)
            EXPECT_EQ(BEST_NOT_FLOWN, kept.result);
    }

    // A recording gone, one damaged, one no race's: that best is forgotten, the other kept.
    std::vector<uint8_t> damaged = raceFile;
    damaged.back() ^= 1;
    std::vector<uint8_t> freeFlight = FileBytes(ZEPHYR_SOURCE_DIR "/tests/flights/crash-nose-too-low.zflight");
    struct {
        const char* what;
        const std::vector<uint8_t>* lapRecording; // null: none there
        const char* said;
    } recordings[] = {{"gone", nullptr, "No such file"}, {"damaged", &damaged, "checksum"},
                      {"no race", &freeFlight, "is no race"}};
    for (const auto& r : recordings) {
        SCOPED_TRACE(r.what);
        std::ofstream(Bests() + "/bests.txt", std::ios::trunc)
            << good << "lap = 12\nlap recording = other.zflight\n";
        unlink((Bests() + "/other.zflight").c_str());
        if (r.lapRecording)
            std::ofstream(Bests() + "/other.zflight", std::ios::binary)
                .write((const char*)r.lapRecording->data(), r.lapRecording->size());
        PersonalBests read;
        std::string problem;
        EXPECT_FALSE(ReadPersonalBests(Bests(), &read, &problem));
        EXPECT_NE(std::string::npos, problem.find("the best lap is forgotten")) << problem;
        EXPECT_NE(std::string::npos, problem.find(r.said)) << problem;
        EXPECT_TRUE(read.times.hasRace);
        EXPECT_EQ(390.0f, read.times.raceSplits[LAPS - 1]);
        EXPECT_FALSE(read.times.hasLap);
    }
    // The same for a lesson's best, whose recording must be a lesson's.
    std::vector<uint8_t> damagedLesson = lessonFile;
    damagedLesson.back() ^= 1;
    struct {
        const char* what;
        const std::vector<uint8_t>* recording;
        const char* said;
    } lessonRecordings[] = {{"gone", nullptr, "No such file"}, {"damaged", &damagedLesson, "checksum"},
                            {"no lesson", &raceFile, "is no lesson"}};
    for (const auto& r : lessonRecordings) {
        SCOPED_TRACE(r.what);
        std::ofstream(Bests() + "/lesson.zflight", std::ios::binary).write((const char*)lessonFile.data(), lessonFile.size());
        std::ofstream(Bests() + "/bests.txt", std::ios::trunc)
            << good << "lesson 2 = passed\nlesson 2 recording = other.zflight\n"
            << "lesson 5 = failed\nlesson 5 recording = lesson.zflight\n";
        unlink((Bests() + "/other.zflight").c_str());
        if (r.recording)
            std::ofstream(Bests() + "/other.zflight", std::ios::binary)
                .write((const char*)r.recording->data(), r.recording->size());
        PersonalBests read;
        std::string problem;
        EXPECT_FALSE(ReadPersonalBests(Bests(), &read, &problem));
        EXPECT_NE(std::string::npos, problem.find("the best of lesson 2 is forgotten")) << problem;
        EXPECT_NE(std::string::npos, problem.find(r.said)) << problem;
        EXPECT_TRUE(read.times.hasRace);
        EXPECT_EQ(BEST_NOT_FLOWN, read.lessons[1].result);
        EXPECT_EQ(BEST_FAILED, read.lessons[4].result);
        EXPECT_EQ("lesson.zflight", read.lessons[4].file);
    }
    // The next attempt, though it beats nothing, keeps the bests still whole
    // in the file written again, the forgotten one alone left out.
    PersonalBests again = Offer(Lesson(5, BEST_FAILED, 1779029000));
    EXPECT_FALSE(again.lessons[4].isNew);
    PersonalBests kept;
    std::string keptProblem;
    EXPECT_TRUE(ReadPersonalBests(Bests(), &kept, &keptProblem)) << keptProblem;
    EXPECT_TRUE(kept.times.hasRace) << "the race's best went with the lesson's";
    EXPECT_EQ(BEST_FAILED, kept.lessons[4].result);
    EXPECT_EQ("lesson.zflight", kept.lessons[4].file);
    EXPECT_EQ(BEST_NOT_FLOWN, kept.lessons[1].result);
    EXPECT_NE(std::string::npos, Text(Bests() + "/bests-damaged.txt").find("lesson 2 recording = other.zflight"));
    unlink((Bests() + "/lesson.zflight").c_str());
    unlink((Bests() + "/other.zflight").c_str());

    // The next race is kept afresh; the damaged file is put aside, not lost.
    std::ofstream(Bests() + "/bests.txt", std::ios::trunc) << "race = fast\n";
    testing::internal::CaptureStderr();
    PersonalBests after = Offer(Race(LAPS, 45, 1779030000));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(0u, said.find("zephyr: personal bests: ")) << said;
    EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
    EXPECT_TRUE(after.times.newRace);
    EXPECT_EQ("race = fast\n", Text(Bests() + "/bests-damaged.txt"));
    PersonalBests read;
    std::string problem;
    EXPECT_TRUE(ReadPersonalBests(Bests(), &read, &problem)) << problem;
    EXPECT_EQ(450.0f, read.times.raceSplits[LAPS - 1]);
}

// A damaged bests file is put aside for the pilot to mend by hand: the
// recordings it names stay with it, though a new best is written after it.
TEST_F(PersonalBestsTest, TheRecordingsOfABestsFilePutAsideAreKept)
{
    Offer(Race(LAPS, 45, 1779026589));
    std::vector<std::string> before = Entries(Bests());
    WriteText(Bests() + "/bests.txt", Text(Bests() + "/bests.txt") + "race = a second race\n");
    testing::internal::CaptureStderr();
    PersonalBests after = Offer(Race(LAPS, 44, 1779030000));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(after.times.newRace);
    std::vector<std::string> now = Entries(Bests());
    for (const std::string& name : before)
        if (name != "bests.txt")
            EXPECT_NE(now.end(), std::find(now.begin(), now.end(), name)) << name << " went with the damaged file";
    EXPECT_NE(now.end(), std::find(now.begin(), now.end(), "bests-damaged.txt"));
}

// Where the bests cannot be written (the folder is a file; a full disk,
// here the file size limit, which fails a write the same way) the bests
// kept stay as they were, nothing half-written is left, and the window still
// shows the new best for as long as the program runs.
TEST_F(PersonalBestsTest, AFailedWriteKeepsTheOldBestsAndShowsTheNewOne)
{
    Offer(Race(LAPS, 40, 1779026589));
    const std::string before = Text(Bests() + "/bests.txt");
    const std::vector<std::string> entries = Entries(Bests());
    struct rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    struct rlimit small = limit;
    small.rlim_cur = 2000; // the bests file fits, the recording does not
    void (*handler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    PersonalBests bests;
    std::string problem;
    bool kept = OfferToBests(Bests(), Race(LAPS, 30, 1779027000), &bests, &problem);
    std::string lessonProblem;
    bool lessonKept = OfferToBests(Bests(), Lesson(1, BEST_PASSED, 1779027000), &bests, &lessonProblem);
    SetPilotBests(PilotBests());
    testing::internal::CaptureStderr();
    OfferFlightToBests(Race(LAPS, 30, 1779027000), true);
    std::string said = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    OfferFlightToBests(Lesson(1, BEST_PASSED, 1779027000), true);
    std::string lessonSaid = testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, handler);
    EXPECT_FALSE(kept);
    EXPECT_NE(std::string::npos, problem.find("File too large")) << problem;
    EXPECT_EQ(before, Text(Bests() + "/bests.txt"));
    EXPECT_EQ(entries, Entries(Bests())) << "no recording or temporary file left";
    EXPECT_EQ(0u, said.find("zephyr: personal best not kept: ")) << said;
    EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
    EXPECT_TRUE(CurrentPilotBests().newRace);
    EXPECT_EQ(300.0f, CurrentPilotBests().raceSplits[LAPS - 1]);
    EXPECT_FALSE(lessonKept);
    EXPECT_NE(std::string::npos, lessonProblem.find("File too large")) << lessonProblem;
    EXPECT_EQ(0u, lessonSaid.find("zephyr: personal best not kept: ")) << lessonSaid;
    EXPECT_EQ(1, std::count(lessonSaid.begin(), lessonSaid.end(), '\n')) << lessonSaid;

    // A file where the folder should be: the same, and nothing made.
    std::string state = folder.path + "/state2";
    std::ofstream(state) << "not a folder";
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    SetPilotBests(PilotBests());
    testing::internal::CaptureStderr();
    OfferFlightToBests(Race(LAPS, 30, 1779027000), true);
    said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(0u, said.find("zephyr: personal best not kept: cannot take ")) << said;
    EXPECT_TRUE(CurrentPilotBests().newRace);
    EXPECT_EQ("not a folder", Text(state));
}

// Programs finishing races at once take turns: every race is weighed against
// the bests the others left, so the fastest of all of them is what stays,
// and the file names a recording that is there.
TEST_F(PersonalBestsTest, ProgramsRacingAtOnceNeverLoseABest)
{
    const int PROGRAMS = 4, RACES = 15;
    std::vector<pid_t> children;
    for (int program = 0; program < PROGRAMS; ++program) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool good = true;
            for (int race = 0; race < RACES; ++race) {
                // Every program a little faster each race; the last of the last program fastest.
                FlightOffer offer = Race(LAPS, 50.0f - race - program * 0.1f, 1779026589 + race * PROGRAMS + program);
                PersonalBests bests;
                std::string problem;
                good = OfferToBests(Bests(), offer, &bests, &problem) && good;
            }
            _exit(good ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    PersonalBests read;
    std::string problem;
    ASSERT_TRUE(ReadPersonalBests(Bests(), &read, &problem)) << problem;
    float fastest = 50.0f - (RACES - 1) - (PROGRAMS - 1) * 0.1f;
    EXPECT_NEAR(fastest * LAPS, read.times.raceSplits[LAPS - 1], 1e-3);
    EXPECT_NEAR(fastest, read.times.lap, 1e-3);
    EXPECT_EQ(FlightFileName(1779026589 + (RACES - 1) * PROGRAMS + PROGRAMS - 1, "Nice landing!"), read.raceFile);
    std::vector<std::string> expected = {".lock", "bests.txt", read.raceFile};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, Entries(Bests()));
}

} // namespace
