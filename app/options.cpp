// The command-line options: help, version, the joystick tools and the
// course's table, none of which opens a window; --no-sound; a lesson of the
// course; the replay of a recorded flight, in the window or checked without
// one; a recording's card, the personal bests and the ladder of cards. With
// no option the program flies as always.
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/joystick_tools.h"
#include "app/shell.h"
#include "course/course.h"
#include "game/frame.h"
#include "platform/posix/files.h"
#include "replay/replay.h"

// The fixed part of what --help prints; it ends at the "Flying keys:" heading because
// HandleCommandLine writes KeyHelpText() straight after it, so nothing may follow that heading
// here. The lesson range is spelled out in the text as 1 to 7, while HandleLesson checks and
// reports LESSON_COUNT, so a change to that count has to be made here by hand.
static const char* const HELP =
    "usage: zephyr [option]\n"
    "       zephyr --replay FILE [--check]\n"
    "       zephyr --card FILE\n"
    "       zephyr --bests\n"
    "       zephyr --lesson N\n"
    "       zephyr --ladder DIR|FILE... [--html PAGE]\n"
    "Flies a radio-controlled model flying wing. Zephyr.ini, Terrain.raw and the\n"
    "pictures are read from the working folder.\n"
    "\n"
    "Options:\n"
    "  --help        show this text\n"
    "  --version     show the version\n"
    "  --joysticks   list the attached joysticks, say which are game pads and\n"
    "                which sticks fly which controls, and show their axes live\n"
    "  --calibrate   set up the transmitter's sticks, and its throttle stick if it\n"
    "                has one, or a game pad's mode, in\n"
    "                $XDG_CONFIG_HOME/zephyr/joystick.ini\n"
    "                (~/.config/zephyr/joystick.ini), which also takes a rate and\n"
    "                an expo for the aileron and the elevator\n"
    "  --no-sound    fly with the sound off (M turns it on)\n"
    "  --lesson N    fly lesson N (1 to 7) of the course, from straight and level\n"
    "                to a race lap; R flies it again, L launches as ever\n"
    "  --lessons     list the course's lessons with each one's best result and\n"
    "                attempts, kept in $XDG_STATE_HOME/zephyr/lessons\n"
    "                (~/.local/state/zephyr/lessons); solo when every lesson\n"
    "                passed without the trainer (T)\n"
    "  --replay FILE  fly a recorded flight again in the window, to its verdict\n"
    "  --replay FILE --check\n"
    "                fly it again without a window; print its verdict and final\n"
    "                position; exit code 0 when they match the recording, 1 when not\n"
    "  --card FILE   say what a recorded flight holds: when it was flown, the mode,\n"
    "                how it ended, a race's time and laps, the program version,\n"
    "                the settings and the ground; exit code 0 when it flies again\n"
    "                to its recorded result here, 1 when not, 2 when unreadable\n"
    "  --bests       show the personal bests, the fastest race and lap and each\n"
    "                lesson's best attempt, with where their recordings are kept\n"
    "                ($XDG_STATE_HOME/zephyr/bests, or ~/.local/state/zephyr/bests);\n"
    "                exit code 1 when damaged\n"
    "  --ladder DIR|FILE...\n"
    "                fly every race card given (a folder: its .zflight files) again\n"
    "                over this folder's Terrain.raw with its Zephyr.ini, and rank\n"
    "                those that verify by race time, then best lap, then date;\n"
    "                each refused card is named with its reason; exit code 0\n"
    "                when none is refused, 1 when some are\n"
    "  --ladder ... --html PAGE\n"
    "                the same, and the ranking written as one HTML page\n"
    "  (every flight is recorded in $XDG_STATE_HOME/zephyr/flights, or\n"
    "  ~/.local/state/zephyr/flights; the last 20 are kept)\n"
    "  (Z, C, S, T and M are remembered in $XDG_CONFIG_HOME/zephyr/zephyr.conf)\n"
    "  (--race, the pylon race, is an option of the installed zephyr launcher)\n"
    "  (a game pad flies with no set-up: right stick aileron and elevator, left\n"
    "  stick up and down the throttle, which stays where it is left; mappings for\n"
    "  pads SDL does not know go in $XDG_CONFIG_HOME/zephyr/gamecontrollerdb.txt)\n"
    "\n"
    "Flying keys:\n";


// Output that never reached the user (a full disk, a closed pipe) is a
// failure, not a success: the exit code says so, standard error why.
static int CheckOutput(int exitCode)
{
    // Standard output may be buffered, so a print that seemed to succeed can still fail here, when
    // the bytes are really written. Callers pass the tool's result as the argument, which makes
    // the tool finish printing before this flush.
    bool flushed = fflush(stdout) == 0;
    // The stream's error flag stays set after an earlier failed write, even when this last flush
    // has nothing left to do and succeeds.
    if (flushed && !ferror(stdout))
        return exitCode;
    // Only a flush that failed just now leaves an errno that explains it; after an older failure
    // errno may belong to some other call, so no reason is printed.
    if (flushed)
        fprintf(stderr, "zephyr: cannot write to standard output\n");
    else
        fprintf(stderr, "zephyr: cannot write to standard output: %s\n", strerror(errno));
    // Replaces whatever code the tool gave, so a 2 also becomes 1 when its output is lost.
    return 1;
}

// --replay FILE goes on to the window (false); with --check it ends here.
static bool HandleReplay(int argc, char** argv, int* exitCode)
{
    // The refusals here return true without touching *exitCode, which HandleCommandLine has
    // already set to 2.
    if (argc < 3) {
        fprintf(stderr, "zephyr: --replay needs a flight file (zephyr --help lists the options)\n");
        return true;
    }
    bool check = argc > 3 && strcmp(argv[3], "--check") == 0;
    // Index of the first argument too many. With "--replay F --check x" argc is 5, above 4, and
    // argv[4], x, is named; with "--replay F x" check is false and argv[3] is named.
    int unexpected = check ? 4 : 3;
    if (argc > unexpected) {
        fprintf(stderr, "zephyr: unexpected argument \"%s\" (zephyr --help lists the options)\n", argv[unexpected]);
        return true;
    }
    if (check) {
        *exitCode = CheckOutput(CheckFlightFile(argv[2]));
        return true;
    }
    // The flight is loaded before main opens the platform, so a file that cannot be loaded ends
    // the program with code 2 and no window.
    if (!LoadFlightToShow(argv[2]))
        return true;
    *exitCode = 0;
    return false;
}

// --lesson N goes on to the window with the lesson at its start.
static bool HandleLesson(int argc, char** argv, int* exitCode)
{
    char* end = nullptr;
    // The number is parsed only when there is exactly one argument after the option; otherwise end
    // stays null, and the two argc tests below must come first so that it is never dereferenced.
    // The value stays a long until its range is checked: a number too big for strtol comes back as
    // the largest or smallest long and is refused, not cut down to a valid lesson. An end still at
    // argv[2] means no digits, and a character left at end refuses input such as "3x".
    long lesson = argc == 3 ? strtol(argv[2], &end, 10) : 0;
    if (argc < 3)
        fprintf(stderr, "zephyr: --lesson needs a lesson's number, 1 to %d (zephyr --lessons lists them)\n",
                LESSON_COUNT);
    else if (argc > 3)
        fprintf(stderr, "zephyr: unexpected argument \"%s\" (zephyr --help lists the options)\n", argv[3]);
    else if (end == argv[2] || *end || lesson < 1 || lesson > LESSON_COUNT)
        fprintf(stderr, "zephyr: there is no lesson \"%s\": the lessons are 1 to %d (zephyr --lessons lists them)\n",
                argv[2], LESSON_COUNT);
    else {
        // StartUp reads this after the preferences and the weather are in place, and takes 0 as no
        // lesson, which is why the accepted numbers begin at 1.
        g_lessonToStart = (int)lesson;
        *exitCode = 0;
        return false;
    }
    return true;
}

// The table is printed even when there is no folder to keep results in; only the closing note
// differs. The result covers failures of the print calls themselves, and HandleCommandLine passes
// it through CheckOutput for those that show up at the flush.
static int ShowLessons()
{
    std::string path = LessonProgressPath();
    std::string table = LessonTableText(ReadLessonProgress());
    if (fputs(table.c_str(), stdout) < 0)
        return 1;
    if (path.empty())
        return printf("(no state folder to keep the results in: %s)\n", UserFolderMissing(USER_STATE).c_str()) < 0;
    return printf("(kept in %s)\n", path.c_str()) < 0 ? 1 : 0;
}

// Ends the program whatever the arguments: a wrong count leaves the caller's 2 in place, otherwise
// the card's own code goes through CheckOutput.
static bool HandleCard(int argc, char** argv, int* exitCode)
{
    if (argc < 3)
        fprintf(stderr, "zephyr: --card needs a flight file (zephyr --help lists the options)\n");
    else if (argc > 3)
        fprintf(stderr, "zephyr: unexpected argument \"%s\" (zephyr --help lists the options)\n", argv[3]);
    else
        *exitCode = CheckOutput(ShowFlightCard(argv[2]));
    return true;
}

// --html may stand anywhere among the cards. For "--ladder a --html p b" the loop stores a, takes
// p as the page and steps over it, then stores b, so the paths are a and b.
static bool HandleLadder(int argc, char** argv, int* exitCode)
{
    std::vector<std::string> paths;
    const char* html = nullptr;
    for (int i = 2; i < argc; ++i) {
        if (strcmp(argv[i], "--html") != 0) {
            // Anything but --html counts as a path, including a mistyped option; it is not checked
            // here.
            paths.push_back(argv[i]);
        } else if (i + 1 < argc && !html) {
            html = argv[++i];
        } else {
            // Reached when --html is the last argument or a page has already been named.
            fprintf(stderr, "zephyr: --html needs one page to write (zephyr --help lists the options)\n");
            return true;
        }
    }
    // A page alone, as in "--ladder --html p", is refused too, with code 2.
    if (paths.empty())
        fprintf(stderr, "zephyr: --ladder needs flight cards or folders of them (zephyr --help lists the options)\n");
    else
        *exitCode = CheckOutput(ShowLadder(paths, html));
    return true;
}

// Sets the code to 2 first, so each usage error only has to print its message, and a branch that
// succeeds must store its own code. The options that take arguments are dispatched before the
// general check for extra ones.
bool HandleCommandLine(int argc, char** argv, int* exitCode)
{
    if (argc < 2)
        return false;
    const char* option = argv[1];
    // TakePreferences later combines this flag with the file's choice, so a file with sound on
    // does not undo it. With a further argument the test fails and the option falls through to the
    // "unexpected argument" message.
    if (argc == 2 && strcmp(option, "--no-sound") == 0) {
        g_soundOn = false;
        return false;
    }
    *exitCode = 2;
    if (strcmp(option, "--replay") == 0)
        return HandleReplay(argc, argv, exitCode);
    if (strcmp(option, "--card") == 0)
        return HandleCard(argc, argv, exitCode);
    if (strcmp(option, "--lesson") == 0)
        return HandleLesson(argc, argv, exitCode);
    if (strcmp(option, "--ladder") == 0)
        return HandleLadder(argc, argv, exitCode);
    // From here on every option stands alone. This test comes before the names are compared, so
    // "--bogus x" complains about x, not about --bogus.
    if (argc > 2)
        fprintf(stderr, "zephyr: unexpected argument \"%s\" (zephyr --help lists the options)\n", argv[2]);
    else if (strcmp(option, "--help") == 0 || strcmp(option, "-h") == 0)
        *exitCode = fputs(HELP, stdout) < 0 || fputs(KeyHelpText().c_str(), stdout) < 0 ? 1 : 0;
    else if (strcmp(option, "--version") == 0)
        *exitCode = printf("zephyr %s\n", ZEPHYR_VERSION) < 0 ? 1 : 0;
    else if (strcmp(option, "--bests") == 0)
        *exitCode = ShowPersonalBests();
    else if (strcmp(option, "--lessons") == 0)
        *exitCode = ShowLessons();
    else if (strcmp(option, "--joysticks") == 0)
        *exitCode = ShowJoysticks();
    else if (strcmp(option, "--calibrate") == 0)
        *exitCode = CalibrateJoystick();
    else
        fprintf(stderr, "zephyr: unknown option \"%s\" (zephyr --help lists the options)\n", option);
    *exitCode = CheckOutput(*exitCode);
    return true;
}
