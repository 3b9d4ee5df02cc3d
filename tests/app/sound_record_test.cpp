// The record each frame hands to the sound output, read back from the
// scripted platform after whole frames: what it says of the motor, the air
// and the listener, and which events it counts, and when.
#include <cmath>
#include <cstdlib>

#include "app/shell.h"
#include "game/game_fixture.h"
#include "handed_sound.h"
#include "sound/sound.h"

namespace {

struct SoundFeedFrames : GameFrames {
    TemporaryWorkingFolder configHome; // M writes the preferences file: here, not in the tester's home
    void SetUp() override
    {
        GameFrames::SetUp();
        setenv("XDG_CONFIG_HOME", configHome.path.c_str(), 1);
    }
    SoundParameters Last() const { return HandedSoundParameters().back(); }
    // Lands the aircraft on flat ground as the ground-contact rows see it.
    void Touchdown(float speed, float thrust)
    {
        g_aircraft.position = Vector3(300, -0.5f, 241);
        g_aircraft.velocity = Vector3(speed, -2, 0);
        g_aircraft.speed = speed;
        g_aircraft.pitchAngle = 0;
        g_aircraft.bankAngle = 0;
        g_aircraft.thrust = thrust;
        g_flying = true;
    }
};

TEST_F(SoundFeedFrames, OneRecordAFrameThatFollowsTheThrottleWhateverSetsIt)
{
    const struct {
        int key;
        float throttle;
    } keys[] = {{'5', 1}, {'3', 0.6f}, {'2', 0.4f}, {'4', 0.8f}, {'1', 0}};
    Frame({'L'});
    for (const auto& key : keys) {
        Frame({key.key});
        EXPECT_NEAR(Last().throttle, key.throttle, 1e-6) << (char)key.key;
        EXPECT_EQ(Last().airspeed, g_aircraft.speed);
        EXPECT_TRUE(Last().flying);
        EXPECT_TRUE(Last().on);
    }
    EXPECT_EQ(HandedSoundParameters().size(), 6u);
    // A throttle stick writes the thrust as the keys do.
    g_aircraft.thrust = 0.25f * g_fullThrust;
    Frame();
    EXPECT_NEAR(Last().throttle, 0.25f, 1e-6);
}

TEST_F(SoundFeedFrames, PauseAndTheEndOfAFlightSilenceTheMotorAndRelaunchBringsItBack)
{
    Frame();
    EXPECT_FALSE(Last().flying) << "waiting for the launch";
    Frame({'L'});
    EXPECT_TRUE(Last().flying);
    Frame({'P'});
    EXPECT_FALSE(Last().flying);
    Frame({'L'});
    EXPECT_TRUE(Last().flying);
    Touchdown(40, 0);
    Frame();
    EXPECT_FALSE(Last().flying) << "the flight is over";
    Frame({'R'});
    EXPECT_TRUE(Last().flying);
}

// The distance and the closing speed are from the eye of the view; the
// nose's eye rides with the model, so nothing nears it.
TEST_F(SoundFeedFrames, TheDistanceAndClosingSpeedAreFromTheEyeOfTheView)
{
    const Vector3 start(300, 36, 241), velocity(40, -3, 5);
    const struct {
        int key;
        int race;
        Vector3 eye;
    } views[] = {
        {VKEY_F1, 0, Vector3(280, 35, 225)},
        {VKEY_F2, 0, Vector3(350, 12, 225)},
        {VKEY_F2, 1, Vector3(435, 12, 225)},
        {VKEY_F3, 0, start},
    };
    for (const auto& view : views) {
        g_raceMode = view.race;
        PlaceAtStartPoint(g_aircraft);
        g_aircraft.velocity = velocity;
        Frame({view.key});
        Vector3 toEye = view.eye - start;
        bool nose = view.key == VKEY_F3;
        EXPECT_NEAR(Last().distance, nose ? 2 : Length(toEye), 1e-3) << view.key << " race " << view.race;
        EXPECT_NEAR(Last().closingSpeed, nose ? 0 : Dot(velocity, toEye) / Length(toEye), 1e-3)
            << view.key << " race " << view.race;
        EXPECT_EQ(Last().view, g_viewMode);
    }
}

// The frame in which a verdict first shows counts it, once, however long it stays.
TEST_F(SoundFeedFrames, EveryVerdictCountsOnceInTheFrameItAppears)
{
    const struct {
        const char* verdict;
        float speed;
        bool race;
        float x, z;
        uint32_t touchdowns, crashes;
    } cases[] = {
        {"Nice landing!", 15, false, 300, 241, 1, 0},
        {"CRASH! -- Airspeed too high", 40, false, 300, 241, 0, 1},
        {"CRASH! -- Hit a pylon", 15, true, 600.5f, 350.5f, 0, 1}, // over a nice landing, drawn last
    };
    for (const auto& c : cases) {
        SetUp();
        if (c.race)
            StartRace();
        Frame({'L'});
        Touchdown(c.speed, 0);
        g_aircraft.position.x = c.x;
        g_aircraft.position.z = c.z;
        SoundParameters before = Last();
        Frame();
        ASSERT_TRUE(Shows(c.verdict)) << c.verdict;
        EXPECT_EQ(Last().touchdowns - before.touchdowns, c.touchdowns) << c.verdict;
        EXPECT_EQ(Last().crashes - before.crashes, c.crashes) << c.verdict;
        for (int frame = 0; frame < 10; frame++)
            Frame();
        EXPECT_EQ(Last().touchdowns - before.touchdowns, c.touchdowns) << c.verdict << " counted again";
        EXPECT_EQ(Last().crashes - before.crashes, c.crashes) << c.verdict << " counted again";
        TearDown();
    }
}

// The throttle still turns a landing into a propeller strike and back.
TEST_F(SoundFeedFrames, AVerdictThatChangesCountsAgain)
{
    Frame({'L'});
    Touchdown(15, 0);
    Frame();
    ASSERT_TRUE(Shows("Nice landing!"));
    Frame({'5'});
    ASSERT_TRUE(Shows("CRASH! -- Prop strike"));
    Frame({'1'});
    EXPECT_EQ(Last().touchdowns, 2u);
    EXPECT_EQ(Last().crashes, 1u);
    Frame({'R'});
    Frame({'L'});
    Touchdown(40, 0);
    Frame();
    EXPECT_EQ(Last().crashes, 2u) << "a new flight's crash";
}

TEST_F(SoundFeedFrames, LapsCountAndTheTenthCompletesTheRace)
{
    StartRace();
    Frame({'L'});
    g_aircraft.position = Vector3(415, 30, 300); // in the gate band
    for (int lap = 1; lap <= 11; lap++) {
        g_pylons[0].rounded = g_pylons[1].rounded = true;
        Frame();
        ASSERT_EQ(g_laps, (float)lap);
        uint32_t completions = lap >= 10 ? 1 : 0;
        EXPECT_EQ(Last().raceCompletions, completions) << "lap " << lap;
        EXPECT_EQ(Last().laps, (uint32_t)lap - completions) << "lap " << lap;
    }
    Frame({'R'}); // the laps go back to 0
    Frame();
    EXPECT_EQ(Last().laps, 10u);
    EXPECT_EQ(Last().raceCompletions, 1u);
}

// M acts on the key's press, not on the keyboard's repeats while it is held.
TEST_F(SoundFeedFrames, MSwitchesTheSoundOffAndOn)
{
    Frame({'L'});
    EXPECT_TRUE(Last().on);
    MainWindowProc(nullptr, MSG_KEYDOWN, 'M', 0);
    MainWindowProc(nullptr, MSG_KEYDOWN, 'M', KEY_WAS_DOWN);
    Frame({'M'}); // polled as held, it changes nothing
    EXPECT_FALSE(Last().on);
    EXPECT_TRUE(Last().flying) << "the flight goes on";
    MainWindowProc(nullptr, MSG_KEYDOWN, 'M', 0);
    Frame();
    EXPECT_TRUE(Last().on);
}

// Whichever records the audio thread happens to read, a verdict that came and
// went while the sound was off is never heard: it is not counted.
TEST_F(SoundFeedFrames, NothingIsCountedWhileTheSoundIsOff)
{
    Frame({'L'});
    MainWindowProc(nullptr, MSG_KEYDOWN, 'M', 0);
    Frame();
    ASSERT_FALSE(Last().on);
    Touchdown(40, 0);
    Frame();
    ASSERT_TRUE(Shows("CRASH! -- Airspeed too high"));
    Frame();
    MainWindowProc(nullptr, MSG_KEYDOWN, 'M', 0);
    Frame();
    ASSERT_TRUE(Last().on);
    EXPECT_EQ(Last().crashes, 0u);
    Frame({'R'});
    Frame({'L'});
    Touchdown(40, 0);
    Frame();
    EXPECT_EQ(Last().crashes, 1u) << "the next crash, heard";
}

} // namespace
