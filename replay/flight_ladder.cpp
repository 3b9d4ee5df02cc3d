// zephyr --ladder DIR|FILE...: flight cards held to this folder's ground and
// settings and to this program, each flown again, and the races that verify
// ranked by what the re-flight counted, never by what a card says of itself.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <set>
#include <sys/stat.h>

#include "flight/aircraft.h"
#include "game/frame.h"
#include "platform/platform.h"
#include "platform/posix/files.h"
#include "weather/weather.h"
#include "replay/replay.h"

// Ladder building runs in one pass: the working folder's settings and terrain are read first, the
// given paths are spread out into card files, and each card is loaded, checked for a twin and
// tested before it is ranked or refused with a reason. The tests run through the global aircraft,
// weather, race mode and thrust, so cards are handled strictly one after another and each test
// depends on the state the step before it left. Sorting comes last, and the small text functions
// at the end turn a ranked card into its columns.
static const char* const SETTINGS_FILE = "Zephyr.ini";
static const int LAPS = (int)RACE_LAPS;

// What the working folder's settings file makes of the aircraft: every
// number of the record it writes, and the mode and full thrust.
struct FolderSettings {
    uint32_t terrainCheck; // of its Terrain.raw
    int raceMode;
    float fullThrust;
    // SameSettings compares this record byte by byte, which works because every member is four
    // bytes wide and no padding lies between them. A wider or narrower member could bring in
    // padding with undefined contents and make equal settings differ.
    float weight, mass, weightArm, pitchInertia, rollInertia, aileronRate, elevatorRate;
};

static FolderSettings SettingsOf(const Aircraft& aircraft, int raceMode, float fullThrust, uint32_t terrainCheck)
{
    // The values follow the order of the struct's members, so a member added or moved there must
    // be added or moved here too.
    return {terrainCheck,         raceMode,             fullThrust,         aircraft.weightForce.y,
            aircraft.mass,        aircraft.weightArm,   aircraft.pitchInertia, aircraft.rollInertia,
            aircraft.aileronRate, aircraft.elevatorRate};
}

static bool ReadFolderSettings(FolderSettings* settings, std::string* problem)
{
    uint32_t terrainCheck;
    if (!WorkingTerrainCheck(&terrainCheck)) {
        *problem = "no Terrain.raw in the working folder to fly the cards over";
        return false;
    }
    FILE* file = OpenDataFile(SETTINGS_FILE, "rt");
    if (!file) {
        *problem = std::string("no ") + SETTINGS_FILE + " in the working folder to hold the cards to";
        return false;
    }
    // The file is opened only to learn that it exists, so that a missing one is reported instead
    // of the defaults being taken for the folder's settings.
    fclose(file);
    // The globals go back to their defaults before the settings are read, so that nothing left
    // from earlier use of them passes for this folder's settings. The thrust is taken from the
    // fresh aircraft, so the aircraft must be reset first.
    g_aircraft = Aircraft();
    g_raceMode = 0;
    g_fullThrust = g_aircraft.thrust;
    ReadSettingsFile();
    *settings = SettingsOf(g_aircraft, g_raceMode, g_fullThrust, terrainCheck);
    return true;
}

static bool SameSettings(const FolderSettings& a, const FolderSettings& b)
{
    return memcmp(&a, &b, sizeof a) == 0; // bits: a settings file gives the same floats every time
}

// What differs, in the settings file's own terms: "full thrust 0.75 lb, here 0.625 lb".
static std::string SettingsDifference(const FolderSettings& card, const FolderSettings& here)
{
    char text[200];
    // Only the first difference found is told. Refusal has already turned away every card that is
    // not a race, so a differing mode means that the folder is not set to race.
    if (card.raceMode != here.raceMode)
        return std::string("a race, here ") + (here.raceMode == 1 ? "a race" : "free flight");
    if (memcmp(&card.fullThrust, &here.fullThrust, sizeof card.fullThrust) != 0)
        snprintf(text, sizeof text, "full thrust %.9g lb, here %.9g lb", card.fullThrust, here.fullThrust);
    else if (memcmp(&card.weight, &here.weight, sizeof card.weight) != 0 || card.mass != here.mass)
        snprintf(text, sizeof text, "weight %.9g lb, here %.9g lb", card.weight, here.weight);
    else if (card.aileronRate != here.aileronRate || card.elevatorRate != here.elevatorRate)
        snprintf(text, sizeof text, "rates %.9g and %.9g, here %.9g and %.9g", card.aileronRate, card.elevatorRate,
                 here.aileronRate, here.elevatorRate);
    else
        snprintf(text, sizeof text, "balance point or inertia not this folder's");
    return text;
}

// The flight itself, whoever's name or site it carries: its start and frames.
static std::pair<uint32_t, uint32_t> FlightKey(const FlightRecording& flight)
{
    // The names are cleared in a copy, since the caller still needs the card's own pilot, site and
    // version. Two different checksums over the same bytes make a chance match between different
    // flights far less likely than one would.
    FlightRecording bare = flight;
    bare.programVersion.clear();
    bare.site.clear();
    bare.pilot.clear();
    std::vector<uint8_t> bytes = EncodeFlightRecording(bare);
    return {Crc32(bytes.data(), bytes.size()), Fnv1a(bytes.data(), bytes.size())};
}

// The cards a folder holds: its regular files named *.zflight, by name.
static void AddFolderCards(const std::string& folder, std::vector<std::string>* paths)
{
    std::vector<std::string> names;
    if (DIR* directory = opendir(folder.c_str())) {
        while (struct dirent* entry = readdir(directory)) {
            std::string name = entry->d_name;
            size_t suffix = strlen(FLIGHT_FILE_SUFFIX);
            struct stat status;
            // A file named by the suffix alone is passed over. As stat follows links, a link to a
            // regular file counts as a card.
            if (name.size() > suffix && name.compare(name.size() - suffix, suffix, FLIGHT_FILE_SUFFIX) == 0 &&
                stat((folder + "/" + name).c_str(), &status) == 0 && S_ISREG(status.st_mode))
                names.push_back(name);
        }
        closedir(directory);
    }
    // The order in which readdir gives entries is not fixed. Sorting makes it repeatable which of
    // two copies is met first, and so which one is called the duplicate.
    std::sort(names.begin(), names.end());
    std::string prefix = folder;
    // Trailing slashes are dropped so that "cards//" gives "cards/a.zflight", while the root keeps
    // its single slash and gives "/a.zflight".
    while (prefix.size() > 1 && prefix.back() == '/')
        prefix.pop_back();
    for (const std::string& name : names)
        paths->push_back(prefix + (prefix == "/" ? "" : "/") + name);
}

// Rounding is for display only: Ahead compares the full floats, so 94.001 and 94.004 both show as
// 94.00 and still rank in that order.
static std::string Seconds(float seconds)
{
    char text[32];
    snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

// Why a card that is read is not ranked; empty when it verifies.
static std::string Refusal(const char* path, const FlightRecording& flight, const FolderSettings& here,
                           const RacePlaces& places, ReFlight* flown)
{
    // The cheap comparisons come first and the re-flight last, so a card that cannot qualify is
    // refused without being flown.
    if (flight.raceMode != 1)
        return flight.raceMode == 0 ? "not a race: a free flight" : "not a race: a lesson";
    if (flight.programVersion != ZEPHYR_VERSION)
        return "another program version: recorded by Zephyr " + flight.programVersion + ", this is Zephyr " +
               ZEPHYR_VERSION;
    if (flight.terrainCheck != here.terrainCheck)
        return "another terrain: flown at the " + flight.site + ", over other ground than this folder's (the " +
               WorkingSiteName() + ")";
    std::string problem;
    if (!PrepareReFlight(path, flight, &problem))
        return "another program version's flight state: " + problem.substr(problem.rfind(": ") + 2);
    // This must follow PrepareReFlight, because it reads the aircraft from the global. The
    // folder's own terrain check goes into both records, the card's having been compared above, so
    // only the settings can differ here.
    FolderSettings flownWith = SettingsOf(g_aircraft, flight.raceMode, flight.fullThrust, here.terrainCheck);
    if (!SameSettings(flownWith, here))
        return "another settings file: " + SettingsDifference(flownWith, here);
    std::string race = RaceRecordProblem(flight, places);
    if (!race.empty())
        return race;
    // Races are ranked against each other as flown alone in still air.
    if (!IsCalm(g_weather))
        return "flown in the weather (wind, gusts or thermals): the ladder ranks races in calm air";
    *flown = ReFly(flight);
    if (flown->matches)
        return "";
    // A departure of zero means that no frame was singled out, and the verdicts then tell whether
    // the flight ended differently or merely elsewhere.
    if (flown->departure)
        return "does not re-fly to its recorded result: it leaves the recording at frame " +
               std::to_string(flown->departure) + " of " + std::to_string(flight.frames.size());
    if (flown->verdict == flight.verdict)
        return "does not re-fly to its recorded result: it ends elsewhere than recorded";
    return "does not re-fly to its recorded result: it ends " + flown->verdict + ", not " + flight.verdict;
}

static bool Ahead(const LadderCard& a, const LadderCard& b)
{
    // Whole races come before unfinished ones and are ordered by race time. Unfinished ones are
    // ordered by best lap, not by the number of laps: one lap of 30 s ranks ahead of two laps
    // whose best is 31 s. Date and then path settle ties, which keeps the order repeatable.
    bool aWhole = a.laps >= LAPS, bWhole = b.laps >= LAPS;
    if (aWhole != bWhole)
        return aWhole;
    if (aWhole && a.raceTime != b.raceTime)
        return a.raceTime < b.raceTime;
    if (a.hasLap != b.hasLap)
        return a.hasLap;
    if (a.hasLap && a.bestLap != b.bestLap)
        return a.bestLap < b.bestLap;
    if (a.when != b.when)
        return a.when < b.when;
    return a.path < b.path;
}

void SortLadder(std::vector<LadderCard>* cards) { std::sort(cards->begin(), cards->end(), Ahead); }

Ladder RankCards(const std::vector<std::string>& given, std::string* problem)
{
    Ladder ladder;
    FolderSettings here;
    // On failure the ladder returned is empty, and the text in problem is what tells the caller
    // that nothing was ranked.
    if (!ReadFolderSettings(&here, problem))
        return ladder;
    RacePlaces places = WorkingRacePlaces();
    std::vector<std::string> paths;
    for (const std::string& path : given) {
        struct stat status;
        if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            AddFolderCards(path, &paths);
        else
            paths.push_back(path);
    }
    std::vector<std::pair<std::pair<uint32_t, uint32_t>, std::string>> seen;
    for (const std::string& path : paths) {
        FlightRecording flight;
        std::string reason;
        if (!LoadFlightRecording(path.c_str(), &flight, &reason)) {
            ladder.refused.push_back({path, "damaged: " + reason});
            continue;
        }
        std::pair<uint32_t, uint32_t> key = FlightKey(flight);
        auto first = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == key; });
        if (first != seen.end()) {
            ladder.refused.push_back({path, "duplicate: the same flight as " + first->second});
            continue;
        }
        // The flight is noted before it is tested, so a copy of a refused card is reported as a
        // duplicate and is not flown a second time.
        seen.push_back({key, path});
        ReFlight flown = {};
        reason = Refusal(path.c_str(), flight, here, places, &flown);
        if (!reason.empty()) {
            ladder.refused.push_back({path, reason});
            continue;
        }
        LadderCard card = {};
        card.path = path;
        card.pilot = flight.pilot;
        bool fromName;
        // Zero stands for an unknown date, which LadderDate shows as "not known".
        if (!FlightWhen(path.c_str(), &card.when, &fromName))
            card.when = 0;
        // Laps beyond the race's length are cut off, so they can neither count nor supply the best
        // lap.
        card.laps = (int)std::min(flown.laps, RACE_LAPS);
        card.raceTime = flown.countedTime;
        card.trainer = flown.trainerFlew;
        for (int lap = 0; lap < card.laps; ++lap) {
            // Splits are running totals on the race clock, so a lap is the difference from the
            // split before it. Splits of 31.5, 62 and 94 give laps of 31.5, 30.5 and 32, and the
            // best is 30.5.
            float time = flown.countedSplits[lap] - (lap == 0 ? 0 : flown.countedSplits[lap - 1]);
            if (!card.hasLap || time < card.bestLap)
                card.bestLap = time;
            card.hasLap = true;
        }
        ladder.ranked.push_back(card);
    }
    SortLadder(&ladder.ranked);
    return ladder;
}

std::string LadderDate(time_t when)
{
    struct tm local;
    char stamp[32];
    // The conversions can fail, and strftime returns 0 when the text does not fit, leaving the
    // buffer's contents unspecified. The buffer is therefore returned only after both have
    // succeeded.
    if (when == 0 || !localtime_r(&when, &local) || !strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M", &local))
        return "not known";
    return stamp;
}

std::string LadderRace(const LadderCard& card)
{
    return card.laps >= LAPS ? Seconds(card.raceTime) : std::to_string(card.laps) + (card.laps == 1 ? " lap" : " laps");
}

std::string LadderLap(const LadderCard& card) { return card.hasLap ? Seconds(card.bestLap) : "-"; }

std::string LadderAids(const LadderCard& card) { return card.trainer ? "trainer" : "-"; }

std::string LadderPilot(const LadderCard& card) { return card.pilot.empty() ? "-" : PrintableName(card.pilot); }

static void PrintLadder(const Ladder& ladder)
{
    printf("%-4s  %-9s  %-8s  %-16s  %-7s  %-20s  %s\n", "rank", "race (s)", "lap (s)", "flown", "aids", "pilot",
           "card");
    int rank = 0;
    for (const LadderCard& card : ladder.ranked)
        printf("%-4d  %-9s  %-8s  %-16s  %-7s  %-20s  %s\n", ++rank, LadderRace(card).c_str(), LadderLap(card).c_str(),
               LadderDate(card.when).c_str(), LadderAids(card).c_str(), LadderPilot(card).c_str(),
               PrintableName(card.path).c_str());
    if (ladder.refused.empty())
        return;
    printf("\nRefused:\n");
    for (const RefusedCard& card : ladder.refused)
        printf("  %s: %s\n", PrintableName(card.path).c_str(), PrintableName(card.reason).c_str());
}

int ShowLadder(const std::vector<std::string>& paths, const char* htmlPath)
{
    std::string problem;
    Ladder ladder = RankCards(paths, &problem);
    // The result is 0 when no card was refused, 1 when at least one was, and 2 when the ladder
    // could not be made or its page not written.
    if (!problem.empty()) {
        fprintf(stderr, "zephyr: --ladder: %s\n", problem.c_str());
        return 2;
    }
    // The table is printed before the page is written, so a failed write still leaves the ranking
    // on the terminal.
    PrintLadder(ladder);
    if (htmlPath) {
        std::string page = LadderPage(ladder);
        if (!SaveWholeFile(htmlPath, page.data(), page.size(), REPLACE_FILE)) {
            fprintf(stderr, "zephyr: --ladder: cannot write %s: %s\n", htmlPath, strerror(errno));
            return 2;
        }
    }
    return ladder.refused.empty() ? 0 : 1;
}
