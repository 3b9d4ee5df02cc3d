// The race's lap times: each lap's time as the gate counts it, the best lap
// of the race, and the race time at each lap against the pilot's best race
// at the same lap. They are read off the race clock in the frame that counts
// each lap, so a replay, which runs the same frames, shows the same times.
// What is remembered here only shows: it is not part of the flight state,
// and a flight never reads it.
#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/frame.h"
#include "render/scene.h"

static const int LAPS = (int)RACE_LAPS;
static const float UNKNOWN = NAN; // a lap counted before this memory saw its race

struct LapMemory {
    int counted = 0;        // laps of the race this memory has seen counted
    float splits[LAPS];     // s on the race clock when each lap was counted
    float againstBest[LAPS]; // s of each split over the pilot's best race's; UNKNOWN without one
};
struct BestRace {
    bool exists = false;
    float splits[LAPS];
};
static LapMemory s_laps;
static BestRace s_best;

static bool Known(float value) { return !std::isnan(value); }

// A whole race faster than the best becomes the best, once its screen has
// been left, so that its own laps were shown against the best it raced.
static void KeepIfBest()
{
    if (s_laps.counted < LAPS)
        return;
    for (float split : s_laps.splits)
        if (!Known(split))
            return;
    if (s_best.exists && !(s_laps.splits[LAPS - 1] < s_best.splits[LAPS - 1]))
        return;
    s_best.exists = true;
    for (int i = 0; i < LAPS; ++i)
        s_best.splits[i] = s_laps.splits[i];
}

void NoteLapTimes(float lapsBefore)
{
    int before = std::min((int)lapsBefore, LAPS);
    int after = std::min((int)g_laps, LAPS);
    // Out of step with the race (a re-launch, a replay starting or a frame
    // shown again): the laps it has seen are kept up to where the race is.
    if (s_laps.counted > before) {
        if (before == 0)
            KeepIfBest();
        s_laps.counted = before;
    }
    while (s_laps.counted < after) {
        int lap = s_laps.counted++;
        bool countedNow = lap == before && after == before + 1;
        s_laps.splits[lap] = countedNow ? g_raceElapsed : UNKNOWN;
        s_laps.againstBest[lap] = UNKNOWN;
        if (countedNow && s_best.exists)
            s_laps.againstBest[lap] = g_raceElapsed - s_best.splits[lap];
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

void DrawLapTimes()
{
    const int row = 460;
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
    s_best = BestRace();
}
