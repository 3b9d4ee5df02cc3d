// The flying modes the menu starts a new flight in: free flight and the race
// switch in the window when the other mode's settings stand beside this
// folder as the zephyr launcher lays them out (a race/ folder inside the
// field's, showing the same ground), and the course's lessons switch always.
// Otherwise the page says how to start the program in that mode.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "course/course.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "menu/menu_local.h"
#include "replay/replay.h"

const char* ModeName()
{
    if (g_raceMode == GAME_MODE_COURSE)
        return LESSONS[g_lesson.lesson >= 1 && g_lesson.lesson <= LESSON_COUNT ? g_lesson.lesson - 1 : 0].name;
    return g_raceMode == 1 ? "pylon race" : "free flight";
}

static const char* const RACE_SETTINGS = "race/Zephyr.ini";  // beside free flight
static const char* const FREE_SETTINGS = "../Zephyr.ini";    // beside the race
static const char* const RACE_FOLDER = "race";

static bool SameFile(const char* a, const char* b)
{
    std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
    if (!first || !second)
        return false;
    return std::equal(std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(second), std::istreambuf_iterator<char>());
}

// The game mode line of a settings file: 0 free flight, 1 the race; -1 when
// there is no file.
static int ModeOf(const char* settings)
{
    std::ifstream file(settings);
    std::string heading;
    int mode = -1;
    if (!std::getline(file, heading) || !(file >> mode))
        return -1;
    return mode;
}

static bool InRaceFolder()
{
    char folder[4096];
    if (!getcwd(folder, sizeof folder))
        return false;
    const char* name = strrchr(folder, '/');
    return name && strcmp(name + 1, RACE_FOLDER) == 0;
}

// The settings file a flight in `mode` (0 or 1) is started from here, or null
// when it cannot be flown in this window: the one this folder flies, or the
// other mode's beside it over the same ground.
static const char* SettingsFor(int mode)
{
    int here = ModeOf("Zephyr.ini");
    if (mode == here)
        return "Zephyr.ini";
    if (mode == 1 && here == 0 && ModeOf(RACE_SETTINGS) == 1 && SameFile("race/Terrain.raw", "Terrain.raw"))
        return RACE_SETTINGS;
    if (mode == 0 && here == 1 && InRaceFolder() && ModeOf(FREE_SETTINGS) == 0 &&
        SameFile("../Terrain.raw", "Terrain.raw"))
        return FREE_SETTINGS;
    return nullptr;
}

void ModeEntries(std::vector<MenuEntry>* entries)
{
    const struct {
        const char* name;
        const char* elsewhere; // how to start it when it cannot switch here
    } MODES[] = {{"Free flight", "start zephyr without --race"}, {"Pylon race", "start zephyr --race"}};
    for (int mode = 0; mode < 2; mode++) {
        if (g_raceMode == mode)
            entries->push_back({MODES[mode].name, "flown now", ACTION_MODE, mode});
        else if (SettingsFor(mode))
            entries->push_back({MODES[mode].name, "", ACTION_MODE, mode});
        else
            entries->push_back({MODES[mode].name, MODES[mode].elsewhere, ACTION_NONE, mode});
    }
    const LessonProgress& progress = KnownLessonProgress();
    for (int lesson = 1; lesson <= LESSON_COUNT; lesson++) {
        std::string label = "Lesson " + std::to_string(lesson) + ": " + LESSONS[lesson - 1].name;
        std::string state = g_raceMode == GAME_MODE_COURSE && g_lesson.lesson == lesson
                                ? "flown now"
                                : LessonBestText(progress.best[lesson - 1]);
        entries->push_back({label, state, ACTION_MODE, MODE_LESSON + lesson});
    }
}

// A new flight, waiting for L at its start: the one being recorded is kept
// as R would end it, and the next L records the new one from its start.
void StartMode(int choice)
{
    EndRecordedFlight();
    if (choice > MODE_LESSON) {
        StartLesson(choice - MODE_LESSON);
        g_launched = false;
        return;
    }
    const char* settings = SettingsFor(choice);
    if (!settings)
        return;
    LeaveCourse();
    StartFlightFrom(settings);
}
