// The frame timer: the frame rate in the title once a second, and the physics
// step, which is the reciprocal of the last closed second's frame count, times
// the clock rate (half in slow motion).
#include <cstdio>

#include "aids/aids.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "platform/platform.h"

static float framesThisSecond;
static float lastSecondMark; // s
static char frameTitle[64];
static float appliedClockRate = 1;

const char* TickFrameTimer()
{
    const char* title = nullptr;
    float now = (float)(ReadMilliseconds() * 0.001f);
    framesThisSecond += 1;
    // Strictly more than a second: a difference of exactly one does not count.
    if (now - lastSecondMark > 1.0f) {
        lastSecondMark = now;
        snprintf(frameTitle, sizeof frameTitle, "Current Frames Per Second: %d", (int)framesThisSecond);
        // Two frames or fewer would make a step too coarse to fly; keep the last one.
        if (framesThisSecond > 2)
            g_frameTime = appliedClockRate / framesThisSecond;
        title = frameTitle;
        framesThisSecond = 0;
    }
    // A new clock rate applies from this frame on, not from the next second.
    if (ClockRate() != appliedClockRate) {
        g_frameTime = g_frameTime * (ClockRate() / appliedClockRate);
        appliedClockRate = ClockRate();
    }
    return title;
}

FrameTimerState ReadFrameTimer() { return {framesThisSecond, lastSecondMark, appliedClockRate}; }

void SetFrameTimer(const FrameTimerState& state)
{
    framesThisSecond = state.framesThisSecond;
    lastSecondMark = state.lastSecondMark;
    appliedClockRate = state.appliedClockRate;
}
