// Recording and replaying whole flights through the program's own loop on
// the scripted platform: a scripted pilot flies, the recorder keeps the
// flight, and the replays fly it again, bit for bit.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "aids/aids.h"
#include "app/shell.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "platform/scripted/scripted.h"
#include "program_state.h"
#include "render/scene.h"
#include "terrain/terrain.h"
#include "replay/replay.h"
#include "text_capture.h"

namespace {

const uint32_t FRAME_MS = 16;
const int WARM_UP_FRAMES = 70; // the frame timer's first second: nothing moves yet
const int LONGEST_FLIGHT = 3000;

struct Pilot;
Pilot* s_pilot;

// Runs WinMain with a pilot that, after every presented frame, holds the keys
// for the next one, moves the clock on by a frame and may inject messages.
struct Pilot : ::testing::Test {
    TemporaryWorkingFolder folder; // no data files: flat ground, the constructed aircraft
    int frame = 0;                 // frames presented so far
    std::function<void(int)> script;
    std::vector<uint8_t> aircraftAtVerdict; // the record as the live flight ended
    int verdictFrame = -1;
    uint32_t clockMs = 1000;
    std::function<uint32_t(int)> frameMs = [](int) { return FRAME_MS; }; // by the frame presented

    void SetUp() override
    {
        ResetProgramState();
        SetFrameTimer({0, 0, 1}); // a fresh process's: the first frame closes a second
        setenv("XDG_STATE_HOME", (folder.path + "/state").c_str(), 1);
        s_pilot = this;
    }
    void TearDown() override { ResetScriptedPlatform(); }

    static void Hold(std::initializer_list<int> keys)
    {
        ReleaseAllKeys();
        for (int key : keys)
            HoldKey(key, true);
    }

    // The script decides each frame's keys from the frame count; Escape ends the run.
    int Fly(std::function<void(int)> eachFrame)
    {
        script = eachFrame;
        ScriptMessageBoxAnswers({ANSWER_NO});
        SetClockMilliseconds(1000);
        OnFrameSwapped([] {
            Pilot& pilot = *s_pilot;
            ++pilot.frame;
            if (g_flightOver && pilot.verdictFrame < 0 && !ReplayShowing()) {
                pilot.verdictFrame = pilot.frame;
                const uint8_t* bytes = (const uint8_t*)&g_aircraft;
                pilot.aircraftAtVerdict.assign(bytes, bytes + sizeof g_aircraft);
            }
            pilot.clockMs += pilot.frameMs(pilot.frame);
            SetClockMilliseconds(pilot.clockMs);
            if (pilot.frame > LONGEST_FLIGHT * 2)
                InjectMessage({ScriptedWindow(), MSG_KEYDOWN, VKEY_ESCAPE, 0});
            pilot.script(pilot.frame);
        });
        return WinMain(nullptr, nullptr, nullptr, 0);
    }
    void Quit() { InjectMessage({ScriptedWindow(), MSG_KEYDOWN, VKEY_ESCAPE, 0}); }

    // L, then nose down at full power: a crash within a few seconds.
    void DiveAfterLaunch(int f)
    {
        if (f < WARM_UP_FRAMES)
            Hold({});
        else if (f < WARM_UP_FRAMES + 3)
            Hold({'L'});
        else
            Hold({VKEY_UP, VKEY_RIGHT});
    }
    bool AircraftIsAsAtTheVerdict() const
    {
        return aircraftAtVerdict.size() == sizeof g_aircraft &&
               memcmp(aircraftAtVerdict.data(), &g_aircraft, sizeof g_aircraft) == 0;
    }
};

std::vector<std::string> FlightNames()
{
    std::vector<std::string> names;
    if (DIR* directory = opendir(FlightFolder().c_str())) {
        while (struct dirent* entry = readdir(directory))
            if (strstr(entry->d_name, ".zflight"))
                names.push_back(entry->d_name);
        closedir(directory);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Flies every frame of a recording again from its start state, without
// drawing or drawn, and gives the first frame whose aircraft differs (0: none).
size_t FirstDeparture(const FlightRecording& flight, bool draw)
{
    g_raceMode = flight.raceMode;
    g_fullThrust = flight.fullThrust;
    EXPECT_TRUE(RestoreFlightState(flight.startState));
    for (size_t i = 0; i < flight.frames.size(); ++i) {
        PlayRecordedFrame(flight.frames[i], draw);
        if (AircraftCheck() != flight.frames[i].stateCheck)
            return i + 1;
    }
    return 0;
}

TEST_F(Pilot, AFlightIsRecordedFromItsLaunchToItsVerdictAndFliesAgainBitForBit)
{
    EXPECT_EQ(0, Fly([this](int f) {
        DiveAfterLaunch(f);
        if (verdictFrame > 0 && f > verdictFrame + 5)
            Quit();
    }));
    ASSERT_GT(verdictFrame, 0) << "the dive never reached the ground";
    const FlightRecording* flight = LastFlight();
    ASSERT_NE(nullptr, flight);
    EXPECT_STREQ(VerdictText(GroundContactVerdict(g_aircraft)), flight->verdict.c_str());
    EXPECT_EQ(0u, flight->verdict.find("CRASH! -- "));
    // From the frame L was first polled in to the verdict's.
    EXPECT_EQ((size_t)(verdictFrame - WARM_UP_FRAMES), flight->frames.size());
    EXPECT_EQ(g_aircraft.position.x, flight->finalPosition[0]);
    EXPECT_EQ("field", flight->site) << "a folder without a Site.txt is the delivered field";

    EXPECT_EQ(0u, FirstDeparture(*flight, false));
    EXPECT_TRUE(AircraftIsAsAtTheVerdict());
    EXPECT_TRUE(g_flightOver);
    EXPECT_EQ(0u, FirstDeparture(*flight, true));
    EXPECT_TRUE(AircraftIsAsAtTheVerdict());

    // Saved, and read back from the folder as it was.
    std::string path = NewestFlightPath(FlightFolder());
    ASSERT_NE("", path);
    FlightRecording saved;
    std::string problem;
    ASSERT_TRUE(LoadFlightRecording(path.c_str(), &saved, &problem)) << problem;
    EXPECT_EQ(flight->frames.size(), saved.frames.size());
    EXPECT_EQ(0u, FirstDeparture(saved, false));
}

// The joystick's positions arrive between frames; they are kept and replayed
// where they came, and a stick moved during a replay changes nothing.
// A pause is kept as the one frame after it, however long it lasts and
// whatever the frame rate did meanwhile, and the flight flies again bit for
// bit: that frame starts from the timer the pause left.
TEST_F(Pilot, APauseIsKeptAsOneFrameAndTheFlightFliesAgainBitForBit)
{
    const int PAUSE_AT = WARM_UP_FRAMES + 40, PAUSED_FRAMES = 400, GO_ON_AT = PAUSE_AT + PAUSED_FRAMES;
    const uint32_t PAUSED_FRAME_MS = 5; // 200 frames a second while nothing moves
    frameMs = [&](int f) { return f > PAUSE_AT && f < GO_ON_AT ? PAUSED_FRAME_MS : FRAME_MS; };
    EXPECT_EQ(0, Fly([&](int f) {
        if (f >= WARM_UP_FRAMES && f < WARM_UP_FRAMES + 3)
            Hold({'L'});
        else if (f == PAUSE_AT)
            Hold({'P'});
        else if (f == GO_ON_AT)
            Hold({'L'});
        else
            Hold({});
        if (f == GO_ON_AT + 150)
            Quit();
    }));
    const FlightRecording* recorded = LastFlight();
    ASSERT_NE(nullptr, recorded);
    FlightRecording flight = *recorded;
    EXPECT_GT(FramesFlown(flight), flight.frames.size() + PAUSED_FRAMES - 5);
    auto longest = std::max_element(flight.frames.begin(), flight.frames.end(), [](const RecordedFrame& a, const RecordedFrame& b) {
        return a.stretch.framesLeftOut < b.stretch.framesLeftOut;
    });
    EXPECT_GT(longest->stretch.framesLeftOut, (uint32_t)PAUSED_FRAMES - 5);
    EXPECT_NEAR(1.0f / 200, longest->stretch.frameTime, 0.0005f) << "the pause's own frame rate";

    EXPECT_EQ(0u, FirstDeparture(flight, false));
    EXPECT_EQ(0, memcmp(flight.finalPosition, &g_aircraft.position, sizeof flight.finalPosition));
    // Flown from any other step, the flight after the pause is another.
    longest->stretch.frameTime = 1.0f / 60;
    EXPECT_NE(0u, FirstDeparture(flight, false));
}

TEST_F(Pilot, JoystickFlightsReplayTheirPositions)
{
    auto stick = [](int x, int y) {
        InjectMessage({ScriptedWindow(), MSG_JOY1MOVE, 0, (intptr_t)((uint32_t)y << 16 | (uint32_t)x)});
    };
    EXPECT_EQ(0, Fly([&, this](int f) {
        if (f < WARM_UP_FRAMES)
            Hold({'J'});
        else if (f < WARM_UP_FRAMES + 3)
            Hold({'L'});
        else
            Hold({});
        if (f > WARM_UP_FRAMES) {
            stick(32768 + (f * 997) % 20000, 32768 - (f * 463) % 12000); // never quite still
            InjectMessage({ScriptedWindow(), MSG_JOY1ZMOVE, 0, (intptr_t)((f * 331) % 65536)}); // and the throttle
            InjectMessage({ScriptedWindow(), MSG_PADTHROTTLE, 0, (intptr_t)((f * 211) % 65536)}); // a pad's too
        }
        if (verdictFrame > 0 && f == verdictFrame + 2)
            Hold({'W'});
        if (ReplayShowing())
            stick(0, 0); // hard over: a replay must not feel it
        if (verdictFrame > 0 && f > verdictFrame + 600)
            Quit();
    }));
    ASSERT_GT(verdictFrame, 0);
    const FlightRecording* flight = LastFlight();
    ASSERT_NE(nullptr, flight);
    size_t moves = 0;
    for (const RecordedFrame& recorded : flight->frames)
        moves += recorded.input.joystickCount;
    EXPECT_GT(moves, flight->frames.size() / 2);
    // The instant replay ran to its end with the stick hard over, and is where the flight ended.
    EXPECT_TRUE(ReplayShowing());
    EXPECT_TRUE(AircraftIsAsAtTheVerdict());
    EXPECT_EQ(0u, FirstDeparture(*flight, false));
}

TEST_F(Pilot, EachPressOfRStartsOneFlightAndTheOneItEndsIsKept)
{
    EXPECT_EQ(0, Fly([this](int f) {
        if (f < WARM_UP_FRAMES)
            Hold({});
        else if (f < WARM_UP_FRAMES + 3)
            Hold({'L'});
        else if (f < WARM_UP_FRAMES + 30)
            Hold({'3'});
        else if (f < WARM_UP_FRAMES + 36)
            Hold({'R'}); // six frames of R: six re-launches, one new flight
        else if (f < WARM_UP_FRAMES + 50)
            Hold({});
        else
            Quit();
    }));
    const FlightRecording* flight = LastFlight();
    ASSERT_NE(nullptr, flight);
    EXPECT_EQ(FLIGHT_QUIT, flight->verdict);
    // The last R frame starts it: it holds R once, then the frames after.
    ASSERT_FALSE(flight->frames.empty());
    const FrameInput& first = flight->frames.front().input;
    EXPECT_TRUE((first.keysDown['R' / 64] >> ('R' % 64)) & 1);
    EXPECT_FALSE((flight->frames[1].input.keysDown['R' / 64] >> ('R' % 64)) & 1);
    EXPECT_EQ(0u, FirstDeparture(*flight, false));

    // Two files: the flight R ended, and the one the quit ended.
    std::vector<std::string> names = FlightNames();
    ASSERT_EQ(2u, names.size());
    std::string both = names[0] + " " + names[1];
    EXPECT_NE(std::string::npos, both.find("_re-launched.zflight")) << both;
    EXPECT_NE(std::string::npos, both.find("_quit.zflight")) << both;
}


// A flight R ends ends where its last frame left the model, not at the launch
// point the R frame put it back to: its file flies again to what it says.
TEST_F(Pilot, AFlightEndedByRChecksAgainstItsOwnFile)
{
    EXPECT_EQ(0, Fly([this](int f) {
        if (f < WARM_UP_FRAMES)
            Hold({});
        else if (f < WARM_UP_FRAMES + 2)
            Hold({'L'});
        else if (f < WARM_UP_FRAMES + 90)
            Hold({});
        else if (f < WARM_UP_FRAMES + 91)
            Hold({'R'});
        else if (f < WARM_UP_FRAMES + 180)
            Hold({});
        else
            Quit();
    }));
    std::vector<std::string> names = FlightNames();
    ASSERT_EQ(2u, names.size());
    folder.Write("Terrain.raw", std::string(HEIGHT_MAP_BYTES, '\0'));
    for (const std::string& name : names) {
        std::string path = FlightFolder() + "/" + name;
        ResetProgramState();
        testing::internal::CaptureStdout();
        int code = CheckFlightFile(path.c_str());
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(0, code) << name << "\n" << out;
    }
}

// A flight at a site's places, ended by R, which puts the model back at the
// site's launch point: both flights fly again there after the site's
// Site.txt has been edited, for a recording keeps the places it was flown at.
TEST_F(Pilot, AFlightAtASitesPlacesFliesAgainThereWhateverItsSiteFileSaysNow)
{
    folder.Write("Site.txt", "name hill\nfree-flight-offset 40 20 10\nrace-offset 0 0\n");
    EXPECT_EQ(0, Fly([this](int f) {
        if (f < WARM_UP_FRAMES)
            Hold({});
        else if (f < WARM_UP_FRAMES + 2)
            Hold({'L'});
        else if (f < WARM_UP_FRAMES + 90)
            Hold({});
        else if (f < WARM_UP_FRAMES + 91)
            Hold({'R'});
        else if (f < WARM_UP_FRAMES + 180)
            Hold({});
        else
            Quit();
    }));
    std::vector<std::string> names = FlightNames();
    ASSERT_EQ(2u, names.size());
    for (const std::string& name : names) {
        FlightRecording flight;
        std::string problem;
        ASSERT_TRUE(LoadFlightRecording((FlightFolder() + "/" + name).c_str(), &flight, &problem)) << problem;
        EXPECT_EQ("hill", flight.site);
        if (flight.verdict != FLIGHT_RELAUNCHED)
            continue;
        float start[3];
        memcpy(start, flight.startState.data(), sizeof start); // the aircraft's position, its first words
        EXPECT_EQ(340.0f, start[0]) << "the start point 40 ft east";
        EXPECT_EQ(56.0f, start[1]);
        EXPECT_EQ(251.0f, start[2]);
    }

    folder.Write("Site.txt", "name hill\nfree-flight-offset -40 0 30\nrace-offset 0 0\n");
    folder.Write("Terrain.raw", std::string(HEIGHT_MAP_BYTES, '\0'));
    for (const std::string& name : names) {
        std::string path = FlightFolder() + "/" + name;
        ResetProgramState();
        ReadSiteLayout(); // as a program started in the edited folder has it
        ASSERT_EQ(-40, g_siteLayout.freeFlightX);
        testing::internal::CaptureStdout();
        int code = CheckFlightFile(path.c_str());
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(0, code) << name << "\n" << out;
    }
}

// Where in the recording the aircraft is now: the frame after which it was so.
int RecordedIndex(const FlightRecording& flight)
{
    uint32_t check = AircraftCheck();
    for (size_t i = 0; i < flight.frames.size(); ++i)
        if (flight.frames[i].stateCheck == check)
            return (int)i;
    return -1;
}

// The instant replay's keys, one after the other, with what the screen and
// the aircraft show after each.
TEST_F(Pilot, InstantReplayKeysWatchPauseChangeSpeedAndEnd)
{
    struct Seen {
        int index;          // where in the recording the aircraft is
        int view;
        std::string banner; // the replay's line, "" when none is drawn
        bool showing;
        bool asAtVerdict;
        bool over;
        std::vector<uint8_t> aircraft;
    };
    std::map<int, Seen> seen; // by frames after the verdict
    FlightRecording recorded; // the flight as it ended
    EXPECT_EQ(0, Fly([&, this](int f) {
        if (f == 1)
            InstallRecordingFont();
        if (verdictFrame < 0) {
            if (f < WARM_UP_FRAMES)
                Hold({'1'});
            else if (f < WARM_UP_FRAMES + 3)
                Hold({'L'});
            else
                Hold({VKEY_UP, '2'});
            return;
        }
        int after = f - verdictFrame;
        if (recorded.frames.empty() && LastFlight())
            recorded = *LastFlight();
        std::vector<DrawnText> texts = CaptureDrawnText([] { DrawReplayBanner(); });
        const uint8_t* bytes = (const uint8_t*)&g_aircraft;
        seen[after] = {RecordedIndex(recorded), g_viewMode, texts.empty() ? "" : texts[0].text, ReplayShowing(),
                       AircraftIsAsAtTheVerdict(), g_flightOver, std::vector<uint8_t>(bytes, bytes + sizeof g_aircraft)};
        const struct {
            int from, to; // frames after the verdict
            std::initializer_list<int> keys;
        } presses[] = {
            {2, 4, {'W'}},          {10, 12, {VKEY_F2}},    {20, 21, {'P'}},        {31, 32, {'P'}},
            {35, 36, {VKEY_DOWN}},  {37, 38, {VKEY_DOWN}},  {39, 40, {VKEY_DOWN}},  {81, 82, {VKEY_UP}},
            {83, 84, {VKEY_UP}},    {85, 86, {VKEY_UP}},    {87, 88, {VKEY_UP}},    {150, 152, {'L'}},
            {160, 162, {'W'}},      {170, 172, {'R'}},
        };
        Hold({});
        for (const auto& press : presses)
            if (after >= press.from && after < press.to)
                Hold(press.keys);
        if (after > 175)
            Quit();
    }));
    ASSERT_GT(verdictFrame, 0);
    ASSERT_GT(recorded.frames.size(), 80u);

    // W: from the launch, in the view chosen, and "REPLAY" with its speed.
    // (Keys held from one frame act in the next.)
    EXPECT_FALSE(seen[2].showing);
    EXPECT_TRUE(seen[3].showing);
    EXPECT_EQ(0, seen[3].index);
    EXPECT_EQ("REPLAY - normal speed", seen[5].banner);
    EXPECT_EQ(1, seen[9].view);
    EXPECT_EQ(2, seen[12].view); // F2 during the replay
    // P holds it, and P again goes on from there.
    EXPECT_EQ("REPLAY - normal speed - paused", seen[25].banner);
    EXPECT_EQ(seen[21].index, seen[30].index);
    EXPECT_EQ(seen[21].index + 1, seen[32].index);
    // Down, Down, Down: half, quarter, and no slower; Up four times: back to double.
    EXPECT_EQ("REPLAY - half speed", seen[36].banner);
    EXPECT_EQ("REPLAY - quarter speed", seen[38].banner);
    EXPECT_EQ("REPLAY - quarter speed", seen[80].banner);
    EXPECT_EQ(10, seen[80].index - seen[40].index); // 40 frames shown, 10 flown
    EXPECT_EQ("REPLAY - double speed", seen[88].banner);
    EXPECT_EQ(20, seen[98].index - seen[88].index); // 10 frames shown, 20 flown
    // The end: the flight's own verdict, the aircraft as the flight left it.
    const Seen& end = seen[149];
    EXPECT_TRUE(end.showing);
    EXPECT_TRUE(end.over);
    EXPECT_TRUE(end.asAtVerdict);
    EXPECT_EQ("REPLAY - the end: W to watch again, R to fly", end.banner);
    // L ends it, and does what L does after a verdict: nothing. The aircraft
    // is as the live frames before W left it.
    EXPECT_FALSE(seen[151].showing);
    EXPECT_EQ("", seen[151].banner);
    EXPECT_TRUE(seen[155].over);
    EXPECT_TRUE(seen[155].aircraft == seen[2].aircraft);
    // W again from the launch; R ends it and re-launches.
    EXPECT_TRUE(seen[162].showing);
    EXPECT_LT(seen[162].index, 3);
    EXPECT_FALSE(seen[172].showing);
    EXPECT_FALSE(seen[174].over);
    EXPECT_TRUE(g_flying);
}

// The trainer a replay flies is the recording's, not the pilot's choice: the
// preferences file keeps the pilot's, even when Escape ends the program while
// the replay has the trainer on.
TEST_F(Pilot, AReplayNeverChangesThePreferencesFile)
{
    std::string config = folder.path + "/config";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    bool replayedTrainerOn = false;
    EXPECT_EQ(0, Fly([&, this](int f) {
        if (verdictFrame < 0) {
            // T on after the launch and off again: the recording holds both presses.
            const int launch = WARM_UP_FRAMES, on = launch + 5, off = launch + 10;
            if (f >= launch && f < launch + 3)
                Hold({'L'});
            else if ((f >= on && f < on + 2) || (f >= off && f < off + 2))
                Hold({'T'});
            else if (f >= off + 2)
                Hold({VKEY_UP, VKEY_RIGHT});
            else
                Hold({});
            return;
        }
        int after = f - verdictFrame;
        Hold(after >= 2 && after < 4 ? std::initializer_list<int>{'W'} : std::initializer_list<int>{});
        if (ReplayShowing() && g_aids.trainer) {
            replayedTrainerOn = true;
            Quit();
        } else if (after > LONGEST_FLIGHT) {
            Quit();
        }
    }));
    ASSERT_GT(verdictFrame, 0);
    ASSERT_TRUE(replayedTrainerOn) << "the replay never flew the trainer on";
    std::ifstream in(config + "/zephyr/zephyr.conf");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\ntrainer = off\n"), std::string::npos) << text.str();
}

// --replay FILE --check: 0 for the flight as recorded, 1 with the first frame
// that differs for one whose inputs were changed, 2 for a file it cannot fly.
TEST_F(Pilot, CheckFliesAFileAgainAndSaysWhetherItMatches)
{
    EXPECT_EQ(0, Fly([this](int f) {
        DiveAfterLaunch(f);
        if (verdictFrame > 0)
            Quit();
    }));
    ASSERT_NE(nullptr, LastFlight());
    FlightRecording flight = *LastFlight();
    folder.Write("Terrain.raw", std::string(HEIGHT_MAP_BYTES, '\0')); // the flat ground it flew over
    auto write = [this](const char* name, const FlightRecording& recording) {
        std::vector<uint8_t> bytes = EncodeFlightRecording(recording);
        folder.Write(name, std::string(bytes.begin(), bytes.end()));
        return folder.path + "/" + name;
    };
    auto check = [](const std::string& path, std::string* out, std::string* err) {
        ResetProgramState();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int code = CheckFlightFile(path.c_str());
        *out = testing::internal::GetCapturedStdout();
        *err = testing::internal::GetCapturedStderr();
        return code;
    };
    std::string out, err;
    EXPECT_EQ(0, check(write("as-flown.zflight", flight), &out, &err)) << out << err;
    EXPECT_EQ(0u, out.find("verdict  " + flight.verdict + "\nposition ")) << out;
    EXPECT_NE(std::string::npos, out.find("matches the recording")) << out;
    EXPECT_EQ("", err);

    FlightRecording steered = flight;
    size_t changed = steered.frames.size() / 2;
    steered.frames[changed].input.keysDown['1' / 64] |= 1ull << ('1' % 64); // the engine off for a frame
    EXPECT_EQ(1, check(write("steered.zflight", steered), &out, &err)) << out;
    EXPECT_NE(std::string::npos, out.find("differs from the recording from frame " + std::to_string(changed + 1) + " of"))
        << out;

    FlightRecording older = flight;
    older.programVersion = "0.9.0";
    EXPECT_EQ(0, check(write("older.zflight", older), &out, &err)) << out;
    EXPECT_NE(std::string::npos, err.find("was recorded by Zephyr 0.9.0; this is Zephyr " ZEPHYR_VERSION)) << err;

    // Over other ground, at another site or not, it is refused, naming its site.
    FlightRecording otherGround = flight;
    otherGround.terrainCheck ^= 1;
    otherGround.site = "slope";
    EXPECT_EQ(2, check(write("other-ground.zflight", otherGround), &out, &err));
    EXPECT_NE(std::string::npos,
              err.find("other-ground.zflight was flown at the slope, over other ground than this folder's (the field): "
                       "zephyr --site slope --replay FILE flies it there\n"))
        << err;
    EXPECT_EQ("", out);
    EXPECT_FALSE(LoadFlightToShow(write("other-ground.zflight", otherGround).c_str()));
    EXPECT_EQ(nullptr, FlightToShow());
    folder.Write("Site.txt", "name woods\nabout the woods\n");
    FlightRecording atWoods = flight;
    atWoods.site = "woods";
    EXPECT_EQ(0, check(write("at-woods.zflight", atWoods), &out, &err)) << out << err;
    EXPECT_TRUE(LoadFlightToShow(write("at-woods.zflight", atWoods).c_str()));
    EXPECT_EQ("woods", WorkingSiteName());
    ForgetReplays();

    FlightRecording otherState = flight;
    otherState.startState.pop_back();
    EXPECT_EQ(2, check(write("other-state.zflight", otherState), &out, &err));
    EXPECT_NE(std::string::npos, err.find("recorded by another version")) << err;

    std::vector<uint8_t> bytes = EncodeFlightRecording(flight);
    folder.Write("cut.zflight", std::string(bytes.begin(), bytes.begin() + bytes.size() / 2));
    EXPECT_EQ(2, check(folder.path + "/cut.zflight", &out, &err));
    EXPECT_NE(std::string::npos, err.find("cut.zflight: frame count")) << err;
    EXPECT_EQ("", out);
}

} // namespace

namespace {

// A live throttle stick must not open the throttle of a replayed flight, nor
// a joystick pulled out pause it.
TEST(InputTape, AReplayHearsNothingOfTheLiveJoystick)
{
    ResetProgramState();
    FrameInput played = {};
    StartFrameInput(&played, nullptr);
    InjectMessage({nullptr, MSG_JOY1ZMOVE, 0, 40000});
    InjectMessage({nullptr, MSG_JOY1LOST, 0, 0});
    InjectMessage({nullptr, MSG_JOY1MOVE, 0, 0});
    InjectMessage({nullptr, MSG_PAINT, 0, 0});
    WindowMessage message;
    ASSERT_TRUE(TakeMessage(&message));
    EXPECT_EQ(message.id, (uint32_t)MSG_PAINT);
    EXPECT_FALSE(TakeMessage(&message));
    EndFrameInput();
}

TEST(InputTape, ALiveFrameHearsTheThrottleStickAndALostJoystick)
{
    ResetProgramState();
    StartFrameInput(nullptr, nullptr);
    InjectMessage({nullptr, MSG_JOY1ZMOVE, 0, 40000});
    InjectMessage({nullptr, MSG_JOY1LOST, 0, 0});
    WindowMessage message;
    ASSERT_TRUE(TakeMessage(&message));
    EXPECT_EQ(message.id, (uint32_t)MSG_JOY1ZMOVE);
    ASSERT_TRUE(TakeMessage(&message));
    EXPECT_EQ(message.id, (uint32_t)MSG_JOY1LOST);
    EndFrameInput();
}

} // namespace
