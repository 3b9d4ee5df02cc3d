// The debrief line under a verdict: the figures the judge looked at, each
// against its limit, and shown only with the readouts.
#include "game_fixture.h"
#include "weather/weather.h"

namespace {


struct Debrief : GameFrames {
    // On flat ground, below it: a touchdown the judge can look at.
    void Touchdown(float speed, float descent, float bankDegrees, float pitchDegrees, float thrust)
    {
        g_aircraft.position = Vector3(300, -0.5f, 241);
        g_aircraft.speed = speed;
        g_aircraft.velocity = Vector3(speed, -descent, 0);
        g_aircraft.bankAngle = bankDegrees * RADIANS_PER_DEGREE;
        g_aircraft.pitchAngle = pitchDegrees * RADIANS_PER_DEGREE;
        g_aircraft.thrust = thrust;
    }
};

TEST_F(Debrief, GivesEachFigureAgainstItsLimit)
{
    const struct {
        const char* name;
        float speed, descent, bank, pitch, thrust, altitude;
        const char* line;
    } cases[] = {
        {"the example", 27.72f, 5.867f, 3, 5, 0, -0.5f,
         "18.9 mph (max 18), 352 ft/min (max 498), bank 3 deg, nose 5 deg up, engine off"},
        {"a nice landing", 20, 2, -1, 0.2f, 0, -0.5f,
         "13.6 mph (max 18), 120 ft/min (max 498), bank 1 deg, nose level, engine off"},
        {"a wingtip", 20, 2, -23, 0, 0, -0.5f,
         "13.6 mph (max 18), 120 ft/min (max 498), bank 23 deg (max 15), nose level, engine off"},
        {"nose too low", 20, 2, 0, -31, 0, -0.5f,
         "13.6 mph (max 18), 120 ft/min (max 498), bank 0 deg, nose 31 deg down (max 15), engine off"},
        {"nose too high", 20, 2, 0, 24, 0, -0.5f,
         "13.6 mph (max 18), 120 ft/min (max 498), bank 0 deg, nose 24 deg up (max 20), engine off"},
        {"prop strike", 20, 2, 0, 0, 0.3f, -0.5f,
         "13.6 mph (max 18), 120 ft/min (max 498), bank 0 deg, nose level, engine on"},
        {"into a hill while climbing", 30, -3, 0, 10, 0.6f, 14.2f,
         "ground at 14 ft (max 12), 20.5 mph (max 18), climbing 180 ft/min, bank 0 deg, nose 10 deg up, engine on"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Touchdown(c.speed, c.descent, c.bank, c.pitch, c.thrust);
        g_aircraft.position.y = c.altitude;
        if (c.altitude > 0)
            g_heightMap[241 * HEIGHT_MAP_SIDE + 300] = 15;
        EXPECT_EQ(c.line, DebriefLine(g_aircraft));
        g_heightMap[241 * HEIGHT_MAP_SIDE + 300] = 0;
    }
}

// With weather chosen the line also gives the speed over the ground: into
// the wind, slower than through the air by the wind.
TEST_F(Debrief, InTheWindAlsoGivesTheSpeedOverTheGround)
{
    const float wind = 10 * 5280.0f / 3600; // ft/s
    Touchdown(20, 2, 0, 0, 0);
    g_aircraft.velocity = Vector3(20 - wind, -2, 0);
    g_weather.windSpeed = 10;
    g_weather.windFrom = 90;
    EXPECT_EQ("13.6 mph (max 18), 3.6 mph over the ground, 120 ft/min (max 498), bank 0 deg, nose level, engine off",
              DebriefLine(g_aircraft));
    g_weather = Weather(); // calm: the line as it always was
    EXPECT_EQ("13.6 mph (max 18), 120 ft/min (max 498), bank 0 deg, nose level, engine off", DebriefLine(g_aircraft));
}

TEST_F(Debrief, APylonHitSaysWhereAndHowFast)
{
    StartRace();
    g_aircraft.position = Vector3(601, 14.4f, 351);
    g_aircraft.speed = 36.67f;
    g_aircraft.bankAngle = -40 * RADIANS_PER_DEGREE;
    EXPECT_EQ("pylon hit at 14 ft, 25.0 mph, bank 40 deg", DebriefLine(g_aircraft));
}

// Under the verdict after the crash, and gone with the readouts (N) and the re-launch (R).
TEST_F(Debrief, ShownUnderTheVerdictWithTheReadouts)
{
    Frame({'H', 'L', '1'});
    g_aircraft.position = Vector3(300, -0.5f, 241);
    g_aircraft.velocity = Vector3(40, -2, 0);
    g_aircraft.speed = 40;
    Frame();
    ASSERT_TRUE(Shows("CRASH! -- Airspeed too high"));
    const std::string line = DebriefLine(g_aircraft);
    EXPECT_EQ(0u, line.find("27.3 mph (max 18), 120 ft/min (max 498), bank 0 deg, ")) << line;
    EXPECT_TRUE(ShowsAt(line, 170, 118));
    Frame({'N'});
    EXPECT_TRUE(Shows("CRASH! -- Airspeed too high"));
    EXPECT_FALSE(Shows(line));
    Frame({'H'});
    EXPECT_TRUE(Shows(line));
    Frame({'R'});
    Frame();
    EXPECT_FALSE(Shows(line));
}

// The judge reads the speed the last frame's chain worked out; this frame's
// chain works it out again from the velocity, after the judgement. The line
// gives what the judge saw.
TEST_F(Debrief, TheTouchdownFrameShowsTheFiguresTheJudgeSaw)
{
    Frame({'H', 'L', '1'});
    Touchdown(20, 2, 0, 0, 0);
    g_aircraft.velocity.x = 30;
    const std::string judged = DebriefLine(g_aircraft);
    Frame();
    ASSERT_TRUE(Shows("Nice landing!"));
    EXPECT_TRUE(ShowsAt(judged, 170, 118)) << judged;
    EXPECT_NE(judged, DebriefLine(g_aircraft));
}

} // namespace
