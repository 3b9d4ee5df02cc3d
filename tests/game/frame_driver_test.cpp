// The frame driver's phases as the pilot meets them.
#include "app/shell.h"
#include "game_fixture.h"
#include "weather/weather.h"

namespace {

using FrameDriver = GameFrames;

TEST_F(FrameDriver, WaitsAtTheLaunchPointWithThePrompt)
{
    Frame();
    EXPECT_TRUE(ShowsAt("Press L to launch or continue", 300, 90));
    EXPECT_EQ(g_aircraft.position.x, 300.0f);
    EXPECT_EQ(g_aircraft.rotatedPoints[0].x, 1.3f); // drawn in its start attitude
    Frame({'L'});
    EXPECT_FALSE(Shows("Press L to launch or continue"));
    EXPECT_GT(g_aircraft.position.x, 300.0f);
}

TEST_F(FrameDriver, ALaunchInTheFirstSecondMovesNothing)
{
    g_frameTime = 0;
    for (int frame = 0; frame < 30; frame++)
        Frame({'L'});
    EXPECT_TRUE(g_flying);
    EXPECT_EQ(g_aircraft.position.x, 300.0f);
    EXPECT_EQ(g_aircraft.position.y, 36.0f);
    EXPECT_EQ(g_aircraft.bodyPoints[0].x, 1.3f);
}

TEST_F(FrameDriver, PauseFreezesTheAircraftAndShowsThePrompt)
{
    Frame({'L'});
    for (int frame = 0; frame < 10; frame++)
        Frame();
    Frame({'P'});
    Vector3 position = g_aircraft.position;
    Vector3 nose = g_aircraft.rotatedPoints[0];
    for (int frame = 0; frame < 5; frame++)
        Frame();
    EXPECT_TRUE(Shows("Press L to launch or continue"));
    EXPECT_EQ(g_aircraft.position.x, position.x);
    EXPECT_EQ(g_aircraft.position.y, position.y);
    EXPECT_EQ(g_aircraft.rotatedPoints[0].y, nose.y);
    Frame({'L'}); // continues from where it stopped
    EXPECT_NE(g_aircraft.position.x, position.x);
}

TEST_F(FrameDriver, AfterGroundContactTheLaunchKeyDoesNotResume)
{
    g_aircraft.position = Vector3(300, -1, 241);
    g_aircraft.velocity = Vector3(5, -1, 0);
    g_aircraft.thrust = 0;
    Frame({'L'});
    EXPECT_FALSE(g_flying);
    EXPECT_TRUE(g_flightOver);
    Vector3 position = g_aircraft.position;
    Frame({'L'});
    EXPECT_FALSE(g_flying);
    EXPECT_FALSE(g_raceClockRunning);
    EXPECT_EQ(g_aircraft.position.x, position.x);
    EXPECT_TRUE(ShowsAt("Press R to re-launch", 320, 70));
    EXPECT_FALSE(Shows("Press L to launch or continue"));
}

TEST_F(FrameDriver, KeyboardInputsLastOneFrameJoystickInputsStay)
{
    Frame({VKEY_DOWN});
    EXPECT_EQ(g_aircraft.elevatorInput, 0.0f); // cleared at the end of its frame

    // The J frame still reads the arrows and skips the clearing.
    Frame({VKEY_DOWN, 'J'});
    EXPECT_EQ(g_aircraft.elevatorInput, 22 * g_aircraft.elevatorRate);
    Frame({VKEY_UP});
    EXPECT_EQ(g_aircraft.elevatorInput, 22 * g_aircraft.elevatorRate);
    MainWindowProc(nullptr, MSG_JOY1MOVE, 0, (intptr_t)(32768u << 16 | 0));
    Frame();
    EXPECT_EQ(g_aircraft.aileronInput, -63 * 0.55f * g_aircraft.aileronRate);
    EXPECT_EQ(g_aircraft.elevatorInput, 0.75f * g_aircraft.elevatorRate);

    // The K frame does not read the arrows, and clears at its end.
    Frame({VKEY_UP, 'K'});
    EXPECT_EQ(g_aircraft.elevatorInput, 0.0f);
    EXPECT_EQ(g_aircraft.aileronInput, 0.0f);
}

TEST_F(FrameDriver, NoseViewLooksAlongTheHeading)
{
    Frame(); // the axes come from the previous frame's chain
    Frame({VKEY_F3});
    GLfloat modelview[16];
    // The frame leaves the view in the modelview matrix: its third row is
    // the backwards viewing direction.
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    EXPECT_NEAR(-modelview[2], 1.0f, 1e-5);  // looking along +x
    EXPECT_NEAR(modelview[5], 1.0f, 1e-5);   // up is +y
}

TEST_F(FrameDriver, RaceStartsFromItsOwnLaunchState)
{
    StartRace();
    Frame();
    EXPECT_TRUE(ShowsAt("Time (sec):", 50, 480));
    EXPECT_TRUE(ShowsAt("0.", 160, 480));
    EXPECT_TRUE(ShowsAt("Laps:", 260, 480));
    EXPECT_TRUE(ShowsAt("0.", 350, 480));
    EXPECT_FALSE(g_flightOver); // the launch point is outside both hit boxes
    EXPECT_EQ(g_aircraft.rotatedPoints[0].x, -1.3f);
}

TEST_F(FrameDriver, ReadoutsShowWhileHeld)
{
    Frame({'H'});
    EXPECT_TRUE(ShowsAt("Airspeed (mph):", 50, 500));
    EXPECT_TRUE(ShowsAt("Altitude (ft):", 260, 500));
    EXPECT_TRUE(ShowsAt("36.", 350, 500));
    EXPECT_TRUE(ShowsAt("VSI (ft/min):", 440, 500));
    EXPECT_TRUE(ShowsAt("0.", 530, 500));
    EXPECT_TRUE(ShowsAt("Trim:", 600, 500));
    EXPECT_TRUE(ShowsAt("4.1", 670, 500));
    // 20 ft/s is 13.636 mph.
    EXPECT_TRUE(ShowsAt("13.636", 160, 500));
    Frame({'N'});
    EXPECT_FALSE(Shows("Trim:"));
}

// The weather's line sits under the readouts while any weather is chosen.
TEST_F(FrameDriver, TheReadoutsNameTheWeatherWhileThereIsAny)
{
    Frame({'H'});
    EXPECT_FALSE(Shows("Wind"));
    g_weather.windSpeed = 10;
    g_weather.windFrom = 270;
    Frame();
    EXPECT_TRUE(ShowsAt("Wind 10 mph from W", 440, 520));
    Frame({'N'});
    EXPECT_FALSE(Shows("Wind 10 mph from W"));
}

// A pad's throttle stick springs back to the middle, so the screen says
// where the throttle is while the model waits, and how the stick moves it.
TEST_F(FrameDriver, WhileTheModelWaitsThePadsThrottleAndItsStickAreShown)
{
    const char* const LEFT_NOTE = "Left stick up or down moves the throttle; let go, it stays where it is";
    g_aircraft.thrust = 0;
    Frame({'J'});
    EXPECT_FALSE(Shows(LEFT_NOTE)) << "no pad yet";
    MainWindowProc(nullptr, MSG_PADTHROTTLE, 0, 65535);
    for (int frame = 0; frame < 60; frame++) // a second of the two a full sweep takes
        Frame();
    EXPECT_TRUE(Shows("Throttle 50 %"));
    EXPECT_TRUE(Shows(LEFT_NOTE));
    EXPECT_TRUE(Shows("Press L to launch or continue"));
    MainWindowProc(nullptr, MSG_PADTHROTTLE, 0, PAD_THROTTLE_LET_GO | PAD_THROTTLE_ON_RIGHT);
    Frame();
    EXPECT_TRUE(Shows("Throttle 50 %"));
    EXPECT_TRUE(Shows("Right stick up or down moves the throttle; let go, it stays where it is"));
    Frame({'L'});
    EXPECT_FALSE(Shows("Throttle 50 %")) << "in flight the motor is heard instead";
    Frame({'P'});
    EXPECT_TRUE(Shows("Throttle 50 %")) << "and shown again while paused";
    Frame({'K'});
    EXPECT_FALSE(Shows("Throttle 50 %")) << "the keyboard steers: the pad's stick is not the throttle";
}

} // namespace
