// What a race card's re-flight cannot prove by itself: that its race began
// as every race does, and that its clock ran as a live clock does.
#include <algorithm>
#include <cstring>

#include "game/frame.h"
#include "replay/replay.h"

RacePlaces WorkingRacePlaces()
{
    RacePlaces places;
    ReadSiteLayout();
    places.layout = g_siteLayout;
    PlacePylons();
    std::copy(g_pylons, g_pylons + PYLON_COUNT, places.pylons);
    return places;
}

// A race's result is the race clock and the lap gate, which the aircraft's
// checks do not see: its start must be one every race has, or an edited
// start (a lap already counted, the clock set on, pylons moved closer)
// would rank a card higher and still re-fly to its recorded result. After
// R the first frame starts the race afresh but for where the pylons stand;
// at the first L it goes on from the state as the waiting frames left it,
// whose clock start is the frame before's reading.
static std::string RaceStartProblem(const FlightRecording& flight, const SiteLayout& layout,
                                    const Pylon (&placed)[PYLON_COUNT])
{
    if (memcmp(&g_siteLayout, &layout, sizeof layout) != 0)
        return "another site layout: its places are not this folder's Site.txt's";
    for (int i = 0; i < PYLON_COUNT; ++i)
        if (memcmp(&g_pylons[i].position, &placed[i].position, sizeof placed[i].position) != 0 ||
            g_pylons[i].kind != placed[i].kind)
            return "its pylons are not where every race has them";
    if (g_launched)
        return ""; // the first frame is an R, which starts the race afresh
    bool fresh = g_laps == 0 && g_raceElapsed == 0 && !g_raceClockRunning;
    for (const Pylon& pylon : g_pylons)
        fresh = fresh && !pylon.armed && !pylon.rounded;
    const FrameInput& first = flight.frames.empty() ? FrameInput() : flight.frames[0].input;
    float firstNow = first.clockCount ? (float)(first.clock[0] * 0.001f) : 0;
    fresh = fresh && first.clockCount > 0 && g_raceStartTime <= firstNow && g_raceStartTime > firstNow - 1;
    return fresh ? "" : "its race does not start as a race does: laps, clock or pylons not at their start";
}

// The race clock is read off the clock readings a card holds, which nothing
// in the re-flight checks but the frame timer's own: one held back would
// show a faster race and still re-fly. A live clock never goes back, within
// a frame or from one to the next.
static std::string ClockProblem(const FlightRecording& flight)
{
    uint32_t last = 0;
    for (size_t i = 0; i < flight.frames.size(); ++i) {
        const FrameInput& input = flight.frames[i].input;
        for (int c = 0; c < input.clockCount && c < TAPE_CLOCK_READINGS; ++c) {
            if (input.clock[c] < last)
                return "its clock goes back in frame " + std::to_string(i + 1) + " of " +
                       std::to_string(flight.frames.size()) + ": a live clock never does";
            last = input.clock[c];
        }
    }
    return "";
}

std::string RaceRecordProblem(const FlightRecording& flight, const RacePlaces& places)
{
    std::string start = RaceStartProblem(flight, places.layout, places.pylons);
    return start.empty() ? ClockProblem(flight) : start;
}
