// The debrief line under a verdict: the figures the judge looked at, each
// against its limit, shown under every verdict with the readouts or without,
// broken into rows where one would run off an 800-pixel window.
#include <algorithm>
#include <cstdlib>

#include "game_fixture.h"
#include "weather/weather.h"

namespace {

const int DEBRIEF_X = 170, DEBRIEF_Y = 118, SECOND_ROW_Y = 138;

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
    // The whole line, in one row under the verdict or in rows each under the
    // last, broken after a ", ".
    bool ShownAsRows(const std::string& line) const
    {
        std::string shown;
        for (int y = DEBRIEF_Y;; y += SECOND_ROW_Y - DEBRIEF_Y) {
            auto row = std::find_if(texts.begin(), texts.end(),
                                    [y](const DrawnText& text) { return text.x == DEBRIEF_X && text.y == y; });
            if (row == texts.end())
                return false;
            shown += (shown.empty() ? "" : " ") + row->text;
            if (shown == line)
                return true;
            if (shown.size() >= line.size() || row->text.back() != ',')
                return false;
        }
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
        // Beyond a limit by less than the rounding: the figure shows the digits it takes.
        {"a hair too fast", 26.41f, 2, 0, 0, 0, -0.5f,
         "18.01 mph (max 18), 120 ft/min (max 498), bank 0 deg, nose level, engine off"},
        {"just under the speed limit", 26.39f, 2, 0, 0, 0, -0.5f,
         "18.0 mph (max 18), 120 ft/min (max 498), bank 0 deg, nose level, engine off"},
        {"a hair too steep", 20, 8.301f, 0, 0, 0, -0.5f,
         "13.6 mph (max 18), 498.1 ft/min (max 498), bank 0 deg, nose level, engine off"},
        {"a wingtip by a fifth", 20, 2, 15.2f, 0, 0, -0.5f,
         "13.6 mph (max 18), 120 ft/min (max 498), bank 15.2 deg (max 15), nose level, engine off"},
        {"nose a little low", 20, 2, 0, -15.3f, 0, -0.5f,
         "13.6 mph (max 18), 120 ft/min (max 498), bank 0 deg, nose 15.3 deg down (max 15), engine off"},
        {"nose a little high", 20, 2, 0, 20.4f, 0, -0.5f,
         "13.6 mph (max 18), 120 ft/min (max 498), bank 0 deg, nose 20.4 deg up (max 20), engine off"},
        {"just off the field", 20, 2, 0, 0, 0, 12.3f,
         "ground at 12.3 ft (max 12), 13.6 mph (max 18), 120 ft/min (max 498), bank 0 deg, nose level, engine off"},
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

// A figure the judge found beyond its limit never reads as within it: for
// touchdowns from a millionth to a tenth beyond each limit, the shown figure
// is over the shown limit.
TEST_F(Debrief, AFigureBeyondItsLimitReadsBeyondIt)
{
    const struct {
        const char* name;
        float limit;                        // in the judge's units
        void (*set)(Aircraft&, float value); // the touchdown with that figure
        const char* before;                 // the text in front of the figure
        double shownLimit;
    } figures[] = {
        {"speed", 26.4f, [](Aircraft& a, float v) { a.speed = v; }, "", 18},
        {"descent", 8.3f, [](Aircraft& a, float v) { a.velocity.y = -v; }, "(max 18), ", 498},
        {"bank", 15, [](Aircraft& a, float v) { a.bankAngle = v * RADIANS_PER_DEGREE; }, "bank ", 15},
        {"nose up", 20, [](Aircraft& a, float v) { a.pitchAngle = v * RADIANS_PER_DEGREE; }, "nose ", 20},
        {"nose down", 15, [](Aircraft& a, float v) { a.pitchAngle = -v * RADIANS_PER_DEGREE; }, "nose ", 15},
        {"field", 12, [](Aircraft& a, float v) { a.position.y = v; }, "ground at ", 12},
    };
    g_heightMap[241 * HEIGHT_MAP_SIDE + 300] = 15;
    for (const auto& figure : figures) {
        int judgedBeyond = 0;
        for (float beyond = 1e-6f; beyond < 0.2f; beyond *= 1.7f) {
            Touchdown(20, 2, 0, 0, 0);
            figure.set(g_aircraft, figure.limit * (1 + beyond));
            const Verdict verdict = GroundContactVerdict(g_aircraft);
            ASSERT_NE(VERDICT_NONE, verdict);
            if (verdict == VERDICT_NICE_LANDING)
                continue; // the float came out on the limit itself
            const std::string line = DebriefLine(g_aircraft);
            SCOPED_TRACE(std::string(figure.name) + ": " + line);
            size_t at = line.find(figure.before);
            ASSERT_NE(std::string::npos, at);
            EXPECT_GT(std::strtod(line.c_str() + at + strlen(figure.before), nullptr), figure.shownLimit);
            judgedBeyond++;
        }
        EXPECT_GT(judgedBeyond, 15) << figure.name;
    }
}

// Under every verdict, whether the readouts are shown (H) or not (N), and gone
// with the re-launch (R).
TEST_F(Debrief, ShownUnderEveryVerdictWithOrWithoutTheReadouts)
{
    const struct {
        const char* verdict;
        float speed, descent, bank, pitch, thrust, altitude;
    } cases[] = {
        {"Nice landing!", 20, 2, 0, 0, 0, -0.5f},
        {"CRASH! -- Airspeed too high", 40, 2, 0, 0, 0, -0.5f},
        {"CRASH! -- Decent rate too great", 20, 9, 0, 0, 0, -0.5f},
        {"CRASH! -- Caught a wingtip", 20, 2, 30, 0, 0, -0.5f},
        {"CRASH! -- Nose too high", 20, 2, 0, 25, 0, -0.5f},
        {"CRASH! -- Nose too low", 20, 2, 0, -20, 0, -0.5f},
        {"CRASH! -- Prop strike", 20, 2, 0, 0, 0.3f, -0.5f},
        {"CRASH! -- Not in landing field", 20, 2, 0, 0, 0, 14.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verdict);
        Frame({'R'});
        Frame({'N', 'L', '1'});
        g_heightMap[241 * HEIGHT_MAP_SIDE + 300] = c.altitude > 0 ? 15 : 0;
        Touchdown(c.speed, c.descent, c.bank, c.pitch, c.thrust);
        g_aircraft.position.y = c.altitude;
        const std::string line = DebriefLine(g_aircraft);
        Frame();
        ASSERT_TRUE(Shows(c.verdict));
        EXPECT_TRUE(ShownAsRows(line));
        // From the next frame on, the model lies as the verdict's frame left it.
        const std::string lying = DebriefLine(g_aircraft);
        Frame({'H'});
        EXPECT_TRUE(ShownAsRows(lying));
        Frame({'N'});
        EXPECT_TRUE(ShownAsRows(lying));
        Frame({'R'});
        Frame();
        EXPECT_FALSE(ShownAsRows(lying));
        g_heightMap[241 * HEIGHT_MAP_SIDE + 300] = 0;
    }
}

TEST_F(Debrief, UnderAPylonHitToo)
{
    StartRace();
    Frame({'L', '1'});
    g_aircraft.position = Vector3(601, 14.4f, 351);
    const std::string line = DebriefLine(g_aircraft);
    Frame();
    ASSERT_TRUE(Shows("CRASH! -- Hit a pylon"));
    EXPECT_TRUE(ShowsAt(line, DEBRIEF_X, DEBRIEF_Y)) << line;
}

// One row where it fits, as it always was; where one would run off the right
// edge of an 800-pixel window, the attitude on a row of its own, and the
// descent's figures on two should they still not fit (in a wind, with the
// speed over the ground among them). Measured with the real font, from the
// ink drawn.
TEST_F(Debrief, FitsAnEightHundredPixelWindow)
{
    const struct {
        const char* name;
        float speed, descent, bank, pitch, thrust, altitude, wind;
        int rows;
    } cases[] = {
        {"a nice landing", 20, 2, -1, 0.2f, 0, -0.5f, 0, 1},
        {"nose down too fast", 40, 2, 0, -39, 0, -0.5f, 0, 2},
        {"everything wrong", 170, 99, 179, -89, 1, 14.2f, 0, 2},
        {"everything a hair wrong", 26.41f, 8.301f, 15.2f, 20.4f, 1, 12.3f, 0, 2},
        {"nose down too fast in a wind", 40, 2, 0, -39, 0, -0.5f, 10, 2},
        {"everything wrong in a wind", 170, 99, 179, -89, 1, 14.2f, 25, 3},
    };
    g_fontListBase = MakeTextFont("Arial", 16);
    ASSERT_NE(0u, g_fontListBase);
    g_flightOver = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_heightMap[241 * HEIGHT_MAP_SIDE + 300] = c.altitude > 0 ? 15 : 0;
        Touchdown(c.speed, c.descent, c.bank, c.pitch, c.thrust);
        g_aircraft.position.y = c.altitude;
        g_weather.windSpeed = c.wind;
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor3f(1, 1, 1);
        DrawDebrief(g_aircraft);
        // Window rows count up from the bottom; text rows down from row 583.
        const int rowHeight = SECOND_ROW_Y - DEBRIEF_Y;
        for (int row = 0; row < 4; row++) {
            const int bottom = 583 - (DEBRIEF_Y + row * rowHeight) - 4;
            std::vector<Rgba> band = ReadRgbaPixels(0, bottom, 800, rowHeight);
            int right = -1;
            for (size_t i = 0; i < band.size(); i++)
                if (band[i].r > 0)
                    right = std::max(right, (int)(i % 800));
            if (row >= c.rows) {
                EXPECT_EQ(-1, right) << "a row too many";
                continue;
            }
            EXPECT_GT(right, DEBRIEF_X + 100) << "row " << row;
            EXPECT_LT(right, 800 - 4) << "row " << row << " runs to the window's edge";
        }
    }
    g_weather = Weather();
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
    EXPECT_TRUE(ShownAsRows(judged)) << judged;
    EXPECT_NE(judged, DebriefLine(g_aircraft));
}

} // namespace
