// zephyr --card FILE: a recording read out as a card a person can follow
// (when and how it was flown, how it ended, with what program, settings and
// ground) and then flown again, because only a card that re-flies to its
// recorded result proves what it says.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/stat.h>

#include "course/course.h"
#include "game/frame.h"
#include "replay/replay.h"

// The recorder names a flight "YYYY-MM-DD_HH-MM-SS_verdict.zflight".
static const char NAME_STAMP[] = "dddd-dd-dd_dd-dd-dd";

// A path without a slash is its own base name, and one ending in a slash gives an empty string.
static std::string BaseName(const char* path)
{
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// Prefers the stamp in the file's name and falls back on the file's modification time; *fromName
// tells which was used. On false, *when is not to be relied on.
bool FlightWhen(const char* path, time_t* when, bool* fromName)
{
    std::string name = BaseName(path);
    size_t length = strlen(NAME_STAMP);
    // The name must be longer than the stamp, which also keeps name[i] inside the string in the
    // loop below.
    bool stamped = name.size() > length;
    for (size_t i = 0; stamped && i < length; ++i)
        stamped = NAME_STAMP[i] == 'd' ? isdigit((unsigned char)name[i]) != 0 : name[i] == NAME_STAMP[i];
    struct tm local = {};
    // The pattern checks only digits and separators, so a month of 13 passes it; strptime refuses
    // that, and the file's own time is used instead.
    if (stamped && strptime(name.c_str(), "%Y-%m-%d_%H-%M-%S", &local)) {
        // Leaves mktime to work out whether daylight saving was in force; the 0 from the
        // initialiser would claim it was not and move a summer flight by an hour.
        local.tm_isdst = -1;
        *when = mktime(&local);
        *fromName = true;
        return *when != (time_t)-1;
    }
    struct stat status;
    *fromName = false;
    if (stat(path, &status) != 0)
        return false;
    *when = status.st_mtime;
    return true;
}

std::string FlightDate(const char* path)
{
    time_t when;
    bool fromName;
    struct tm local;
    char stamp[32];
    // The order matters: each step fills what the next one reads, and the first to fail ends the
    // chain with "not known".
    if (!FlightWhen(path, &when, &fromName) || !localtime_r(&when, &local) ||
        !strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local))
        return "not known";
    return std::string(stamp) + (fromName ? " (from its name)" : " (when the file was written)");
}

// From the first frame's clock reading to the last frame's.
static double FlightSeconds(const FlightRecording& flight)
{
    bool started = false;
    uint32_t first = 0, last = 0;
    for (const RecordedFrame& frame : flight.frames) {
        // A frame may hold no clock reading, and then clockCount - 1 would index before the array.
        if (frame.input.clockCount == 0)
            continue;
        if (!started)
            first = frame.input.clock[0];
        started = true;
        last = frame.input.clock[frame.input.clockCount - 1];
    }
    // The readings are milliseconds. The unsigned subtraction stays right if the clock wraps once
    // on the way: from 0xFFFFFF00 to 0x00000100 is 0x200, or 0.512 s. Without any reading the
    // result is 0.
    return (last - first) * 0.001;
}

static void PrintLine(const char* label, const std::string& text)
{
    printf("%-10s %s\n", label, text.c_str());
}

// The format must take exactly one double; a result longer than 63 characters is cut.
static std::string Number(double value, const char* format)
{
    char text[64];
    snprintf(text, sizeof text, format, value);
    return text;
}

// What --ladder ranks the race by: its times as the frame timer counted them.
static std::string LadderTimes(const ReFlight& flown)
{
    // Splits run on from the start of the race, so a lap's own time is its split less the one
    // before: splits of 40, 78 and 120 s are laps of 40, 38 and 42 s, the best 38. Laps beyond
    // RACE_LAPS are left out.
    int laps = (int)std::min(flown.laps, RACE_LAPS);
    float bestLap = 0;
    for (int lap = 0; lap < laps; ++lap) {
        float time = flown.countedSplits[lap] - (lap == 0 ? 0 : flown.countedSplits[lap - 1]);
        if (lap == 0 || time < bestLap)
            bestLap = time;
    }
    std::string race = laps >= RACE_LAPS ? Number(flown.countedTime, "%.2f s race, ") : "";
    std::string lap = laps ? Number(bestLap, "%.2f s best lap, ") : "no lap, ";
    return race + lap + "by the steps its frame timer counted";
}

// Returns 0 when the flight re-flies as recorded, 1 when it does not or cannot be flown, and 2
// when the file cannot be loaded.
int ShowFlightCard(const char* path)
{
    FlightRecording flight;
    std::string problem;
    if (!LoadFlightRecording(path, &flight, &problem)) {
        fprintf(stderr, "zephyr: %s: %s\n", path, problem.c_str());
        return 2;
    }
    bool race = flight.raceMode == 1;
    printf("Flight card of %s\n", BaseName(path).c_str());
    PrintLine("pilot", flight.pilot.empty() ? "not named" : PrintableName(flight.pilot));
    PrintLine("flown", FlightDate(path));
    bool course = flight.raceMode == GAME_MODE_COURSE;
    PrintLine("mode", race ? "pylon race" : course ? "the course" : "free flight");
    PrintLine("ended", flight.verdict);
    PrintLine("length", Number(FlightSeconds(flight), "%.1f s") + ", " + std::to_string(FramesFlown(flight)) + " frames");
    std::string version = "Zephyr " + flight.programVersion;
    if (flight.programVersion != ZEPHYR_VERSION)
        version += std::string(" (this is Zephyr ") + ZEPHYR_VERSION + ")";
    PrintLine("program", version);
    PrintLine("settings", Number(flight.fullThrust, "full thrust %g lb"));
    char check[16];
    // Padded to eight digits, so 0x1a2b reads 00001a2b.
    snprintf(check, sizeof check, "%08x", flight.terrainCheck);
    PrintLine("ground", "the " + flight.site + ", terrain check " + check);
    if (flight.ghostShown)
        PrintLine("ghost", "shown: the best race's ghost flew beside it");

    RacePlaces places = WorkingRacePlaces(); // before the card's own are restored
    bool flies = PrepareReFlight(path, flight, &problem);
    // An empty problem means the race record raised no objection; otherwise the flight is not
    // flown and the text becomes the reason on the "verifies" line.
    if (flies && race) {
        problem = RaceRecordProblem(flight, places);
        flies = problem.empty();
    }
    // Stays empty when the flight is not flown, so matches is false and both the race line and the
    // exit status count it as unproved.
    ReFlight flown = {};
    // g_lesson is read only after PrepareReFlight has succeeded, and the range check keeps the
    // index inside LESSONS.
    if (flies && course && g_lesson.lesson >= 1 && g_lesson.lesson <= LESSON_COUNT)
        PrintLine("lesson", std::to_string(g_lesson.lesson) + ", " + LESSONS[g_lesson.lesson - 1].name);
    if (flies)
        flown = ReFly(flight);
    // Time and laps come from the new flight, not from the file, so they are shown only if it
    // matched.
    if (race) {
        if (flown.matches) {
            int laps = (int)flown.laps;
            PrintLine("race", Number(flown.raceTime, "%.2f s") + ", " + std::to_string(laps) + (laps == 1 ? " lap" : " laps") +
                                  (flown.laps >= RACE_LAPS ? ": the race complete" : ""));
            PrintLine("ladder", LadderTimes(flown));
        } else {
            PrintLine("race", "not known: the flight does not re-fly");
        }
    }
    // The cases go from the earliest failure to the latest: never flown, matched, parted from the
    // recording at a frame, and last, no such frame but still no match.
    if (!flies)
        PrintLine("verifies", "no: " + problem);
    else if (flown.matches)
        PrintLine("verifies", "yes: flown again over this folder's ground it ends as recorded, every frame the same");
    else if (flown.departure)
        PrintLine("verifies", "no: flown again it leaves the recording at frame " + std::to_string(flown.departure) +
                                  " of " + std::to_string(flight.frames.size()) + " and ends " + flown.verdict);
    else
        PrintLine("verifies", "no: flown again it ends " + flown.verdict + ", not as recorded");
    return flown.matches ? 0 : 1;
}
