// A site's places: the two lines of Site.txt that move the free-flight and
// the race places, what a missing or damaged one falls back to, and the
// launch, the views and the race where a site has moved them.
#include <cmath>
#include <fstream>
#include <sstream>

#include "game_fixture.h"
#include "working_folder.h"

namespace {

// One row of the table: the text a Site.txt holds, the layout ReadSiteLayout must leave in
// g_siteLayout, and what it must say while reading.
struct LayoutCase {
    const char* name;
    const char* siteFile; // null: the folder has none
    SiteLayout expected;
    // Holds constant names separated by spaces, not the message text itself; Said puts the texts
    // in their place. Names stand in the order the messages are printed, free flight before race.
    const char* said;     // the line on standard error, or ""
};

// These four texts are compared with the whole captured output, so wording, spacing and the
// closing newline must match exactly.
const char* const NO_FREE_FLIGHT =
    "zephyr: Site.txt has no free-flight-offset line: the delivered field's free-flight launch and eye points are flown\n";
const char* const NO_RACE = "zephyr: Site.txt has no race-offset line: the delivered field's race places are flown\n";
const char* const DAMAGED_FREE_FLIGHT = "zephyr: Site.txt has a damaged free-flight-offset line: the delivered "
                                        "field's free-flight launch and eye points are flown\n";
const char* const DAMAGED_RACE =
    "zephyr: Site.txt has a damaged race-offset line: the delivered field's race places are flown\n";

// The two lines are judged separately: a damaged one zeroes only its own places. The farthest
// moves bring a place to the map's rim: -280 takes the view 1 eye from x 280 to 0, 782 takes the
// launch from z 241 to 1023, and -225 takes the race's eye from z 225 to 0. One foot more, -226,
// is refused.
const LayoutCase LAYOUT_CASES[] = {
    {"no Site.txt", nullptr, {0, 0, 0, 0, 0}, ""},
    {"the delivered field's", "name field\nabout the field\nfree-flight-offset 0 0 0\nrace-offset 0 0\n", {0, 0, 0, 0, 0}, ""},
    {"both moved", "name hill\nfree-flight-offset -120 230 15\nrace-offset 75 -20\n", {-120, 230, 15, 75, -20}, ""},
    {"tabs and a CR", "race-offset\t3\t4\r\nfree-flight-offset 1 2 3\r\n", {1, 2, 3, 3, 4}, ""},
    {"the first of two lines", "race-offset 3 4\nrace-offset 5 6\nfree-flight-offset 1 2 3\n", {1, 2, 3, 3, 4}, ""},
    {"the farthest moves", "free-flight-offset -280 255 782\nrace-offset 422 -225\n", {-280, 255, 782, 422, -225}, ""},
    {"a Site.txt of before", "name old\nabout an old copy\nfield 1 2 3 4\n", {0, 0, 0, 0, 0},
     "NO_FREE_FLIGHT NO_RACE"},
    {"race line only", "race-offset 10 20\n", {0, 0, 0, 10, 20}, "NO_FREE_FLIGHT"},
    {"a word missing", "free-flight-offset 1 2\nrace-offset 10 20\n", {0, 0, 0, 10, 20}, "DAMAGED_FREE_FLIGHT"},
    {"a word too many", "free-flight-offset 1 2 3\nrace-offset 10 20 30\n", {1, 2, 3, 0, 0}, "DAMAGED_RACE"},
    {"not whole feet", "free-flight-offset 1.5 2 3\nrace-offset 10 20\n", {0, 0, 0, 10, 20}, "DAMAGED_FREE_FLIGHT"},
    {"not a number", "free-flight-offset 1 2 3\nrace-offset ten 20\n", {1, 2, 3, 0, 0}, "DAMAGED_RACE"},
    {"a number no int holds", "free-flight-offset 1 99999999999999999999 3\nrace-offset 1 2\n", {0, 0, 0, 1, 2},
     "DAMAGED_FREE_FLIGHT"},
    {"off the map's east edge", "free-flight-offset 674 0 0\nrace-offset 423 0\n", {0, 0, 0, 0, 0},
     "DAMAGED_FREE_FLIGHT DAMAGED_RACE"},
    {"below the delivered field", "free-flight-offset 0 -1 0\nrace-offset 0 -226\n", {0, 0, 0, 0, 0},
     "DAMAGED_FREE_FLIGHT DAMAGED_RACE"},
    {"a damaged first line wins", "free-flight-offset x\nfree-flight-offset 1 2 3\nrace-offset 1 1\n",
     {0, 0, 0, 1, 1}, "DAMAGED_FREE_FLIGHT"},
    {"another word that starts the same", "free-flight-offsets 1 2 3\nrace-offset 1 1\n", {0, 0, 0, 1, 1},
     "NO_FREE_FLIGHT"},
};

// Joins the texts of the named messages; "" gives "", meaning silence is expected. The last branch
// takes every other word as DAMAGED_RACE, so a new message needs a branch of its own.
std::string Said(const char* names)
{
    std::string said;
    std::istringstream words(names);
    std::string word;
    while (words >> word)
        said += word == "NO_FREE_FLIGHT" ? NO_FREE_FLIGHT
                : word == "NO_RACE"      ? NO_RACE
                : word == "DAMAGED_FREE_FLIGHT" ? DAMAGED_FREE_FLIGHT
                                                : DAMAGED_RACE;
    return said;
}

TEST(SiteLayout, SiteFileLinesMoveThePlacesAndABadOneFallsBackSayingSo)
{
    for (const LayoutCase& c : LAYOUT_CASES) {
        SCOPED_TRACE(c.name);
        // Made anew for each row, so the row without a Site.txt cannot find the one an earlier row
        // wrote.
        TemporaryWorkingFolder folder;
        if (c.siteFile)
            folder.Write("Site.txt", c.siteFile);
        // No row expects a 9, so a field the reader leaves untouched fails the comparison.
        g_siteLayout = SiteLayout{9, 9, 9, 9, 9}; // read afresh, whatever a flight before left
        testing::internal::CaptureStderr();
        ReadSiteLayout();
        EXPECT_EQ(Said(c.said), testing::internal::GetCapturedStderr());
        EXPECT_EQ(c.expected.freeFlightX, g_siteLayout.freeFlightX);
        EXPECT_EQ(c.expected.freeFlightY, g_siteLayout.freeFlightY);
        EXPECT_EQ(c.expected.freeFlightZ, g_siteLayout.freeFlightZ);
        EXPECT_EQ(c.expected.raceX, g_siteLayout.raceX);
        EXPECT_EQ(c.expected.raceZ, g_siteLayout.raceZ);
    }
    // The layout is a global; put back so that later tests in this process start from the
    // delivered field.
    g_siteLayout = SiteLayout{0, 0, 0, 0, 0};
}

// A file that cannot be opened yields an empty string, not an error.
std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream whole;
    whole << in.rdbuf();
    return whole.str();
}

// Start-up in a site's folder: its Site.txt and the settings it races with.
struct SiteFolderStart : GameFrames {
    TemporaryWorkingFolder folder;

    // Both files must be in place before PrepareFlight reads them. settingsFolder is appended to
    // the data directory, so it brings its own slash: "" takes the free-flight settings, "/race"
    // those of the race.
    void Start(const char* siteFile, const char* settingsFolder)
    {
        folder.Write("Site.txt", siteFile);
        folder.Write("Zephyr.ini", ReadWhole(std::string(ZEPHYR_DATA_DIR) + settingsFolder + "/Zephyr.ini"));
        PrepareFlight();
    }
};

TEST_F(SiteFolderStart, TheDeliveredFieldsOwnSiteFileKeepsItsPlacesBitForBit)
{
    testing::internal::CaptureStderr();
    Start(ReadWhole(std::string(ZEPHYR_DATA_DIR) + "/Site.txt").c_str(), "");
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    const float start[3] = {300, 36, 241};
    // Compares the bits of x, y and z in one go, which relies on them lying first and side by side
    // in position.
    EXPECT_EQ(0, memcmp(start, &g_aircraft.position, sizeof start));
    EXPECT_EQ(Vector3(270, 0, 350).x, g_pylons[0].position.x);
    EXPECT_EQ(350.0f, g_pylons[1].position.z);
}

// Free flight moved 100 ft east, 50 ft up and 30 ft south: the start, the
// re-launch and both eye points move with it.
TEST_F(SiteFolderStart, FreeFlightLaunchesAndIsWatchedFromTheSitesPlaces)
{
    Start("free-flight-offset 100 50 30\nrace-offset 0 0\n", "");
    EXPECT_EQ(400.0f, g_aircraft.position.x);
    EXPECT_EQ(86.0f, g_aircraft.position.y);
    EXPECT_EQ(271.0f, g_aircraft.position.z);
    // The eye is checked through its distance: from (400, 86, 271) to (380, 85, 255) the
    // differences are 20, 1 and 16, about 25.6 ft. This has to come before the aircraft is moved
    // below.
    g_viewMode = 1; // eye (380, 85, 255)
    EXPECT_NEAR(std::sqrt(20.0f * 20 + 1 + 16.0f * 16), ViewerDistance(g_aircraft), 1e-4);
    g_viewMode = 2; // eye (450, 62, 255)
    EXPECT_NEAR(std::sqrt(50.0f * 50 + 24 * 24 + 16.0f * 16), ViewerDistance(g_aircraft), 1e-4);
    // Moved away first, so the position found next can only come from the re-launch. That point is
    // 1 ft less in y and z than the start: 35 + 50 = 85 and 240 + 30 = 270.
    g_aircraft.position = Vector3(0, 0, 0);
    WriteFreeFlightRelaunchState(g_aircraft);
    EXPECT_EQ(400.0f, g_aircraft.position.x);
    EXPECT_EQ(85.0f, g_aircraft.position.y);
    EXPECT_EQ(270.0f, g_aircraft.position.z);
}

// The race moved 100 ft east and 40 ft south: its launch, its eye, the
// pylons and the gate band with it; a lap of the delivered course counts nothing.
TEST_F(SiteFolderStart, TheRaceIsFlownRoundTheSitesCourse)
{
    Start("free-flight-offset 0 0 0\nrace-offset 100 40\n", "/race");
    ASSERT_EQ(1, g_raceMode);
    // The delivered launch (420, 15, 290) plus the offset; a race offset has no height, so y stays
    // 15.
    EXPECT_EQ(520.0f, g_aircraft.position.x);
    EXPECT_EQ(15.0f, g_aircraft.position.y);
    EXPECT_EQ(330.0f, g_aircraft.position.z);
    EXPECT_EQ(370.0f, g_pylons[0].position.x);
    EXPECT_EQ(700.0f, g_pylons[1].position.x);
    EXPECT_EQ(390.0f, g_pylons[1].position.z);
    ASSERT_EQ(2, g_viewMode); // eye (535, 12, 265)
    EXPECT_NEAR(std::sqrt(15.0f * 15 + 9 + 65.0f * 65), ViewerDistance(g_aircraft), 1e-4);

    // The delivered course: round pylon 0 at (270, 350), then pylon 1 at (600, 350), and end at x
    // 415 inside the gate band of 400 to 430.
    const float lap[][2] = {{420, 290}, {300, 300}, {260, 300}, {260, 360}, {400, 400},
                            {610, 400}, {610, 340}, {500, 300}, {415, 300}};
    g_flying = true;
    // The delivered course comes first because g_laps adds up over both passes: 0 after the first,
    // 1 after the second. With the band moved to 500 to 530, no unmoved point lies in it, as x 500
    // is its edge and counts as outside.
    for (float moved : {0.0f, 1.0f}) {
        for (const auto& point : lap) {
            g_aircraft.position.x = point[0] + 100 * moved;
            g_aircraft.position.z = point[1] + 40 * moved;
            // The pylons look at the new position before the gate does, so a rounding is known
            // when UpdateRace checks for a lap.
            UpdatePylon(g_pylons[0], g_aircraft);
            UpdatePylon(g_pylons[1], g_aircraft);
            UpdateRace();
        }
        EXPECT_EQ(moved, g_laps) << (moved ? "the site's course" : "the delivered course");
    }
}

} // namespace
