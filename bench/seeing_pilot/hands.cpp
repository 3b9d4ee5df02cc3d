// The pilot's hands: keys pressed, held and let go at moments of wall time,
// after a person's reaction and for a person's hold.
#include <algorithm>
#include <cstdio>

#include "bench/seeing_pilot/seeing_pilot.h"
#include "platform/platform.h"
#include "platform/scripted/scripted.h"

double Reaction() { return Uniform(150, 350); }
double TapMs() { return Uniform(100, 150); }
double Held(double meantMs) { return meantMs * Uniform(0.8, 1.2); }
double Now() { return g_wallMs; }

void RunUntil(double wallMs)
{
    // Each FlyFrame moves g_wallMs on by one frame, so this ends up to a frame past the moment
    // asked, and flies nothing if that is already past.
    while (g_wallMs < wallMs)
        FlyFrame();
}

double WaitFor(const std::function<bool()>& seen, double seconds)
{
    double until = g_wallMs + seconds * 1000;
    while (g_wallMs < until) {
        FlyFrame();
        // g_seen changes only on frames the pilot looks at, so the others are not tested. A
        // timeout gives -1.
        if (g_looked && seen())
            return g_wallMs;
    }
    return -1;
}

struct HeldKey {
    int key;
    double from, to; // ms of wall time: held in the frames polled in [from, to)
};
// Entries stay after their key is let go: ArrowSeconds and TrainerOn work from the whole history.
static std::vector<HeldKey> s_keys;

void HoldKeysDue(double ms)
{
    // The keyboard is rebuilt from s_keys each frame, so a key whose time has run out comes up
    // without an event of its own.
    ReleaseAllKeys();
    for (const HeldKey& held : s_keys)
        if (ms >= held.from && ms < held.to)
            HoldKey(held.key, true);
}

double Tap(int key, double at) { double to = at + TapMs(); s_keys.push_back({key, at, to}); return to; }
double Hold(int key, double at, double meantMs) { double to = at + Held(meantMs); s_keys.push_back({key, at, to}); return to; }
// The far-off end means held until Release brings it nearer.
void Press(int key, double at) { s_keys.push_back({key, at, 1e18}); }
void Release(int key, double at)
{
    for (HeldKey& held : s_keys)
        if (held.key == key && held.to > at)
            held.to = std::max(at, held.from + TapMs());
}

double Settle()
{
    while (RecordedTitles().empty() || RecordedTitles().back().rfind("Current Frames Per Second", 0) != 0)
        FlyFrame();
    return Now() + Uniform(1000, 2000);
}

bool VerdictShown()
{
    return g_seen.verdict.rfind("CRASH!", 0) == 0 || g_seen.verdict == "Nice landing!";
}

void SetVerdict(Try& result, const std::string& verdict)
{
    std::snprintf(result.verdict, sizeof result.verdict, "%s", verdict.empty() ? "no verdict" : verdict.c_str());
}

void HoldDownToTheGround(Try& result, double at, double seconds)
{
    Press(VKEY_DOWN, at);
    double seen = WaitFor(VerdictShown, seconds);
    SetVerdict(result, g_seen.verdict);
    // After a timeout Down stays held.
    if (seen >= 0)
        Release(VKEY_DOWN, seen + Reaction());
}

// "Press 1 (engine off) while the model waits, then L, then hold Down."

double ArrowSeconds(double fromMs, double toMs)
{
    double seconds = 0;
    for (const HeldKey& held : s_keys) {
        int way = held.key == VKEY_RIGHT ? 1 : held.key == VKEY_LEFT ? -1 : 0;
        // For the window 1000 to 1500, Right held from 1200 on overlaps by 300 ms and adds 0.3;
        // Left would take 0.3 away.
        double overlap = std::min(toMs, held.to) - std::max(fromMs, held.from);
        if (way && overlap > 0)
            seconds += way * overlap / 1000;
    }
    return seconds;
}

bool ArrowHeld(int key, double ms)
{
    return std::any_of(s_keys.begin(), s_keys.end(),
                       [&](const HeldKey& held) { return held.key == key && ms >= held.from && ms < held.to; });
}

bool TrainerOn()
{
    // Each T toggles, so an odd count means on. A tap counts once queued, even before its moment
    // comes.
    return std::count_if(s_keys.begin(), s_keys.end(), [](const HeldKey& held) { return held.key == 'T'; }) % 2 == 1;
}
