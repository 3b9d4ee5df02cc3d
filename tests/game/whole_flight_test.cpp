// A whole flight as a pilot flies it, through the keys: launch, a little up
// elevator, then hands off until the aircraft meets the ground and is judged.
#include "game_fixture.h"

namespace {

const char* const VERDICTS[] = {
    "Nice landing!",
    "CRASH! -- Not in landing field",
    "CRASH! -- Airspeed too high",
    "CRASH! -- Decent rate too great",
    "CRASH! -- Caught a wingtip",
    "CRASH! -- Nose too high",
    "CRASH! -- Nose too low",
    "CRASH! -- Prop strike",
};

using WholeFlight = GameFrames;

TEST_F(WholeFlight, LaunchClimbGlideAndAVerdict)
{
    Frame();
    Frame({'L'});
    for (int frame = 0; frame < 20; frame++)
        Frame({VKEY_DOWN});
    Frame({'1'}); // engine off for the glide
    int frames = 0;
    while (!g_flightOver && frames < 60 * 120) {
        Frame();
        frames++;
    }
    ASSERT_TRUE(g_flightOver) << "still flying after two minutes at " << g_aircraft.position.y << " ft";
    EXPECT_FALSE(g_flying);
    int shown = 0;
    for (const char* verdict : VERDICTS)
        shown += Shows(verdict);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(ShowsAt("Press R to re-launch", 320, 70));
    EXPECT_LT(g_aircraft.position.y, 0.0f); // below the flat ground it met

    // R starts a new flight from the launch point.
    Frame({'R'});
    EXPECT_TRUE(g_flying);
    EXPECT_FALSE(g_flightOver);
    Frame();
    EXPECT_FALSE(Shows("Press R to re-launch"));
    EXPECT_NEAR(g_aircraft.position.x, 300 + 20.0f / 60 * 2, 1.0f);
}

} // namespace
