// The radio's health from its own reports: how often and how evenly they
// come, how still a let-go stick is against the dead zone, whether the sticks
// reach their ends or wrap at them, and how long a report takes to be shown.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "radio/radio.h"

static const uint64_t MICROSECONDS = 1000000;
static const uint64_t HEALTH_WINDOW = 2 * MICROSECONDS; // of reports judged
// Reports further apart than this are a stick held still, not the rate.
static const uint64_t PAUSE = 50000;
static const size_t MIN_INTERVALS = 20;      // of a moving stick before its rate is judged
static const double SLOW_RATE = 100;         // reports a second: below it a frame may wait for one
static const double JITTER_LIMIT_MS = 2;     // the spread of the reports' spacing, and
static const double JITTER_LIMIT_SHARE = 0.25; // as a share of the spacing itself
// A let-go stick is one that stayed this close to its rest (a share of its
// travel) for this long.
static const double LET_GO_SHARE = 0.10;
static const uint64_t STILL_TIME = MICROSECONDS;
static const double STEADY_SPREAD = 0.01; // a stick whose readings spread less sits still
static const double TRIED_SHARE = 0.5;  // a side pushed this far has been tried for its end
static const double REACHED_SHARE = 0.97; // and this far reaches it
static const int WRAP_READING = 24576;  // three quarters of each side: a jump end to end wraps
static const size_t DELAYS_KEPT = 240;
static const size_t FRAMES_KEPT = 61;
static const size_t MIN_DELAYS = 10;
static const double DELAY_LIMIT_FRAMES = 2.5; // one frame waiting, one drawing, a little over

static std::string Format(const char* format, double a, double b = 0, double c = 0)
{
    char text[160];
    snprintf(text, sizeof text, format, a, b, c);
    return text;
}

void StartRadioWatch(RadioWatch* watch, const std::vector<int>& axes, uint64_t now)
{
    *watch = RadioWatch();
    watch->startedAt = now;
    for (int axis = 0; axis < WATCHED_AXES; axis++) {
        watch->seen[axis] = axis < (int)axes.size();
        int reading = watch->seen[axis] ? axes[axis] : 0;
        watch->last[axis] = watch->lowest[axis] = watch->highest[axis] = reading;
        watch->wrapped[axis] = false;
    }
}

void NoteReports(RadioWatch& watch, const std::vector<JoystickReport>& reports, uint64_t presentedAt)
{
    if (presentedAt) {
        for (uint64_t arrival : watch.unseen)
            if (presentedAt >= arrival)
                watch.delays.push_back((presentedAt - arrival) / 1000.0);
        while (watch.delays.size() > DELAYS_KEPT)
            watch.delays.pop_front();
        if (watch.presented.empty() || watch.presented.back() != presentedAt)
            watch.presented.push_back(presentedAt);
        while (watch.presented.size() > FRAMES_KEPT)
            watch.presented.pop_front();
    }
    watch.unseen.clear();
    for (const JoystickReport& report : reports) {
        watch.unseen.push_back(report.microseconds);
        watch.recent.push_back(report);
        int axis = report.axis;
        if (axis < 0 || axis >= WATCHED_AXES)
            continue;
        int before = watch.last[axis];
        if (watch.seen[axis] && abs(before) >= WRAP_READING && abs(report.reading) >= WRAP_READING &&
            (before < 0) != (report.reading < 0))
            watch.wrapped[axis] = true;
        if (!watch.seen[axis])
            watch.lowest[axis] = watch.highest[axis] = report.reading;
        watch.seen[axis] = true;
        watch.last[axis] = report.reading;
        watch.lowest[axis] = std::min(watch.lowest[axis], report.reading);
        watch.highest[axis] = std::max(watch.highest[axis], report.reading);
    }
    if (!watch.recent.empty()) {
        uint64_t newest = watch.recent.back().microseconds;
        while (newest - watch.recent.front().microseconds > HEALTH_WINDOW)
            watch.recent.pop_front();
    }
}

// The spacing of the reports of the axis that reported most, leaving out the
// pauses of a stick held still.
static std::vector<double> MovingIntervals(const RadioWatch& watch)
{
    int counts[WATCHED_AXES] = {};
    for (const JoystickReport& report : watch.recent)
        if (report.axis >= 0 && report.axis < WATCHED_AXES)
            counts[report.axis]++;
    int busiest = (int)(std::max_element(counts, counts + WATCHED_AXES) - counts);
    std::vector<double> intervals;
    bool any = false;
    uint64_t previous = 0;
    for (const JoystickReport& report : watch.recent) {
        if (report.axis != busiest)
            continue;
        if (any && report.microseconds - previous < PAUSE)
            intervals.push_back((report.microseconds - previous) / 1000.0);
        previous = report.microseconds;
        any = true;
    }
    return intervals;
}

static void JudgeRate(const RadioWatch& watch, RadioHealth* health)
{
    std::vector<double> intervals = MovingIntervals(watch);
    if (intervals.size() < MIN_INTERVALS) {
        health->rate = {HEALTH_WAITING, "Reports: move a stick about briskly to measure"};
        health->jitter = {HEALTH_WAITING, "Spacing: measured with the reports"};
        return;
    }
    double sum = 0;
    for (double interval : intervals)
        sum += interval;
    double mean = sum / intervals.size();
    double rate = mean > 0 ? 1000 / mean : 0;
    if (rate < SLOW_RATE)
        health->rate = {HEALTH_FAULT, Format("Reports only %.0f times a second: its USB mode or its link is slow", rate)};
    else
        health->rate = {HEALTH_FINE, Format("Reports %.0f times a second: fine", rate)};
    double squares = 0;
    for (double interval : intervals)
        squares += (interval - mean) * (interval - mean);
    double spread = std::sqrt(squares / intervals.size());
    if (spread > JITTER_LIMIT_MS && spread > JITTER_LIMIT_SHARE * mean)
        health->jitter = {HEALTH_FAULT, Format("Reports %.1f ms apart, give or take %.1f ms: uneven; a wireless "
                                               "link or a busy USB hub holds some back", mean, spread)};
    else
        health->jitter = {HEALTH_FINE, Format("Reports %.1f ms apart, give or take %.1f ms: fine", mean, spread)};
}

static double SideTravel(const JoystickAxis& axis, int reading)
{
    return reading >= axis.rest ? axis.maximum - axis.rest : axis.rest - axis.minimum;
}

static const char* const STICK_NAMES[2] = {"Aileron", "Elevator"};
// Where each stick goes at its lower and its higher readings, unreversed.
static const char* const LOW_SIDES[2] = {"left", "forward"};
static const char* const HIGH_SIDES[2] = {"right", "back"};

static HealthLine JudgeNoise(const RadioWatch& watch, const JoystickAxis& axis, double deadZone, const char* name,
                             uint64_t now)
{
    if (axis.axis < 0 || axis.axis >= WATCHED_AXES || !watch.seen[axis.axis])
        return {HEALTH_WAITING, std::string(name) + " at rest: not read yet"};
    // The stick is still where its last report left it.
    double furthest = 0, lowest = 1, highest = -1;
    auto take = [&](int reading) {
        double share = (reading - axis.rest) / SideTravel(axis, reading);
        furthest = std::max(furthest, std::fabs(share));
        lowest = std::min(lowest, share);
        highest = std::max(highest, share);
    };
    take(watch.last[axis.axis]);
    for (const JoystickReport& report : watch.recent)
        if (report.axis == axis.axis && now - report.microseconds <= STILL_TIME)
            take(report.reading);
    if (furthest > LET_GO_SHARE || now - watch.startedAt < STILL_TIME)
        return {HEALTH_WAITING, std::string(name) + " at rest: let go of it to measure"};
    double percent = furthest * 100, dead = deadZone * 100;
    if (furthest <= deadZone)
        return {HEALTH_FINE, std::string(name) + Format(" at rest: within %.1f %% of its centre, inside the %.0f %% "
                                                        "dead zone: fine", percent, dead)};
    if (highest - lowest < STEADY_SPREAD)
        return {HEALTH_FAULT, std::string(name) + Format(" rests %.1f %% off its centre, past the %.0f %% dead zone: "
                                                         "its centre moved; set it up again", percent, dead)};
    return {HEALTH_FAULT, std::string(name) + Format(" at rest wanders %.1f %% from its centre, past the %.0f %% dead "
                                                     "zone: a worn stick or a noisy link", percent, dead)};
}

static HealthLine JudgeTravel(const RadioWatch& watch, const JoystickAxis& axis, int stick)
{
    std::string name = STICK_NAMES[stick];
    if (axis.axis < 0 || axis.axis >= WATCHED_AXES || !watch.seen[axis.axis])
        return {HEALTH_WAITING, name + " travel: not read yet"};
    if (watch.wrapped[axis.axis])
        return {HEALTH_FAULT, name + " wraps at its end, jumping to the other: lower its end points on the "
                                     "transmitter below 100 %"};
    double low = (axis.rest - watch.lowest[axis.axis]) / (double)(axis.rest - axis.minimum);
    double high = (watch.highest[axis.axis] - axis.rest) / (double)(axis.maximum - axis.rest);
    if (low < TRIED_SHARE || high < TRIED_SHARE)
        return {HEALTH_WAITING, name + " travel: move it to both ends to check"};
    if (low >= REACHED_SHARE && high >= REACHED_SHARE)
        return {HEALTH_FINE, name + " reaches both ends: fine"};
    bool lowShort = low < high;
    const char* side = (lowShort != axis.reversed) ? LOW_SIDES[stick] : HIGH_SIDES[stick];
    return {HEALTH_FAULT, name + Format(" reaches only %.0f %% of its travel ", std::min(low, high) * 100) + side +
                              ": if that was its end, set it up again"};
}

static void JudgeDelay(const RadioWatch& watch, RadioHealth* health)
{
    if (watch.delays.size() < MIN_DELAYS || watch.presented.size() < 2) {
        health->delay = {HEALTH_WAITING, "Stick to screen: move a stick to measure"};
        return;
    }
    double sum = 0;
    for (double delay : watch.delays)
        sum += delay;
    double delay = sum / watch.delays.size();
    double frame = (watch.presented.back() - watch.presented.front()) / 1000.0 / (watch.presented.size() - 1);
    double frames = frame > 0 ? delay / frame : 0;
    double rate = frame > 0 ? 1000 / frame : 0;
    if (frames > DELAY_LIMIT_FRAMES)
        health->delay = {HEALTH_FAULT, Format("Stick to screen: %.1f frames, %.0f ms at %.0f frames a second: late; "
                                              "the graphics driver holds frames back", frames, delay, rate)};
    else
        health->delay = {HEALTH_FINE, Format("Stick to screen: %.1f frames, %.0f ms at %.0f frames a second: fine",
                                             frames, delay, rate)};
}

RadioHealth JudgeHealth(const RadioWatch& watch, const WatchedSetup& setup, uint64_t now)
{
    RadioHealth health;
    JudgeRate(watch, &health);
    const JoystickAxis* sticks[2] = {&setup.setup.aileron, &setup.setup.elevator};
    for (int stick = 0; stick < 2; stick++) {
        health.noise[stick] = JudgeNoise(watch, *sticks[stick], setup.deadZone, STICK_NAMES[stick], now);
        health.travel[stick] = JudgeTravel(watch, *sticks[stick], stick);
    }
    JudgeDelay(watch, &health);
    return health;
}
