// The verdict at the end of a flight, row by row with values just either side
// of each threshold, and the pylon hit of a race.
#include <cmath>

#include "game_fixture.h"
#include "terrain/terrain.h"

namespace {

// Places the aircraft by hand and checks which message the end-of-flight judgement gives, where it
// is drawn and what it does to the shared flight flags. Touchdown sets the globals to a landing
// that passes; the tests alter it or set a position of their own, then Judge runs the judgement
// and returns the texts it drew. GroundContactVerdict answers without drawing, null standing for
// no contact. A contact clears g_flying and sets g_flightOver, so g_flying is set again before
// each case.
struct GroundContact : GameFrames {
    // A gentle, level touchdown on flat ground with the engine off: every row passes.
    void Touchdown()
    {
        // Half a foot below zero is under even the lowest ground, since the height map holds
        // unsigned bytes.
        g_aircraft.position = Vector3(300, -0.5f, 241);
        g_aircraft.velocity = Vector3(15, -2, 0);
        g_aircraft.speed = 15;
        g_aircraft.pitchAngle = 0;
        g_aircraft.bankAngle = 0;
        g_aircraft.thrust = 0;
        g_flying = true;
    }
    std::vector<DrawnText> Judge()
    {
        return CaptureDrawnText([] { DrawJudgement(JudgeGroundContact(g_aircraft)); });
    }
};


struct VerdictCase {
    const char* name;
    void (*shape)(Aircraft&);
    const char* message;
};

TEST_F(GroundContact, TheFirstRowThatHoldsGivesTheVerdict)
{
    const VerdictCase cases[] = {
        {"level and slow", [](Aircraft&) {}, "Nice landing!"},
        {"12 ft up is on the field", [](Aircraft& a) { a.position.y = 12; }, "Nice landing!"},
        {"above 12 ft", [](Aircraft& a) { a.position.y = 12.001f; }, "CRASH! -- Not in landing field"},
        {"26.4 held in single precision is not too fast", [](Aircraft& a) { a.speed = 26.4f; }, "Nice landing!"},
        {"just above 26.4", [](Aircraft& a) { a.speed = 26.401f; }, "CRASH! -- Airspeed too high"},
        {"-8.3 held in single precision is too steep", [](Aircraft& a) { a.velocity.y = -8.3f; },
         "CRASH! -- Decent rate too great"},
        {"just above -8.3", [](Aircraft& a) { a.velocity.y = -8.299f; }, "Nice landing!"},
        {"bank 14.99 left", [](Aircraft& a) { a.bankAngle = 14.99f * RADIANS_PER_DEGREE; }, "Nice landing!"},
        {"bank 15.01 right", [](Aircraft& a) { a.bankAngle = -15.01f * RADIANS_PER_DEGREE; },
         "CRASH! -- Caught a wingtip"},
        {"nose 19.99 up", [](Aircraft& a) { a.pitchAngle = 19.99f * RADIANS_PER_DEGREE; }, "Nice landing!"},
        {"nose 20.01 up", [](Aircraft& a) { a.pitchAngle = 20.01f * RADIANS_PER_DEGREE; }, "CRASH! -- Nose too high"},
        {"nose 14.99 down", [](Aircraft& a) { a.pitchAngle = -14.99f * RADIANS_PER_DEGREE; }, "Nice landing!"},
        {"nose 15.01 down", [](Aircraft& a) { a.pitchAngle = -15.01f * RADIANS_PER_DEGREE; }, "CRASH! -- Nose too low"},
        {"engine running", [](Aircraft& a) { a.thrust = 0.01f; }, "CRASH! -- Prop strike"},
        {"off the field wins over everything",
         [](Aircraft& a) { a.position.y = 13; a.speed = 40; a.thrust = 1; }, "CRASH! -- Not in landing field"},
        {"too fast wins over too steep", [](Aircraft& a) { a.speed = 30; a.velocity.y = -20; },
         "CRASH! -- Airspeed too high"},
        {"wingtip wins over the nose", [](Aircraft& a) { a.bankAngle = 0.5f; a.pitchAngle = -0.5f; },
         "CRASH! -- Caught a wingtip"},
    };
    for (const VerdictCase& c : cases) {
        Touchdown();
        g_heightMap[241 * 1024 + 300] = 20; // ground above the aircraft in every case
        c.shape(g_aircraft);
        // The verdict without drawing, as the settings search judges flights.
        const char* verdict = VerdictText(GroundContactVerdict(g_aircraft));
        EXPECT_STREQ(verdict ? verdict : "none", c.message) << c.name;
        std::vector<DrawnText> drawn = Judge();
        int x = std::string(c.message) == "Nice landing!" ? 330 : 310;
        EXPECT_TRUE(ShowsTextAt(drawn, c.message, x, 50)) << c.name;
        EXPECT_TRUE(ShowsTextAt(drawn, "Press R to re-launch", 320, 70)) << c.name;
        EXPECT_EQ(drawn.size(), 2u) << c.name;
        EXPECT_FALSE(g_flying);
        EXPECT_TRUE(g_flightOver);
    }
}

TEST_F(GroundContact, ExactlyAtTheGroundIsNoContact)
{
    Touchdown();
    g_heightMap[241 * 1024 + 300] = 3;
    g_aircraft.position.y = 3;
    EXPECT_EQ(GroundContactVerdict(g_aircraft), VERDICT_NONE);
    EXPECT_TRUE(Judge().empty());
    EXPECT_TRUE(g_flying);
    g_aircraft.position.y = 2.999f;
    EXPECT_FALSE(Judge().empty());
    EXPECT_FALSE(g_flying);
}

// A position no int holds (NaN, an infinity, 3e38 ft: a flight blown up, or
// flown from a hostile recording) is judged without turning it into an
// integer out of range; far off, such a flight is over no ground at all, and
// below the ground it is in contact as any flight is.
TEST_F(GroundContact, APositionNoIntHoldsIsJudgedWithoutAnOutOfRangeConversion)
{
    for (float far : {std::nanf(""), INFINITY, -INFINITY, 3e38f, -3e38f, 2147483648.0f}) {
        SCOPED_TRACE(far);
        g_aircraft.position = Vector3(far, 30, far);
        EXPECT_EQ(GroundContactVerdict(g_aircraft), VERDICT_NONE);
        g_aircraft.position = Vector3(far, -30, 2);
        EXPECT_NE(GroundContactVerdict(g_aircraft), VERDICT_NONE);
        // The air at the model asks the same ground.
        EXPECT_EQ(TerrainHeightUnder(g_heightMap, far, 2.5f), TerrainHeightAt(g_heightMap, 0, 2));
        EXPECT_EQ(HeightAboveGround(Vector3(2, 30, far)), 30 - TerrainHeightAt(g_heightMap, 2, 0));
    }
    EXPECT_EQ(TerrainHeightUnder(g_heightMap, 300.9f, -240.2f), TerrainHeightAt(g_heightMap, 300, -240));
}

TEST_F(GroundContact, TheThrottleAfterALandingTurnsItIntoAPropStrikeAndBack)
{
    Touchdown();
    Frame();
    EXPECT_TRUE(ShowsAt("Nice landing!", 330, 50));
    // The flight is over by now, yet the verdict is worked out again in each frame, so a running
    // engine changes it and cutting it brings the landing back.
    Frame({'3'});
    EXPECT_TRUE(ShowsAt("CRASH! -- Prop strike", 310, 50));
    Frame({'1'});
    EXPECT_TRUE(ShowsAt("Nice landing!", 330, 50));
    EXPECT_TRUE(ShowsAt("Press R to re-launch", 320, 70));
}

TEST_F(GroundContact, TexturingIsBackOnAfterEveryJudgement)
{
    Touchdown();
    Judge();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    // Clear of the ground nothing is drawn, and this way out must leave texturing on as well.
    g_aircraft.position.y = 30;
    Judge();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(GroundContact, PylonHitsOnlyInARaceAndBelow21Feet)
{
    // Pylon 1 stands at (600, 350); its box is 2 ft around the 1 ft column.
    struct HitCase {
        // The column spans x 600 to 601 and z 350 to 351, so the box runs from 598 to 603 and from
        // 348 to 353. Its edges are outside: 598.01 hits, 598 does not.
        float x, y, z;
        bool race, hit;
    } cases[] = {
        {601, 15, 351, true, true},      {598.01f, 15, 348.01f, true, true},
        {598, 15, 351, true, false},     {603, 15, 351, true, false},
        {602.99f, 20.99f, 352.99f, true, true}, {601, 21, 351, true, false},
        {601, 15, 351, false, false},
    };
    for (const HitCase& c : cases) {
        // A hit in the row before leaves this set, which would spoil the check of a miss.
        g_flightOver = false;
        g_raceMode = c.race ? 1 : 0;
        g_aircraft.position = Vector3(c.x, c.y, c.z);
        g_flying = true;
        std::vector<DrawnText> drawn = Judge();
        EXPECT_EQ(ShowsTextAt(drawn, "CRASH! -- Hit a pylon", 310, 50), c.hit) << c.x << " " << c.y << " " << c.z;
        EXPECT_EQ(g_flying, !c.hit);
        EXPECT_EQ(g_flightOver, c.hit);
    }
}

TEST_F(GroundContact, AGroundVerdictInsideAPylonBoxDrawsBothMessagesPylonLast)
{
    g_raceMode = 1;
    Touchdown();
    // In a pylon's box and below the ground at once. Each message brings its own prompt, hence
    // four texts, the ground's pair first.
    g_aircraft.position = Vector3(271, -0.5f, 351);
    std::vector<DrawnText> drawn = Judge();
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0].text, "Nice landing!");
    EXPECT_EQ(drawn[2].text, "CRASH! -- Hit a pylon");
    EXPECT_EQ(drawn[3].text, "Press R to re-launch");
}

} // namespace
