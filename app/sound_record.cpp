// The frame's side of the sound: once a frame, the record of what is to be
// heard, worked out from the game as the frame left it and from what the
// frame found. The events are counted here, on the frame's thread; the
// frame's owner hands the record over.
#include "aids/aids.h"
#include "app/shell.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "sound/sound.h"

bool g_soundOn = true;
bool g_soundChosen = true;

// What the record remembers from one frame to the next to count the events.
struct SoundMemory {
    SoundParameters parameters = SoundParameters(); // the record made last
    Verdict lastVerdict = VERDICT_NONE;             // the verdict the last frame showed
    float lastLaps = 0;                             // g_laps in the last frame
    bool lastCue = false;                           // the flare cue showed in the last frame
};
static SoundMemory s_memory;

// A verdict counts once when it appears, and again when it changes, as a
// landing does into a propeller strike when the throttle is opened on the ground.
static void CountVerdict(SoundParameters& parameters, Verdict verdict)
{
    Verdict last = s_memory.lastVerdict;
    s_memory.lastVerdict = verdict;
    if (!verdict || last == verdict)
        return;
    if (IsCrash(verdict))
        parameters.crashes++;
    else
        parameters.touchdowns++;
}

// A re-launch sets the laps back to 0, which counts nothing.
static void CountLaps(SoundParameters& parameters)
{
    float last = s_memory.lastLaps;
    s_memory.lastLaps = g_laps;
    if (!(g_laps > last))
        return;
    if (last < RACE_LAPS && g_laps >= RACE_LAPS)
        parameters.raceCompletions++;
    else
        parameters.laps++;
}

// The flare cue counts each time it comes up, not in every frame it shows.
static void CountFlareCue(SoundParameters& parameters, const Aircraft& aircraft)
{
    bool showing = FlareCueShowing(aircraft, g_flying);
    if (showing && !s_memory.lastCue)
        parameters.flareCues++;
    s_memory.lastCue = showing;
}

const SoundParameters& MakeSoundRecord(const Aircraft& aircraft, const FrameFindings& findings)
{
    SoundParameters& parameters = s_memory.parameters;
    parameters.on = g_soundOn;
    parameters.flying = g_flying;
    parameters.throttle = g_fullThrust > 0 ? aircraft.thrust / g_fullThrust : 0;
    parameters.airspeed = aircraft.speed;
    parameters.distance = ViewerDistance(aircraft);
    parameters.closingSpeed = ViewerClosingSpeed(aircraft);
    parameters.view = g_viewMode;
    // What happens while the sound is off is not counted, so none of it can be
    // heard once it is back on, whichever records the audio thread read.
    SoundParameters unheard = parameters;
    SoundParameters& counts = g_soundOn ? parameters : unheard;
    CountVerdict(counts, findings.shown);
    CountLaps(counts);
    CountFlareCue(counts, aircraft);
    return parameters;
}

void HandOverSound(const FrameFindings& findings)
{
    const SoundParameters& record = MakeSoundRecord(g_aircraft, findings);
    HandSoundRecord(&record, sizeof record);
}

void ForgetSoundRecord() { s_memory = SoundMemory(); }

void ToggleSound()
{
    g_soundOn = !g_soundOn;
    g_soundChosen = g_soundOn;
}
