// The pylon race: rounding rules of the four kinds, the lap gate, the clock.
#include "game_fixture.h"

namespace {

struct PylonRace : GameFrames {
    void SetUp() override
    {
        GameFrames::SetUp();
        StartRace();
    }
    // Moves the aircraft to (x, z) and lets the pylon look at it.
    static void Visit(Pylon& pylon, float x, float z)
    {
        g_aircraft.position.x = x;
        g_aircraft.position.z = z;
        UpdatePylon(pylon, g_aircraft);
    }
};

struct RoundingCase {
    int kind;
    float armX, armZ;        // a point in the arming quadrant
    float roundX, roundZ;    // a point in the next quadrant of the sequence
    float disarmX, disarmZ;  // more than 30 ft back out on the disarming side
};

// Pylon at (100, 100) in every case.
const RoundingCase ROUNDING_CASES[] = {
    {1, 90, 110, 110, 110, 90, 69},
    {2, 110, 110, 110, 90, 69, 110},
    {3, 110, 90, 90, 90, 110, 131},
    {4, 90, 90, 90, 110, 131, 90},
};

TEST_F(PylonRace, EachKindArmsInItsQuadrantAndRoundsIntoTheNext)
{
    for (const RoundingCase& c : ROUNDING_CASES) {
        Pylon pylon;
        pylon.position = Vector3(100, 0, 100);
        pylon.kind = c.kind;
        Visit(pylon, c.roundX, c.roundZ);
        EXPECT_FALSE(pylon.armed || pylon.rounded) << "kind " << c.kind << ": not armed yet";
        Visit(pylon, c.armX, c.armZ);
        EXPECT_TRUE(pylon.armed) << c.kind;
        EXPECT_FALSE(pylon.rounded) << c.kind;
        Visit(pylon, c.roundX, c.roundZ);
        EXPECT_TRUE(pylon.rounded) << c.kind;
    }
}

TEST_F(PylonRace, BackingOutDisarmsWithoutRounding)
{
    for (const RoundingCase& c : ROUNDING_CASES) {
        Pylon pylon;
        pylon.position = Vector3(100, 0, 100);
        pylon.kind = c.kind;
        Visit(pylon, c.armX, c.armZ);
        Visit(pylon, c.disarmX, c.disarmZ);
        EXPECT_FALSE(pylon.armed) << c.kind;
        EXPECT_FALSE(pylon.rounded) << c.kind;
        Visit(pylon, c.roundX, c.roundZ);
        EXPECT_FALSE(pylon.rounded) << "kind " << c.kind << ": disarmed pylons do not round";
    }
}

TEST_F(PylonRace, DisarmingKeepsARounding)
{
    Pylon pylon;
    pylon.position = Vector3(100, 0, 100);
    pylon.kind = 4;
    Visit(pylon, 90, 90);
    Visit(pylon, 90, 110);
    Visit(pylon, 131, 110);
    EXPECT_FALSE(pylon.armed);
    EXPECT_TRUE(pylon.rounded);
}

TEST_F(PylonRace, ThePylonColourShowsThisFramesConditions)
{
    Pylon pylon;
    pylon.position = Vector3(100, 0, 100);
    pylon.kind = 4;
    struct {
        float x, z;
        float red, green;
    } steps[] = {{110, 110, 0.7f, 0}, {90, 90, 0.8f, 0.8f}, {90, 110, 0, 0.8f}, {110, 90, 0.7f, 0}};
    for (const auto& step : steps) {
        g_aircraft.position.x = step.x;
        g_aircraft.position.z = step.z;
        // Feedback gives the colour of each drawn vertex; the first polygon
        // is a face of the upper section.
        std::vector<GLfloat> feedback(4096);
        glFeedbackBuffer((GLsizei)feedback.size(), GL_3D_COLOR, feedback.data());
        glRenderMode(GL_FEEDBACK);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 800, 0, 100, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        DrawPylon(pylon, UpdatePylon(pylon, g_aircraft));
        ASSERT_GT(glRenderMode(GL_RENDER), 0);
        ASSERT_EQ(feedback[0], (GLfloat)GL_POLYGON_TOKEN);
        EXPECT_NEAR(feedback[2 + 3], step.red, 1e-3) << step.x << "," << step.z;
        EXPECT_NEAR(feedback[2 + 4], step.green, 1e-3) << step.x << "," << step.z;
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(colour[0], 1.0f); // white again afterwards
        EXPECT_EQ(colour[2], 1.0f);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    }
}

TEST_F(PylonRace, TheGateCountsALapOnlyAfterPylonZeroThenPylonOne)
{
    g_aircraft.position.x = 415;
    g_pylons[1].rounded = true; // alone: forgotten at the gate
    UpdateRace();
    EXPECT_FALSE(g_pylons[1].rounded);
    EXPECT_EQ(g_laps, 0.0f);

    g_pylons[0].rounded = true; // alone: kept
    UpdateRace();
    EXPECT_TRUE(g_pylons[0].rounded);

    g_pylons[1].rounded = true;
    UpdateRace();
    EXPECT_EQ(g_laps, 1.0f);
    EXPECT_FALSE(g_pylons[0].rounded || g_pylons[1].rounded);
    UpdateRace(); // staying in the band counts no more
    EXPECT_EQ(g_laps, 1.0f);

    g_pylons[0].rounded = g_pylons[1].rounded = true;
    for (float x : {400.0f, 430.0f, 250.0f}) { // the band's edges are outside it
        g_aircraft.position.x = x;
        UpdateRace();
    }
    EXPECT_EQ(g_laps, 1.0f);
    g_aircraft.position.x = 400.01f;
    UpdateRace();
    EXPECT_EQ(g_laps, 2.0f);
}

TEST_F(PylonRace, AFlownLapRoundsBothPylonsAndPassesTheGate)
{
    // Around the course: from the launch point along z < 350 to beyond pylon 0,
    // across to z > 350, along to beyond pylon 1, back across and through the gate.
    const float path[][2] = {{420, 290}, {300, 300}, {260, 300}, {260, 360}, {400, 400},
                             {610, 400}, {610, 340}, {500, 300}, {415, 300}};
    g_flying = true;
    for (const auto& point : path) {
        g_aircraft.position.x = point[0];
        g_aircraft.position.z = point[1];
        UpdatePylon(g_pylons[0], g_aircraft);
        UpdatePylon(g_pylons[1], g_aircraft);
        UpdateRace();
    }
    EXPECT_EQ(g_laps, 1.0f);
}

TEST_F(PylonRace, TheClockStandsStillWhilePausedAndCountsOnFromTheShownTime)
{
    Frame(); // waiting at the start: the clock shows 0
    EXPECT_EQ(g_raceElapsed, 0.0f);
    Frame({'L'}, 50);
    for (int frame = 0; frame < 59; frame++)
        Frame({}, 50); // 3 s of flight
    float shown = g_raceElapsed;
    EXPECT_NEAR(shown, 3.0f, 0.01f);
    Frame({'P'}, 50);
    for (int frame = 0; frame < 40; frame++)
        Frame({}, 50);
    EXPECT_NEAR(g_raceElapsed, shown, 1e-3);
    Frame({'L'}, 50);
    Frame({}, 50);
    EXPECT_NEAR(g_raceElapsed, shown + 0.1f, 0.01f);
}

TEST_F(PylonRace, TenLapsCompleteTheRaceAndStopTheClock)
{
    g_flying = true;
    g_raceClockRunning = true;
    g_laps = 9;
    g_aircraft.position = Vector3(415, 30, 300);
    g_pylons[0].rounded = g_pylons[1].rounded = true;
    Frame();
    EXPECT_EQ(g_laps, 10.0f);
    EXPECT_TRUE(ShowsAt("10", 350, 480));
    Frame();
    EXPECT_TRUE(ShowsAt("RACE COMPLETE", 325, 30));
    EXPECT_TRUE(ShowsAt("Press R to re-launch", 320, 70));
    EXPECT_FALSE(g_raceClockRunning);
    float shown = g_raceElapsed;
    Frame({}, 500);
    EXPECT_EQ(g_raceElapsed, shown);
}

// At the delivered field and where a site's race-offset moves it.
TEST_F(PylonRace, TheStartLineLiesInTheGateBand)
{
    for (const auto& moved : {std::make_pair(0, 0), std::make_pair(100, 40)}) {
        SCOPED_TRACE(moved.first);
        g_siteLayout.raceX = moved.first;
        g_siteLayout.raceZ = moved.second;
        const float bandX = 400.0f + moved.first, bandZ = 260.0f + moved.second;
        std::vector<GLfloat> feedback(1 << 16);
        glFeedbackBuffer((GLsizei)feedback.size(), GL_3D, feedback.data());
        glRenderMode(GL_FEEDBACK);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(bandX, bandX + 30, bandZ, bandZ + 60, -10, 10); // world x across, world z up the window
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const GLfloat toTopDown[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1}; // swap y and z
        glLoadMatrixf(toTopDown);
        g_aircraft.position = Vector3(0, 100, 0); // nothing near the pylons
        g_flying = false;
        glDisable(GL_DEPTH_TEST);
        DrawRace(UpdateRace());
        GLint count = glRenderMode(GL_RENDER);
        float lowX = 1e9f, highX = -1e9f, lowZ = 1e9f, highZ = -1e9f;
        int triangles = 0;
        for (GLint i = 0; i < count;) {
            GLint token = (GLint)feedback[i++];
            if (token == GL_POLYGON_TOKEN) {
                int n = (int)feedback[i++];
                for (int v = 0; v < n; v++, i += 3) {
                    float x = bandX + feedback[i] * 30 / 800, z = bandZ + feedback[i + 1] * 60 / 600;
                    lowX = std::min(lowX, x), highX = std::max(highX, x);
                    lowZ = std::min(lowZ, z), highZ = std::max(highZ, z);
                }
                triangles++;
            } else if (token == GL_BITMAP_TOKEN || token == GL_PASS_THROUGH_TOKEN) {
                i += token == GL_BITMAP_TOKEN ? 3 : 1;
            } else {
                break;
            }
        }
        EXPECT_EQ(triangles, 11 * 2 * 2);
        EXPECT_NEAR(lowX, 410 + moved.first, 0.05);
        EXPECT_NEAR(highX, 418 + moved.first, 0.05);
        EXPECT_NEAR(lowZ, 270 + moved.second, 0.1);
        EXPECT_NEAR(highZ, 314 + moved.second, 0.1);
    }
}

} // namespace
