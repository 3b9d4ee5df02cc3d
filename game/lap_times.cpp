// The race's lap times: each lap's time as the gate counts it, the best lap
// of the race, and the race time at each lap against the pilot's best race
// at the same lap; once the race is over, the pilot's bests. The times are
// read off the race clock in the frame that counts each lap, so a replay,
// which runs the same frames, shows the same times. What is remembered here
// only shows: it is not part of the flight state, and a flight never reads it.
#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/frame.h"
#include "render/scene.h"

static const int LAPS = (int)RACE_LAPS;
static const float UNKNOWN = NAN; // a lap counted before this memory saw its race
static const int LAP_ROW = 460;
static const int BESTS_ROW = 440; // above the laps, clear of the verdict's rows at the top

struct LapMemory {
    int counted = 0;        // laps of the race this memory has seen counted
    float splits[LAPS];     // s on the race clock when each lap was counted
    float againstBest[LAPS]; // s of each split over the pilot's best race's; UNKNOWN without one
};
static LapMemory s_laps;
static PilotBests s_bests;
static bool s_held;

static bool Known(float value) { return !std::isnan(value); }

void SetPilotBests(const PilotBests& bests) { s_bests = bests; }

const PilotBests& CurrentPilotBests() { return s_bests; }

void HoldLapTimes(bool held) { s_held = held; }

void NoteLapTimes(float lapsBefore)
{
    if (s_held)
        return;
    int before = std::min((int)lapsBefore, LAPS);
    int after = std::min((int)g_laps, LAPS);
    // Out of step with the race (a re-launch, a replay starting or a frame
    // shown again): the laps it has seen are kept up to where the race is.
    if (s_laps.counted > before)
        s_laps.counted = before;
    while (s_laps.counted < after) {
        int lap = s_laps.counted++;
        bool countedNow = lap == before && after == before + 1;
        s_laps.splits[lap] = countedNow ? g_raceElapsed : UNKNOWN;
        s_laps.againstBest[lap] = UNKNOWN;
        if (countedNow && s_bests.hasRace)
            s_laps.againstBest[lap] = g_raceElapsed - s_bests.raceSplits[lap];
    }
}

static float LapTime(int lap)
{
    float start = lap == 0 ? 0 : s_laps.splits[lap - 1];
    return s_laps.splits[lap] - start; // UNKNOWN when either is
}

// Hundredths with their sign: ahead of the best is below zero.
static std::string Signed(float seconds)
{
    char text[32];
    snprintf(text, sizeof text, "%+.2f", seconds);
    return text;
}

// Once the race is over: the bests as they stand after it, and which of them
// it set.
static void DrawBests()
{
    if (!(g_flightOver || g_laps >= RACE_LAPS))
        return;
    if (s_bests.hasRace) {
        DrawScreenText(50, BESTS_ROW, "Best race:");
        DrawScreenText(160, BESTS_ROW, "%s", FormatReading(s_bests.raceSplits[LAPS - 1], 4).c_str());
    }
    if (s_bests.hasLap) {
        DrawScreenText(260, BESTS_ROW, "Best lap ever:");
        DrawScreenText(370, BESTS_ROW, "%s", FormatReading(s_bests.lap, 4).c_str());
    }
    const char* news = s_bests.newRace && s_bests.newLap ? "New best race and lap!"
                       : s_bests.newRace                 ? "New best race!"
                       : s_bests.newLap                  ? "New best lap!"
                                                         : nullptr;
    if (news)
        DrawScreenText(440, BESTS_ROW, "%s", news);
}

void DrawLapTimes()
{
    const int row = LAP_ROW;
    DrawBests();
    int last = s_laps.counted - 1;
    if (last < 0)
        return;
    if (Known(LapTime(last))) {
        DrawScreenText(50, row, "Lap %d (sec):", last + 1);
        DrawScreenText(160, row, "%s", FormatReading(LapTime(last), 4).c_str());
    }
    float best = UNKNOWN;
    for (int lap = 0; lap <= last; ++lap) {
        float time = LapTime(lap);
        if (Known(time) && (!Known(best) || time < best))
            best = time;
    }
    if (Known(best)) {
        DrawScreenText(260, row, "Best lap:");
        DrawScreenText(350, row, "%s", FormatReading(best, 4).c_str());
    }
    if (Known(s_laps.againstBest[last])) {
        DrawScreenText(440, row, "Vs best (sec):");
        DrawScreenText(560, row, "%s", Signed(s_laps.againstBest[last]).c_str());
    }
}

void ForgetLapTimes()
{
    s_laps = LapMemory();
    s_bests = PilotBests();
}
