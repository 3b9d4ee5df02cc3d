// Where the flying site puts its places: two lines of the site folder's
// Site.txt, each a move in whole feet from the delivered field's places.
// A folder without Site.txt is the delivered field, or a user's own copy of
// it, and flies the delivered places without a word.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "flight/aircraft.h"
#include "game/frame.h"
#include "platform/platform.h"
#include "terrain/terrain.h"

static const char* const SITE_FILE = "Site.txt";
static const char* const FREE_FLIGHT_WORD = "free-flight-offset";
static const char* const RACE_WORD = "race-offset";

// Each move keeps every place it moves on the map, no lower than the
// delivered field has it and no higher than ground can lie. Free flight's
// places span x 280 to 350 and z 225 to 241 (the launch, both eye points);
// the race's x 270 to 601 and z 225 to 351 (the pylons' columns, its eye).
struct Range {
    int least, most;
};
static const int LAST_FOOT = HEIGHT_MAP_SIDE - 1;
static const int HIGHEST_GROUND = 255; // ft, the largest height a map holds
static const Range FREE_FLIGHT_X = {-280, LAST_FOOT - 350}, FREE_FLIGHT_Z = {-225, LAST_FOOT - 241};
static const Range FREE_FLIGHT_Y = {0, HIGHEST_GROUND};
static const Range RACE_X = {-270, LAST_FOOT - 601}, RACE_Z = {-225, LAST_FOOT - 351};

static bool Within(int value, const Range& range) { return value >= range.least && value <= range.most; }

bool IsSiteLayout(const SiteLayout& layout)
{
    return Within(layout.freeFlightX, FREE_FLIGHT_X) && Within(layout.freeFlightY, FREE_FLIGHT_Y) &&
           Within(layout.freeFlightZ, FREE_FLIGHT_Z) && Within(layout.raceX, RACE_X) && Within(layout.raceZ, RACE_Z);
}

// The whole numbers after `word` at the start of `line`, exactly `count` of
// them and nothing else; false when the line is another's or is damaged.
static bool TakeNumbers(const char* line, const char* word, int count, int* numbers, bool* isThisLine)
{
    size_t length = strlen(word);
    *isThisLine = strncmp(line, word, length) == 0 && (line[length] == ' ' || line[length] == '\t');
    if (!*isThisLine)
        return false;
    const char* at = line + length;
    for (int i = 0; i < count; ++i) {
        char* end;
        errno = 0;
        long number = strtol(at, &end, 10);
        bool separated = end != at && (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n' || !*end);
        if (!separated || errno == ERANGE || number < INT_MIN || number > INT_MAX)
            return false;
        numbers[i] = (int)number;
        at = end;
    }
    while (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n')
        ++at;
    return *at == '\0';
}

// One line of Site.txt as it was found.
enum LineFound { LINE_MISSING, LINE_DAMAGED, LINE_GOOD };

static void SayFallback(LineFound found, const char* word, const char* places)
{
    if (found == LINE_GOOD)
        return;
    fprintf(stderr, "zephyr: %s %s %s line: the delivered field's %s are flown\n", SITE_FILE,
            found == LINE_MISSING ? "has no" : "has a damaged", word, places);
}

// One line's move, the first line of its word; later ones are not read.
static void TakeLine(const char* line, const char* word, int count, int* numbers, LineFound* found)
{
    bool isThisLine;
    if (*found != LINE_MISSING)
        return;
    if (TakeNumbers(line, word, count, numbers, &isThisLine))
        *found = LINE_GOOD;
    else if (isThisLine)
        *found = LINE_DAMAGED;
}

void ReadSiteLayout()
{
    g_siteLayout = SiteLayout{0, 0, 0, 0, 0};
    FILE* file = OpenDataFile(SITE_FILE, "r");
    if (!file)
        return;
    LineFound freeFlight = LINE_MISSING, race = LINE_MISSING;
    int freeFlightMove[3] = {0, 0, 0}, raceMove[2] = {0, 0};
    char line[256];
    while (fgets(line, sizeof line, file)) {
        TakeLine(line, FREE_FLIGHT_WORD, 3, freeFlightMove, &freeFlight);
        TakeLine(line, RACE_WORD, 2, raceMove, &race);
    }
    fclose(file);
    SiteLayout moved = {freeFlightMove[0], freeFlightMove[1], freeFlightMove[2], 0, 0};
    if (freeFlight == LINE_GOOD && !IsSiteLayout(moved))
        freeFlight = LINE_DAMAGED;
    if (freeFlight == LINE_GOOD)
        g_siteLayout = moved;
    moved = SiteLayout{0, 0, 0, raceMove[0], raceMove[1]};
    if (race == LINE_GOOD && !IsSiteLayout(moved))
        race = LINE_DAMAGED;
    if (race == LINE_GOOD) {
        g_siteLayout.raceX = moved.raceX;
        g_siteLayout.raceZ = moved.raceZ;
    }
    SayFallback(freeFlight, FREE_FLIGHT_WORD, "free-flight launch and eye points");
    SayFallback(race, RACE_WORD, "race places");
}
