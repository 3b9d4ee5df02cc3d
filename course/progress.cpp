// The pilot's progress through the course: a short text file in the state
// folder, a lesson a line with its best result and its attempts, read,
// counted and written back whole under a lock at the end of every attempt.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "course/course.h"
#include "platform/posix/files.h"

static const char* const PROGRESS_FILE = "lessons";
static const char* const DAMAGED_SUFFIX = ".damaged"; // a damaged file is kept here when a new one replaces it
static const size_t MAX_FILE_BYTES = 64 * 1024;      // a dozen short lines are all it ever holds
static const size_t MAX_LINE = 200;
static const long MOST_ATTEMPTS = 1000000000;

// The words of the file, in the order of LessonBest.
static const char* const BEST_WORDS[] = {"none", "failed", "trainer", "passed"};
static const char* const BEST_TEXTS[] = {"not flown", "failed", "passed with the trainer (T)", "passed"};

static LessonProgress s_known;  // as last read or written
static bool s_knownRead;

std::string LessonProgressPath()
{
    std::string folder = UserFolder(USER_STATE);
    return folder.empty() ? "" : folder + "/" + PROGRESS_FILE;
}

const char* LessonBestText(LessonBest best) { return BEST_TEXTS[best]; }
const char* LessonBestWord(LessonBest best) { return BEST_WORDS[best]; }

bool ReadLessonBestWord(const std::string& word, LessonBest* best)
{
    for (int i = 0; i < 4; ++i)
        if (word == BEST_WORDS[i]) {
            *best = (LessonBest)i;
            return true;
        }
    return false;
}

LessonBest LessonAttemptResult(LessonOutcome outcome, bool trainerUsed)
{
    return outcome != LESSON_PASSED ? BEST_FAILED : trainerUsed ? BEST_PASSED_WITH_TRAINER : BEST_PASSED;
}

static LessonProgress NoProgress()
{
    LessonProgress progress;
    for (int i = 0; i < LESSON_COUNT; ++i) {
        progress.best[i] = BEST_NOT_FLOWN;
        progress.attempts[i] = 0;
    }
    return progress;
}

std::string LessonProgressText(const LessonProgress& progress)
{
    std::string text = "# Zephyr's flight school: each lesson's best result and its attempts.\n"
                       "# lesson = best attempts; best is passed, trainer (passed with it), failed or none.\n";
    for (int i = 0; i < LESSON_COUNT; ++i)
        text += std::to_string(i + 1) + " = " + BEST_WORDS[progress.best[i]] + " " +
                std::to_string(progress.attempts[i]) + "\n";
    return text;
}

// One "best attempts" value; false when it is not one.
static bool ParseResult(const std::string& value, LessonBest* best, int* attempts)
{
    size_t space = value.find(' ');
    if (space == std::string::npos)
        return false;
    LessonBest found;
    bool known = ReadLessonBestWord(value.substr(0, space), &found);
    const char* count = value.c_str() + space + 1;
    char* end;
    errno = 0;
    long number = strtol(count, &end, 10);
    if (!known || end == count || *end || errno || number < 0 || number > MOST_ATTEMPTS)
        return false;
    // A best without an attempt, or attempts with none, is no file of ours.
    if ((found == BEST_NOT_FLOWN) != (number == 0))
        return false;
    *best = found;
    *attempts = (int)number;
    return true;
}

bool ParseLessonProgress(const std::string& text, LessonProgress* progress, std::string* problem)
{
    std::vector<SettingLine> lines;
    if (!ReadSettingLines(text, MAX_LINE, "#", &lines, problem))
        return false;
    bool whole = true;
    for (const SettingLine& line : lines) {
        char* end;
        long lesson = strtol(line.key.c_str(), &end, 10);
        LessonBest best;
        int attempts;
        bool good = line.hasEquals && !line.key.empty() && !*end && lesson >= 1 && lesson <= LESSON_COUNT &&
                    ParseResult(line.value, &best, &attempts);
        if (good) {
            progress->best[lesson - 1] = best;
            progress->attempts[lesson - 1] = attempts;
        } else if (whole) {
            *problem = "line " + std::to_string(line.number) + " is not \"lesson = best attempts\"";
            whole = false;
        }
    }
    return whole;
}

// The file as it is; *damaged when it could not be read whole, which has
// been said on standard error. Its good lines are kept.
static LessonProgress ReadProgressFile(const std::string& path, bool* damaged)
{
    LessonProgress progress = NoProgress();
    *damaged = false;
    std::string text, problem;
    FileRead read = ReadCappedFile(path, MAX_FILE_BYTES, &text, &problem);
    if (read == FILE_MISSING)
        return progress;
    if (read == FILE_TOO_LARGE)
        problem = "larger than " + std::to_string(MAX_FILE_BYTES / 1024) + " KB, which no progress file is";
    if (read == FILE_READ && ParseLessonProgress(text, &progress, &problem))
        return progress;
    if (read != FILE_READ)
        progress = NoProgress();
    fprintf(stderr, "zephyr: %s: %s; the lessons it does not name count as not flown\n", path.c_str(),
            problem.c_str());
    *damaged = read != FILE_UNREADABLE;
    return progress;
}

LessonProgress ReadLessonProgress()
{
    std::string path = LessonProgressPath();
    bool damaged;
    s_known = path.empty() ? NoProgress() : ReadProgressFile(path, &damaged);
    s_knownRead = true;
    return s_known;
}

const LessonProgress& KnownLessonProgress()
{
    if (!s_knownRead)
        ReadLessonProgress();
    return s_known;
}

static void Count(LessonProgress* progress, int lesson, LessonOutcome outcome, bool trainerUsed)
{
    LessonBest result = LessonAttemptResult(outcome, trainerUsed);
    if (result > progress->best[lesson - 1])
        progress->best[lesson - 1] = result;
    if (progress->attempts[lesson - 1] < MOST_ATTEMPTS)
        ++progress->attempts[lesson - 1];
}

void RecordLessonAttempt(int lesson, LessonOutcome outcome, bool trainerUsed)
{
    if (lesson < 1 || lesson > LESSON_COUNT || outcome == LESSON_FLYING)
        return;
    std::string path = LessonProgressPath();
    if (path.empty()) {
        KnownLessonProgress();
        Count(&s_known, lesson, outcome, trainerUsed);
        return;
    }
    int lock = LockFolder(UserFolder(USER_STATE));
    bool damaged;
    LessonProgress progress = ReadProgressFile(path, &damaged);
    Count(&progress, lesson, outcome, trainerUsed);
    // What could not be read is kept beside the new file, never lost to it.
    if (damaged && rename(path.c_str(), (path + DAMAGED_SUFFIX).c_str()) == 0)
        fprintf(stderr, "zephyr: the damaged %s is kept as %s%s\n", path.c_str(), path.c_str(), DAMAGED_SUFFIX);
    std::string text = LessonProgressText(progress);
    if (!SaveWholeFile(path, text.data(), text.size(), REPLACE_FILE))
        fprintf(stderr, "zephyr: %s cannot be written: %s; this attempt is not kept\n",
                path.c_str(), strerror(errno));
    UnlockFolder(lock);
    s_known = progress;
    s_knownRead = true;
}

bool CourseFlownSolo(const LessonProgress& progress)
{
    for (LessonBest best : progress.best)
        if (best != BEST_PASSED)
            return false;
    return true;
}

std::string LessonTableText(const LessonProgress& progress)
{
    std::string text;
    int solo = 0;
    for (int i = 0; i < LESSON_COUNT; ++i) {
        text += std::to_string(i + 1) + ". " + LESSONS[i].name + ": " + BEST_TEXTS[progress.best[i]];
        if (progress.attempts[i])
            text += ", " + std::to_string(progress.attempts[i]) + (progress.attempts[i] == 1 ? " attempt" : " attempts");
        text += "\n";
        solo += progress.best[i] == BEST_PASSED;
    }
    if (CourseFlownSolo(progress))
        text += "The course is flown solo: every lesson passed without the trainer.\n";
    else
        text += "Solo: " + std::to_string(solo) + " of " + std::to_string(LESSON_COUNT) +
                " lessons passed without the trainer.\n";
    return text;
}
