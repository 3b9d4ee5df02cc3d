// The menu through the program's own loop on the scripted platform: Tab
// opens it over the paused flight, the arrow keys, a pad's buttons and the
// flying stick drive it, a choice is the same setting its key switches (and
// written to zephyr.conf), and a flight with the menu opened in it still
// flies again bit for bit from its recording.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

#include "aids/aids.h"
#include "app/shell.h"
#include "course/course.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "menu/menu.h"
#include "menu/menu_local.h"
#include "platform/scripted/scripted.h"
#include "prefs/preferences.h"
#include "program_state.h"
#include "radio/radio_local.h"
#include "replay/replay.h"
#include "terrain/terrain.h"
#include "text_capture.h"

namespace {

const uint32_t FRAME_MS = 16;
const int WARM_UP_FRAMES = 70; // the frame timer's first second: nothing moves yet
const int LONGEST_RUN = 4000;

struct MenuPilot;
MenuPilot* s_pilot;

std::string FileText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs WinMain with a script that, after every presented frame, holds the
// keys for the next one and may inject messages; Escape ends the run.
struct MenuPilot : ::testing::Test {
    TemporaryWorkingFolder folder; // no data files: flat ground, the constructed aircraft
    int frame = 0;
    std::function<void(int)> script;
    std::vector<std::vector<uint8_t>> aircraft; // the record after each presented frame

    void SetUp() override
    {
        ResetProgramState();
        SetFrameTimer({0, 0, 1});
        setenv("XDG_STATE_HOME", (folder.path + "/state").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder.path + "/config").c_str(), 1);
        s_pilot = this;
    }
    void TearDown() override { ResetScriptedPlatform(); }

    static void Hold(std::initializer_list<int> keys)
    {
        ReleaseAllKeys();
        for (int key : keys)
            HoldKey(key, true);
    }
    static void Inject(uint32_t id, uintptr_t wParam, intptr_t lParam)
    {
        InjectMessage({ScriptedWindow(), id, wParam, lParam});
    }
    static void Quit() { Inject(MSG_KEYDOWN, VKEY_ESCAPE, 0); }

    int Fly(std::function<void(int)> eachFrame)
    {
        script = eachFrame;
        ScriptMessageBoxAnswers({ANSWER_NO});
        SetClockMilliseconds(1000);
        OnFrameSwapped([] {
            MenuPilot& pilot = *s_pilot;
            ++pilot.frame;
            const uint8_t* bytes = (const uint8_t*)&g_aircraft;
            pilot.aircraft.emplace_back(bytes, bytes + sizeof g_aircraft);
            SetClockMilliseconds(1000 + pilot.frame * FRAME_MS);
            if (pilot.frame > LONGEST_RUN)
                Quit();
            pilot.script(pilot.frame);
        });
        return WinMain(nullptr, nullptr, nullptr, 0);
    }
    bool SameAircraft(int a, int b) const { return aircraft[a - 1] == aircraft[b - 1]; }
};

TEST_F(MenuPilot, TabPausesTheFlightWhichStaysPausedUntilL)
{
    const int launch = WARM_UP_FRAMES, open = launch + 30, close = open + 20, resume = close + 20;
    bool openSeen = false, closedAfter = false, flyingInMenu = false;
    Fly([&](int f) {
        if (f == launch)
            Hold({'L'});
        else if (f == open || f == close)
            Hold({VKEY_TAB});
        else if (f == resume)
            Hold({'L'});
        else
            Hold({});
        if (f > open + 1 && f < close)
            openSeen = openSeen || MenuOpen(), flyingInMenu = flyingInMenu || g_flying;
        if (f == resume - 1)
            closedAfter = !MenuOpen() && !g_flying;
        if (f == resume + 10)
            Quit();
    });
    EXPECT_TRUE(openSeen);
    EXPECT_FALSE(flyingInMenu);
    EXPECT_TRUE(closedAfter) << "closed, the flight stays paused until L";
    // Not a bit of the aircraft moves from the frame the menu paused it to L.
    for (int f = open + 2; f < resume; f++)
        EXPECT_TRUE(SameAircraft(f, open + 1)) << "frame " << f;
    EXPECT_TRUE(g_flying);
    EXPECT_FALSE(SameAircraft(resume + 5, resume - 1)) << "L flies on";
}

// While the menu is open the frame sees none of the keyboard: the arrow keys
// that step the menu never reach the elevator or the ailerons.
TEST_F(MenuPilot, TheMenusKeysNeverReachTheFlight)
{
    const int open = WARM_UP_FRAMES;
    float trimBefore = 0, trimAfter = 0;
    int viewInMenu = 0;
    Fly([&](int f) {
        if (f == open)
            Hold({VKEY_TAB});
        else if (f > open + 2 && f < open + 40)
            Hold(f % 2 ? std::initializer_list<int>{VKEY_DOWN, 'A', VKEY_F3} : std::initializer_list<int>{'A'});
        else
            Hold({});
        if (f == open + 2)
            trimBefore = g_aircraft.elevatorTrim;
        if (f == open + 41)
            trimAfter = g_aircraft.elevatorTrim, viewInMenu = g_viewMode;
        if (f == open + 45)
            Quit();
    });
    EXPECT_EQ(trimAfter, trimBefore) << "A held in the menu trims nothing";
    EXPECT_EQ(viewInMenu, 1) << "F3 held in the menu changes no view";
    EXPECT_TRUE(MenuOpen());
}

// The state the menu shows beside an entry of the page on screen.
std::string StateOf(const std::string& label)
{
    for (const MenuEntry& entry : PageEntries())
        if (entry.label == label)
            return entry.state;
    return "(no such entry)";
}

// Enter on "Aids and sound", then on "Auto-zoom (Z)": the aid is on, the
// file says so, and Z switches it back off, which the menu then shows.
TEST_F(MenuPilot, AChoiceIsTheKeysSettingWrittenToTheFileAndTheKeyAgrees)
{
    const int open = WARM_UP_FRAMES;
    bool onAfterChoice = false, offAfterZ = false;
    std::string fileAfterChoice, fileAfterZ, shownAfterZ;
    Fly([&](int f) {
        const int keys[] = {VKEY_TAB, VKEY_RETURN, VKEY_RETURN, VKEY_TAB, 'Z', VKEY_TAB, VKEY_RETURN};
        int at = f - open;
        Hold({});
        if (at >= 0 && at % 4 == 0 && at / 4 < 7)
            Hold({keys[at / 4]});
        if (at == 11) {
            onAfterChoice = g_aids.autoZoom && MenuOpen();
            fileAfterChoice = FileText(PreferencesPath());
        }
        if (at == 19) {
            offAfterZ = !g_aids.autoZoom && !MenuOpen();
            fileAfterZ = FileText(PreferencesPath());
        }
        if (at == 27) {
            shownAfterZ = StateOf("Auto-zoom (Z)");
            Quit();
        }
    });
    EXPECT_TRUE(onAfterChoice);
    EXPECT_NE(fileAfterChoice.find("auto-zoom = on\n"), std::string::npos) << fileAfterChoice;
    EXPECT_TRUE(offAfterZ);
    EXPECT_NE(fileAfterZ.find("auto-zoom = off\n"), std::string::npos) << fileAfterZ;
    EXPECT_EQ(shownAfterZ, "off");
    EXPECT_EQ(StateOf("Close-up (C)"), "off");
}

// The sound's entry switches it as M does; the view's entries show the view
// as F1 to F3 leave it.
TEST_F(MenuPilot, TheSoundAndTheViewAreTheKeysOwn)
{
    const int open = WARM_UP_FRAMES;
    bool silenced = false;
    std::string viewShown, nearShown;
    Fly([&](int f) {
        int at = f - open;
        Hold({});
        if (at == 0 || at == 30)
            Hold({VKEY_TAB});
        if (at == 4 || at == 24)
            Hold({VKEY_RETURN}); // the aids page; then, from the view page, F3
        for (int down = 0; down < 5; down++)
            if (at == 6 + 2 * down)
                Hold({VKEY_DOWN});
        if (at == 17)
            Hold({VKEY_RETURN}); // sound, the sixth entry
        if (at == 19)
            silenced = !g_soundOn && !g_soundChosen;
        if (at == 20)
            Hold({VKEY_LEFT}); // back to the first page, on "Aids and sound"
        if (at == 22)
            Hold({VKEY_DOWN}); // "View"
        if (at == 26) {
            Hold({VKEY_DOWN});
            viewShown = StateOf("By the runway (F1)");
        }
        if (at == 28)
            Hold({VKEY_DOWN});
        if (at == 29)
            Hold({VKEY_RETURN});
        if (at == 33) {
            nearShown = StateOf("From the nose (F3)");
            Quit();
        }
    });
    EXPECT_TRUE(silenced);
    EXPECT_EQ(viewShown, "shown");
    EXPECT_EQ(nearShown, "shown");
    EXPECT_EQ(g_viewMode, 3);
}

// Flies every frame of a recording again from its start state, undrawn, and
// gives the first frame whose aircraft differs (0: none).
size_t FirstDeparture(const FlightRecording& flight)
{
    g_raceMode = flight.raceMode;
    g_fullThrust = flight.fullThrust;
    EXPECT_TRUE(RestoreFlightState(flight.startState));
    for (size_t i = 0; i < flight.frames.size(); ++i) {
        PlayRecordedFrame(flight.frames[i], false);
        if (AircraftCheck() != flight.frames[i].stateCheck)
            return i + 1;
    }
    return 0;
}

// The menu opened in the middle of a flight, the trainer switched on in it,
// and L: the recording holds the menu's P and T as keys, and flies again
// to the same verdict, bit for bit.
TEST_F(MenuPilot, AFlightWithTheMenuOpenedInItFliesAgainBitForBit)
{
    const int launch = WARM_UP_FRAMES, open = launch + 40;
    bool trainerOn = false;
    int verdictFrame = -1;
    Fly([&](int f) {
        int at = f - open;
        Hold({});
        if (f >= launch && f < launch + 3)
            Hold({'L'});
        else if (f > launch + 3 && f < open)
            Hold({VKEY_LEFT});
        const int keys[] = {VKEY_TAB, VKEY_RETURN, VKEY_DOWN, VKEY_DOWN, VKEY_DOWN, VKEY_RETURN, VKEY_TAB, 'L'};
        if (at >= 0 && at % 3 == 0 && at / 3 < 8)
            Hold({keys[at / 3]});
        if (at == 22)
            trainerOn = g_aids.trainer;
        if (at > 24)
            Hold({VKEY_UP, '5'});
        if (g_flightOver && verdictFrame < 0)
            verdictFrame = f;
        if (verdictFrame > 0 && f > verdictFrame + 3)
            Quit();
    });
    EXPECT_TRUE(trainerOn);
    ASSERT_GT(verdictFrame, 0) << "the dive never reached the ground";
    const FlightRecording* flight = LastFlight();
    ASSERT_NE(nullptr, flight);
    EXPECT_EQ(0u, FirstDeparture(*flight));
    const uint8_t* bytes = (const uint8_t*)&g_aircraft;
    EXPECT_EQ(aircraft[verdictFrame - 1], std::vector<uint8_t>(bytes, bytes + sizeof g_aircraft));
    int pauses = 0, trainers = 0;
    for (const RecordedFrame& frame : flight->frames) {
        pauses += TapeHeld(frame.input, 'P');
        trainers += TapeHeld(frame.input, 'T');
    }
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(trainers, 1);
}

// A pad's d-pad and A, and the flying stick (elevator to step, aileron right
// to choose), each reach the aids page and switch the shadow on; the pad's
// Start opens and closes the menu as Tab does.
TEST_F(MenuPilot, APadsButtonsAndTheFlyingStickDriveTheMenu)
{
    const intptr_t REST = 32512 | (32256 << 16), FORWARD = 32512 | (2000 << 16), BACK = 32512 | (62000 << 16);
    const intptr_t RIGHT = 64000 | (32256 << 16);
    const int start = WARM_UP_FRAMES;
    bool shadowByPad = false, closedByPad = false, shadowOffByStick = false;
    Fly([&](int f) {
        int at = f - start;
        Hold({});
        struct {
            int at;
            uint32_t id;
            intptr_t value;
        } const SCRIPT[] = {
            {0, MSG_PADBUTTON, PAD_BUTTON_MENU},   {3, MSG_PADBUTTON, PAD_BUTTON_CHOOSE},
            {6, MSG_PADBUTTON, PAD_BUTTON_DOWN},   {9, MSG_PADBUTTON, PAD_BUTTON_DOWN},
            {12, MSG_PADBUTTON, PAD_BUTTON_CHOOSE}, {18, MSG_PADBUTTON, PAD_BUTTON_MENU},
            {22, MSG_PADBUTTON, PAD_BUTTON_MENU},  {25, MSG_JOY1MOVE, RIGHT}, // held over as it opens: nothing
            {28, MSG_JOY1MOVE, REST},               {31, MSG_JOY1MOVE, RIGHT},
            {34, MSG_JOY1MOVE, REST},               {37, MSG_JOY1MOVE, BACK},
            {40, MSG_JOY1MOVE, REST},               {43, MSG_JOY1MOVE, BACK},
            {46, MSG_JOY1MOVE, REST},               {49, MSG_JOY1MOVE, BACK},
            {52, MSG_JOY1MOVE, REST},               {55, MSG_JOY1MOVE, FORWARD},
            {58, MSG_JOY1MOVE, REST},               {61, MSG_JOY1MOVE, RIGHT},
            {64, MSG_JOY1MOVE, REST},
        };
        for (const auto& step : SCRIPT)
            if (step.at == at)
                step.id == MSG_PADBUTTON ? Inject(step.id, (uintptr_t)step.value, 0) : Inject(step.id, 0, step.value);
        if (at == 16)
            shadowByPad = g_aids.shadow;
        if (at == 20)
            closedByPad = !MenuOpen();
        if (at == 68) {
            shadowOffByStick = !g_aids.shadow && MenuOpen() && g_menu.page == PAGE_AIDS;
            Quit();
        }
    });
    EXPECT_TRUE(shadowByPad);
    EXPECT_TRUE(closedByPad);
    EXPECT_TRUE(shadowOffByStick) << "page " << g_menu.page << ", entry " << g_menu.selected;
}

// The site page lists the sites as the launcher's --sites does, from the
// field's folder it names; a choice is remembered in zephyr.conf for the
// next start, and the page says so.
TEST_F(MenuPilot, ASiteChosenIsRememberedForTheNextStart)
{
    std::string share = folder.path + "/share";
    for (const char* site : {"slope", "woods", "empty"})
        ASSERT_EQ(0, system(("mkdir -p " + share + "/sites/" + site).c_str()));
    for (const char* site : {"slope", "woods"})
        std::ofstream(share + "/sites/" + site + "/Terrain.raw") << "ground";
    setenv("ZEPHYR_SHARE", share.c_str(), 1);
    const int open = WARM_UP_FRAMES;
    std::vector<std::string> listed;
    std::string fieldState, conf, notice, slopeState;
    Fly([&](int f) {
        const int keys[] = {VKEY_TAB, VKEY_DOWN, VKEY_DOWN, VKEY_DOWN, VKEY_DOWN, VKEY_RETURN, VKEY_DOWN, VKEY_RETURN};
        int at = f - open;
        Hold({});
        if (at >= 0 && at % 3 == 0 && at / 3 < 8)
            Hold({keys[at / 3]});
        if (at == 20) {
            for (const MenuEntry& entry : PageEntries())
                listed.push_back(entry.label);
            fieldState = StateOf("field");
        }
        if (at == 28) {
            conf = FileText(PreferencesPath());
            notice = g_menu.notice;
            slopeState = StateOf("slope");
            Quit();
        }
    });
    unsetenv("ZEPHYR_SHARE");
    EXPECT_EQ(listed, (std::vector<std::string>{"field", "slope", "woods", "Back"}));
    EXPECT_EQ(fieldState, "flown now") << "a folder without a Site.txt is the field";
    EXPECT_NE(conf.find("\nsite = slope\n"), std::string::npos) << conf;
    EXPECT_EQ(notice, "The slope is flown from the next start of zephyr");
    EXPECT_EQ(slopeState, "from the next start");
}

// Controls opens the controls page, which the menu then draws and steps:
// Enter sets the transmitter up, the sticks moved for it step nothing, Left
// goes back a screen and out of the page onto its own entry, Tab closes it all.
TEST_F(MenuPilot, ControlsOpensTheControlsPageWhichTheMenuSteps)
{
    const intptr_t BACK_STICK = 32512 | (62000 << 16), REST = 32512 | (32256 << 16);
    ScriptJoysticks({{"Bench Transmitter", {0, 0, 0, 0}, false}});
    SetFlownJoystick(0);
    const int start = WARM_UP_FRAMES;
    bool pageOpen = false, titled = false, settingUp = false, stickStepped = true, backOnDevices = false;
    bool backOnEntry = false, closed = false;
    Fly([&](int f) {
        int at = f - start;
        // One key a turn, held for two frames, let go for two.
        const int KEYS[] = {VKEY_TAB, VKEY_DOWN, VKEY_DOWN, VKEY_DOWN, VKEY_DOWN, VKEY_DOWN, VKEY_RETURN, VKEY_RETURN,
                            0, 0, 0, VKEY_LEFT, VKEY_LEFT, VKEY_TAB};
        int turn = at / 4;
        Hold({});
        if (at >= 0 && turn < (int)(sizeof KEYS / sizeof KEYS[0]) && at % 4 < 2 && KEYS[turn])
            Hold({KEYS[turn]});
        if (at == 4 * 7 - 1) {
            pageOpen = ControlsPageOpen() && g_controlsPage.screen == SCREEN_DEVICES;
            InstallRecordingFont();
            titled = ShowsText(CaptureDrawnText(DrawMenu), "Controls");
        }
        if (at == 4 * 8 + 2)
            Inject(MSG_JOY1MOVE, 0, BACK_STICK);
        if (at == 4 * 9)
            Inject(MSG_JOY1MOVE, 0, REST);
        if (at == 4 * 10 + 2)
            Inject(MSG_JOY1MOVE, 0, BACK_STICK);
        if (at == 4 * 11 - 1) {
            settingUp = g_controlsPage.screen == SCREEN_STEP && ControlsPageTakesSticks();
            stickStepped = g_controlsPage.selected != 0 || g_controlsPage.setUp.step != STEP_TRAVEL;
        }
        if (at == 4 * 12 - 1)
            backOnDevices = ControlsPageOpen() && g_controlsPage.screen == SCREEN_DEVICES;
        if (at == 4 * 13 - 1)
            backOnEntry = !ControlsPageOpen() && MenuOpen() && g_menu.page == PAGE_MAIN &&
                          PageEntries()[g_menu.selected].label == "Controls";
        if (at == 4 * 14 + 3) {
            closed = !MenuOpen() && !ControlsPageOpen() && !ScriptedReportsWatched();
            Quit();
        }
    });
    EXPECT_TRUE(pageOpen);
    EXPECT_TRUE(titled);
    EXPECT_TRUE(settingUp);
    EXPECT_FALSE(stickStepped);
    EXPECT_TRUE(backOnDevices);
    EXPECT_TRUE(backOnEntry);
    EXPECT_TRUE(closed);
}

// The race's settings beside the field's, as the launcher lays them out
// (race/ showing the same ground): the flying mode page switches to the race
// in the window, the flight in progress kept as R would end it, and the new
// one waits for L at the race's start just as a program started in race/
// does; its recording is the race's and flies again bit for bit.
TEST_F(MenuPilot, TheRaceIsChosenInTheWindowAndFliesAsStartedInItsFolder)
{
    std::ifstream source(ZEPHYR_SOURCE_DIR "/data-src/Zephyr.ini"), race(ZEPHYR_SOURCE_DIR "/data-src/Zephyr-race.ini");
    std::ofstream(folder.path + "/Zephyr.ini") << source.rdbuf();
    ASSERT_EQ(0, system(("mkdir -p " + folder.path + "/race").c_str()));
    std::ofstream(folder.path + "/race/Zephyr.ini") << race.rdbuf();
    std::ofstream(folder.path + "/Terrain.raw") << std::string(HEIGHT_MAP_BYTES, '\0');
    ASSERT_EQ(0, symlink("../Terrain.raw", (folder.path + "/race/Terrain.raw").c_str()));
    const int launch = WARM_UP_FRAMES, open = launch + 30;
    std::vector<uint8_t> atTheRaceStart;
    int modeChosen = 0, viewChosen = 0, verdictFrame = -1;
    bool waitingForL = false;
    std::vector<std::string> mainEntries;
    Fly([&](int f) {
        int at = f - open;
        Hold({});
        if (f == launch)
            Hold({'L'});
        const int keys[] = {VKEY_TAB, VKEY_DOWN, VKEY_DOWN, VKEY_RETURN, VKEY_DOWN, VKEY_RETURN};
        if (at >= 0 && at % 3 == 0 && at / 3 < 6)
            Hold({keys[at / 3]});
        if (at == 2)
            for (const MenuEntry& entry : PageEntries())
                mainEntries.push_back(entry.label + "|" + entry.state);
        if (at == 18) {
            modeChosen = g_raceMode, viewChosen = g_viewMode;
            waitingForL = !g_flying && !g_launched && !MenuOpen();
            const uint8_t* bytes = (const uint8_t*)&g_aircraft;
            atTheRaceStart.assign(bytes, bytes + sizeof g_aircraft);
        }
        if (at >= 20 && at < 23)
            Hold({'L'});
        if (at >= 23)
            Hold({VKEY_UP, '1'});
        if (at > 23 && g_flightOver && verdictFrame < 0)
            verdictFrame = f;
        if (verdictFrame > 0 && f > verdictFrame + 2)
            Quit();
    });
    ASSERT_GE(mainEntries.size(), 3u);
    EXPECT_EQ(mainEntries[2], "Flying mode|free flight");
    EXPECT_EQ(modeChosen, 1);
    EXPECT_EQ(viewChosen, 2);
    EXPECT_TRUE(waitingForL);
    // The race's start as a program started in race/ has it.
    g_aircraft = Aircraft();
    PlaceAtStartPoint(g_aircraft);
    ReadSettingsFile("race/Zephyr.ini");
    WriteRaceLaunchState(g_aircraft);
    LaunchIntoTheWeather(g_aircraft);
    Aircraft chosen;
    memcpy((void*)&chosen, atTheRaceStart.data(), sizeof chosen);
    EXPECT_EQ(chosen.position.x, g_aircraft.position.x);
    EXPECT_EQ(chosen.position.y, g_aircraft.position.y);
    EXPECT_EQ(chosen.position.z, g_aircraft.position.z);
    EXPECT_EQ(chosen.velocity.x, g_aircraft.velocity.x);
    EXPECT_EQ(chosen.thrust, g_aircraft.thrust);
    EXPECT_EQ(chosen.elevatorTrim, g_aircraft.elevatorTrim);
    EXPECT_EQ(chosen.mass, g_aircraft.mass);
    EXPECT_EQ(chosen.weightArm, g_aircraft.weightArm);
    EXPECT_EQ(chosen.rollInertia, g_aircraft.rollInertia) << "read once onto the constructed aircraft";
    EXPECT_EQ(chosen.pitchInertia, g_aircraft.pitchInertia);
    ASSERT_GT(verdictFrame, 0) << "the race's dive never reached the ground";
    const FlightRecording* flight = LastFlight();
    ASSERT_NE(nullptr, flight);
    EXPECT_EQ(flight->raceMode, 1);
    EXPECT_EQ(0u, FirstDeparture(*flight));
    std::vector<std::string> kept = NewestFlightPaths(FlightFolder(), FLIGHTS_KEPT);
    ASSERT_EQ(kept.size(), 2u) << "the free flight, ended by the choice, and the race";
    EXPECT_NE(kept[1].find("_re-launched"), std::string::npos) << kept[1];
}

// Without the other mode's settings beside this folder the page says how
// to start the program in it, and the race cannot be chosen: Down passes it.
TEST_F(MenuPilot, AModeThatCannotSwitchHereSaysHowToStartIt)
{
    const int open = WARM_UP_FRAMES;
    std::string raceState, selected;
    Fly([&](int f) {
        int at = f - open;
        Hold({});
        const int keys[] = {VKEY_TAB, VKEY_DOWN, VKEY_DOWN, VKEY_RETURN, VKEY_DOWN};
        if (at >= 0 && at % 3 == 0 && at / 3 < 5)
            Hold({keys[at / 3]});
        if (at == 16) {
            raceState = StateOf("Pylon race");
            selected = PageEntries()[g_menu.selected].label;
            Quit();
        }
    });
    EXPECT_EQ(raceState, "start zephyr --race");
    EXPECT_EQ(selected, "Lesson 1: Straight and level");
    EXPECT_EQ(g_raceMode, 0);
}

// A lesson chosen in the menu starts as zephyr --lesson N starts it, waiting
// for L, and its recording keeps the course's mode and flies again.
TEST_F(MenuPilot, ALessonChosenInTheMenuIsRecordedAsTheCourses)
{
    const int open = WARM_UP_FRAMES;
    int modeChosen = -1, lessonChosen = -1;
    Fly([&](int f) {
        int at = f - open;
        Hold({});
        const int keys[] = {VKEY_TAB, VKEY_DOWN, VKEY_DOWN, VKEY_RETURN, VKEY_DOWN, VKEY_RETURN};
        if (at >= 0 && at % 3 == 0 && at / 3 < 6)
            Hold({keys[at / 3]});
        if (at == 18)
            modeChosen = g_raceMode, lessonChosen = g_lesson.lesson;
        if (at >= 20 && at < 23)
            Hold({'L'});
        if (at == 60)
            Quit();
    });
    EXPECT_EQ(modeChosen, GAME_MODE_COURSE);
    EXPECT_EQ(lessonChosen, 1);
    const FlightRecording* flight = LastFlight();
    ASSERT_NE(nullptr, flight);
    EXPECT_EQ(flight->raceMode, GAME_MODE_COURSE);
    EXPECT_EQ(0u, FirstDeparture(*flight));
}

// The recorded flights page lists the flight just flown by its date and
// verdict, and Enter on it watches it as W would; R ends the replay and
// re-launches, and while that flight is being recorded the page says to land
// or press R first, and nothing is replayed.
TEST_F(MenuPilot, ARecordedFlightIsWatchedFromTheMenuOnceNoneIsBeingRecorded)
{
    const int launch = WARM_UP_FRAMES;
    const int keys[] = {VKEY_TAB, VKEY_DOWN, VKEY_DOWN, VKEY_DOWN, VKEY_RETURN, VKEY_RETURN};
    int verdictFrame = -1;
    std::string refused, listed;
    bool replaying = false, refusedWithoutReplay = false;
    Fly([&](int f) {
        Hold({});
        if (f >= launch && f < launch + 3)
            Hold({'L'});
        else if (f > launch + 3 && verdictFrame < 0)
            Hold({VKEY_UP, VKEY_RIGHT});
        if (g_flightOver && verdictFrame < 0 && f > launch + 10)
            verdictFrame = f;
        if (verdictFrame < 0)
            return;
        int first = f - (verdictFrame + 3), second = f - (verdictFrame + 40);
        if (first >= 0 && first % 3 == 0 && first / 3 < 6)
            Hold({keys[first / 3]});
        if (first == 14)
            listed = PageEntries()[0].label;
        if (first == 17)
            replaying = ReplayShowing() && !MenuOpen();
        if (first == 25)
            Hold({'R'}); // ends the replay, then re-launches: a flight being recorded
        if (second >= 0 && second % 3 == 0 && second / 3 < 6)
            Hold({keys[second / 3]});
        if (second == 17) {
            refused = g_menu.notice;
            refusedWithoutReplay = !ReplayShowing() && MenuOpen() && RecordingFlight();
            Quit();
        }
    });
    ASSERT_GT(verdictFrame, 0) << "the dive never reached the ground";
    EXPECT_NE(listed.find("   crash, "), std::string::npos) << listed;
    EXPECT_TRUE(replaying);
    EXPECT_EQ(refused, "Land, or press R, first: this flight is being recorded");
    EXPECT_TRUE(refusedWithoutReplay);
}

// ---- The pilot's name, typed on its row ------------------------------------

// One step at the pilot's row: text typed, or a key pressed and let go.
struct Typing {
    std::string text;
    int key;
};
Typing Typed(const std::string& text) { return {text, 0}; }
Typing Pressed(int key) { return {"", key}; }

struct NameCase {
    const char* what;
    const char* before;        // the name every recording carries as the row is chosen
    std::vector<Typing> steps; // after Enter on the row
    bool kept;                 // a name was kept, for zephyr.conf
    std::string after;         // the name recordings carry afterwards
};

struct MenuName : ::testing::Test {
    MenuRequests asked = {};
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }
    // One pass of the menu as the main loop makes it; a kept name is remembered.
    void Update()
    {
        MenuRequests requests = UpdateMenu({true, nullptr});
        if (requests.pilotNamed)
            asked = requests;
    }
    void Press(int key)
    {
        HoldKey(key, true);
        Update();
        ReleaseAllKeys();
        Update();
    }
    int PilotRow()
    {
        std::vector<MenuEntry> entries = PageEntries();
        for (int i = 0; i < (int)entries.size(); i++)
            if (entries[i].action == ACTION_PILOT)
                return i;
        return -1;
    }
};

// Typed text goes into the name a whole character at a time by zephyr.conf's
// own rule (32 bytes at most, no control character, any language); Backspace
// takes back a whole character; Enter keeps the name, and Tab or a step off
// the row gives it up with the name as it was.
TEST_F(MenuName, TheNameIsTypedByTheRuleTheFileReadsItBy)
{
    const std::string x31(31, 'x'), x32(32, 'x');
    const NameCase cases[] = {
        {"typed", "", {Typed("Ann"), Pressed(VKEY_RETURN)}, true, "Ann"},
        {"from the name there", "Bob", {Typed("by"), Pressed(VKEY_RETURN)}, true, "Bobby"},
        {"any language", "", {Typed("Zo\xc3\xab "), Typed("\xe9\xa3\x9e\xf0\x9f\x9b\xa9"), Pressed(VKEY_RETURN)},
         true, "Zo\xc3\xab \xe9\xa3\x9e\xf0\x9f\x9b\xa9"},
        {"too long", "", {Typed(std::string(40, 'x')), Pressed(VKEY_RETURN)}, true, x32},
        {"a character that no longer fits whole", "", {Typed(x31 + "\xc3\xa9" + "y"), Pressed(VKEY_RETURN)},
         true, x31 + "y"},
        {"control bytes", "", {Typed("a\tb\x1b" "c\x7f\r\n"), Typed("\xc2\x85" "d\xff\xc3"), Pressed(VKEY_RETURN)},
         true, "abcd"},
        {"backspace over a 2-byte character", "", {Typed("Zo\xc3\xa9"), Pressed(VKEY_BACK), Pressed(VKEY_RETURN)},
         true, "Zo"},
        {"backspace over a 4-byte one and past the start", "A",
         {Typed("\xf0\x9f\x9b\xa9"), Pressed(VKEY_BACK), Pressed(VKEY_BACK), Pressed(VKEY_BACK), Pressed(VKEY_RETURN)},
         true, ""},
        {"spaces at the ends", "", {Typed("  Al Bo  "), Pressed(VKEY_RETURN)}, true, "Al Bo"},
        {"Right moves nothing", "", {Typed("Cy"), Pressed(VKEY_RIGHT), Pressed(VKEY_RETURN)}, true, "Cy"},
        {"given up by Tab", "Bob", {Typed("Eve"), Pressed(VKEY_TAB), Typed("Z"), Pressed(VKEY_RETURN)}, false, "Bob"},
        {"given up by leaving the row", "Bob", {Typed("Eve"), Pressed(VKEY_DOWN), Typed("Z")}, false, "Bob"},
        {"given up by Left", "Bob", {Typed("Eve"), Pressed(VKEY_LEFT), Typed("Z")}, false, "Bob"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetProgramState();
        asked = {};
        SetRecordedPilot(c.before);
        Press(VKEY_TAB);
        ASSERT_TRUE(MenuOpen());
        g_menu.selected = PilotRow();
        ASSERT_GE(g_menu.selected, 0);
        EXPECT_EQ("Pilot: " + (c.before[0] ? std::string(c.before) : std::string("(none)")),
                  PageEntries()[g_menu.selected].label);
        EXPECT_FALSE(ScriptedTextWatched());
        Press(VKEY_RETURN);
        EXPECT_TRUE(MenuTakesTyping());
        EXPECT_TRUE(ScriptedTextWatched());
        for (const Typing& step : c.steps) {
            if (step.key)
                Press(step.key);
            else {
                TypeText(step.text);
                Update();
            }
        }
        EXPECT_FALSE(MenuTakesTyping());
        EXPECT_FALSE(ScriptedTextWatched()) << "text is watched only while the name is typed";
        EXPECT_EQ(c.kept, asked.pilotNamed);
        if (c.kept) {
            EXPECT_EQ(c.after, asked.pilot);
            EXPECT_EQ(c.after.empty() ? "Kept: the flights recorded from now on carry no name"
                                      : "Kept: every flight recorded from now on carries it",
                      g_menu.notice);
        } else {
            EXPECT_EQ("", g_menu.notice) << "the typing's notice outlived it";
        }
        EXPECT_EQ(c.after, RecordedPilot());
    }
}

// The row shows the name in the menu's font: a Latin-1 letter as its own
// code, any other character as '?'; while typed, with a cursor.
TEST_F(MenuName, TheRowShowsTheNameInTheMenusFont)
{
    EXPECT_EQ("Zo\xeb ??", ShownName("Zo\xc3\xab \xe9\xa3\x9e\xf0\x9f\x9b\xa9"));
    SetRecordedPilot("Jos\xc3\xa9");
    EXPECT_EQ("Pilot: Jos\xe9", PilotLabel());
    Press(VKEY_TAB);
    g_menu.selected = PilotRow();
    Press(VKEY_RETURN);
    TypeText("!");
    Update();
    EXPECT_EQ("Pilot: Jos\xe9!_", PageEntries()[g_menu.selected].label);
}

// Typed into the name in the program's own loop, the letters of the keys
// that fly or switch something (M, W, Z, C, S, T, G, B, L, R, H, the
// throttle's digits) are letters only: nothing of the flight, the aids or
// the sound changes. Enter keeps the name, which zephyr.conf then holds and
// the next recording carries; and Escape still ends the program while a name
// is typed.
TEST_F(MenuPilot, KeysTypedIntoTheNameNeverFly)
{
    const int launch = WARM_UP_FRAMES, open = launch + 30, typing = open + 10;
    const std::string letters = "MWZCSTGBLRH12345";
    const int keep = typing + 2 * (int)letters.size() + 2;
    AidChoices aidsBefore = {}, aidsAfter = {};
    bool soundBefore = false, soundAfter = false, typedAll = false, escapedWhileTyping = false;
    std::string file;
    int relaunch = -1;
    Fly([&](int f) {
        Hold({});
        if (f == launch)
            Hold({'L'});
        const int toRow[] = {VKEY_TAB, VKEY_UP, VKEY_UP, VKEY_RETURN};
        if (f >= open && f < open + 8 && (f - open) % 2 == 0)
            Hold({toRow[(f - open) / 2]});
        if (f == typing) {
            aidsBefore = g_aids;
            soundBefore = g_soundOn;
        }
        int letter = (f - typing) / 2;
        if (f >= typing && letter < (int)letters.size() && (f - typing) % 2 == 0) {
            // As the keyboard gives it: the key down, as a message and held, and its text.
            Hold({letters[letter]});
            Inject(MSG_KEYDOWN, (uintptr_t)letters[letter], 0);
            TypeText(std::string(1, letters[letter]));
        }
        if (f == keep - 1) {
            aidsAfter = g_aids;
            soundAfter = g_soundOn;
            typedAll = g_menu.typedName == letters;
        }
        if (f == keep)
            Hold({VKEY_RETURN});
        if (f == keep + 4)
            file = FileText(PreferencesPath());
        if (f == keep + 6)
            Hold({VKEY_TAB});
        if (f == keep + 10 || f == keep + 20)
            Hold({'R'}); // the next flight, then its end: a recording
        if (f == keep + 22)
            relaunch = f;
        const int again[] = {VKEY_TAB, VKEY_UP, VKEY_UP, VKEY_RETURN};
        if (f >= keep + 30 && f < keep + 38 && (f - keep - 30) % 2 == 0)
            Hold({again[(f - keep - 30) / 2]});
        if (f == keep + 40) {
            escapedWhileTyping = MenuTakesTyping();
            Quit();
        }
    });
    ASSERT_GT(relaunch, 0);
    EXPECT_TRUE(typedAll) << g_menu.typedName;
    for (int f = open + 2; f < keep; f++)
        EXPECT_TRUE(SameAircraft(f, open + 1)) << "frame " << f;
    EXPECT_EQ(0, memcmp(&aidsBefore, &aidsAfter, sizeof aidsBefore)) << "an aid switched by a letter of the name";
    EXPECT_EQ(soundBefore, soundAfter) << "M switched the sound";
    EXPECT_NE(file.find("\npilot = " + letters + "\n"), std::string::npos) << file;
    ASSERT_NE(nullptr, LastFlight());
    EXPECT_EQ(letters, LastFlight()->pilot);
    EXPECT_TRUE(escapedWhileTyping) << "Escape was pressed while the name was typed";
}

} // namespace
