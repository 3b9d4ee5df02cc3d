// The progress file: each lesson's best and attempts counted across runs, a
// pass with the trainer kept apart from a solo pass, and the file's damaged
// cases: cut short, garbage, huge, a folder that cannot be written, and two
// programs counting at once.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "course/course.h"
#include "platform/posix/files.h"

namespace {

// Gives a test a progress file of its own by pointing XDG_STATE_HOME at a fresh temporary folder
// for as long as the object lives. Declare it before the first read or record in a test, since the
// variable belongs to the whole process.
struct StateFolder {
    std::string path;
    std::string previous;
    StateFolder()
    {
        // mkdtemp writes the folder's final name over the X's, so this must be a writable array
        // and not a pointer to a literal.
        char name[] = "/tmp/zephyr-lessons-XXXXXX";
        path = mkdtemp(name);
        const char* old = getenv("XDG_STATE_HOME");
        // Copied before setenv, which may invalidate the pointer getenv returned.
        previous = old ? old : "";
        setenv("XDG_STATE_HOME", path.c_str(), 1);
    }
    ~StateFolder()
    {
        setenv("XDG_STATE_HOME", previous.c_str(), 1);
        // Removing entries needs write permission on their folder, so that is given back first.
        std::string command = "chmod -R u+w '" + path + "' && rm -rf '" + path + "'";
        (void)system(command.c_str());
    }
    std::string File() const { return path + "/zephyr/lessons"; }
    void Write(const std::string& text) const
    {
        // The stream below creates a file but no folders. If the folder is already there, mkdir
        // fails harmlessly.
        mkdir((path + "/zephyr").c_str(), 0700);
        // The unnamed stream closes at the end of the statement, so the text is in the file before
        // a test reads it.
        std::ofstream(File(), std::ios::binary) << text;
    }
    // A file that cannot be opened reads as empty text, the same as an empty one.
    std::string Read(const std::string& file) const
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST(LessonProgress, AttemptsAreCountedAndTheBestKept)
{
    StateFolder folder;
    // Lessons are numbered from 1 but the arrays start at 0, so lesson 1's results are in best[0].
    // Its last attempt fails, which must raise the count to 3 and leave the aided pass standing.
    RecordLessonAttempt(1, LESSON_FAILED, false);
    RecordLessonAttempt(1, LESSON_PASSED, true);
    RecordLessonAttempt(1, LESSON_FAILED, false);
    RecordLessonAttempt(2, LESSON_PASSED, false);
    RecordLessonAttempt(2, LESSON_PASSED, true); // a solo pass is not undone by an aided one
    LessonProgress progress = ReadLessonProgress();
    EXPECT_EQ(BEST_PASSED_WITH_TRAINER, progress.best[0]);
    EXPECT_EQ(3, progress.attempts[0]);
    EXPECT_EQ(BEST_PASSED, progress.best[1]);
    EXPECT_EQ(2, progress.attempts[1]);
    EXPECT_EQ(BEST_NOT_FLOWN, progress.best[2]);
    EXPECT_EQ(0, progress.attempts[2]);
    std::string table = LessonTableText(progress);
    EXPECT_NE(std::string::npos, table.find("1. Straight and level: passed with the trainer (T), 3 attempts\n"));
    EXPECT_NE(std::string::npos, table.find("2. Turns: passed, 2 attempts\n"));
    EXPECT_NE(std::string::npos, table.find("3. Circuit: not flown\n"));
    EXPECT_NE(std::string::npos, table.find("Solo: 1 of 7 lessons passed without the trainer.\n"));
}

TEST(LessonProgress, SoloOnlyWhenEveryLessonPassedWithoutTheTrainer)
{
    StateFolder folder;
    // One aided pass among otherwise solo ones is enough to withhold the solo course; flying
    // lesson 4 again without the trainer then lifts its best.
    for (int lesson = 1; lesson <= LESSON_COUNT; ++lesson)
        RecordLessonAttempt(lesson, LESSON_PASSED, lesson == 4);
    EXPECT_FALSE(CourseFlownSolo(ReadLessonProgress()));
    RecordLessonAttempt(4, LESSON_PASSED, false);
    LessonProgress progress = ReadLessonProgress();
    EXPECT_TRUE(CourseFlownSolo(progress));
    EXPECT_NE(std::string::npos, LessonTableText(progress).find("The course is flown solo"));
}

TEST(LessonProgress, TheTextReadsBackAsWritten)
{
    // Only the first and last lessons are filled, so the lessons between them check that "not
    // flown" survives the round trip too.
    LessonProgress progress = {};
    progress.best[0] = BEST_PASSED;
    progress.attempts[0] = 12;
    progress.best[6] = BEST_FAILED;
    progress.attempts[6] = 1;
    LessonProgress read = {};
    std::string problem;
    ASSERT_TRUE(ParseLessonProgress(LessonProgressText(progress), &read, &problem)) << problem;
    for (int i = 0; i < LESSON_COUNT; ++i) {
        EXPECT_EQ(progress.best[i], read.best[i]);
        EXPECT_EQ(progress.attempts[i], read.attempts[i]);
    }
}

struct Damaged {
    const char* name;
    std::string text;
    int keptAttempts1; // lesson 1's attempts read from it
};

// GoogleTest finds this by the argument's namespace and prints the short name in place of the
// text, which may be 100 KB or hold zero bytes.
void PrintTo(const Damaged& damaged, std::ostream* out) { *out << damaged.name; }

class DamagedProgress : public ::testing::TestWithParam<Damaged> {};

// A damaged file is named on standard error; what can be read of it counts,
// and the next attempt's file keeps the damaged one beside it.
TEST_P(DamagedProgress, IsNamedKeptAndReplaced)
{
    StateFolder folder;
    folder.Write(GetParam().text);
    testing::internal::CaptureStderr();
    LessonProgress progress = ReadLessonProgress();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, said.find(folder.File())) << said;
    EXPECT_EQ(GetParam().keptAttempts1, progress.attempts[0]);
    testing::internal::CaptureStderr();
    // Lesson 2 is recorded so that lesson 1's count has to be carried over from the damaged file
    // into the new one.
    RecordLessonAttempt(2, LESSON_FAILED, false);
    said = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, said.find("kept as " + folder.File() + ".damaged")) << said;
    EXPECT_EQ(GetParam().text, folder.Read(folder.File() + ".damaged"));
    testing::internal::CaptureStderr();
    progress = ReadLessonProgress();
    EXPECT_EQ("", testing::internal::GetCapturedStderr()); // whole again
    EXPECT_EQ(GetParam().keptAttempts1, progress.attempts[0]);
    EXPECT_EQ(1, progress.attempts[1]);
}

// Each text gives lesson 2 no countable attempt, so the one recorded by the test makes exactly 1.
// The garbage states its length of 16 because a plain literal would end at its first zero byte,
// and it is split after \x7f because the E would be read as another hex digit.
const Damaged DAMAGED[] = {
    {"cut_short", "# Zephyr\n1 = passed 4\n2 = fai", 4},
    {"garbage", std::string("\x7f" "ELF\x02\x01\x01\0\0\0 = \xff\xfe", 16), 0},
    {"huge", std::string(100 * 1024, 'x'), 0},
    {"count_out_of_range", "1 = passed 4\n3 = failed 99999999999999999999\n", 4},
    {"lesson_out_of_range", "1 = passed 4\n8 = failed 2\n", 4},
    {"best_without_attempts", "1 = passed 4\n2 = passed 0\n", 4},
};

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Files, DamagedProgress, ::testing::ValuesIn(DAMAGED),
                         [](const ::testing::TestParamInfo<Damaged>& info) { return std::string(info.param.name); });

// A file where the state folder should be stops root as well as anyone.
TEST(LessonProgress, AFolderThatCannotBeWrittenIsSaidAndTheFlyingGoesOn)
{
    StateFolder folder;
    std::ofstream(folder.path + "/zephyr") << "not a folder\n";
    testing::internal::CaptureStderr();
    RecordLessonAttempt(1, LESSON_PASSED, false);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, said.find(folder.File() + " cannot be written")) << said;
    // The failed write must also leave the file that stands in the way untouched.
    EXPECT_EQ("not a folder\n", folder.Read(folder.path + "/zephyr"));
    // This run's table still shows the pass.
    EXPECT_EQ(BEST_PASSED, KnownLessonProgress().best[0]);
}

// Two programs ending attempts at the same moments lose neither's count.
TEST(LessonProgress, TwoProgramsAtOnceLoseNoAttempt)
{
    StateFolder folder;
    const int EACH = 40;
    pid_t children[2];
    // Taken by reference so that the process ids stay in the array for waitpid. Both children
    // inherit the folder's XDG_STATE_HOME and so count in the same file.
    for (pid_t& child : children) {
        child = fork();
        if (child == 0) {
            for (int i = 0; i < EACH; ++i)
                RecordLessonAttempt(3, LESSON_FAILED, false);
            // _exit skips destructors, so a child neither deletes the shared folder nor goes on to
            // run the remaining tests.
            _exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Both children have ended by now. Any update that overwrote the other's would leave fewer
    // than 2 * 40 = 80.
    EXPECT_EQ(2 * EACH, ReadLessonProgress().attempts[2]);
}

} // namespace
