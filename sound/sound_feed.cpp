// The frame's side of the sound: once a frame, the record of what is to be
// heard, worked out from the game as the frame left it, and handed over to the
// sound output. The events are counted here, on the frame's thread.
#include <cstring>

#include "aids/aids.h"
#include "app/shell.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "prefs/preferences.h"
#include "sound/sound.h"

bool g_soundOn = true;
bool g_soundChosen = true;
SoundFeed g_soundFeed;

static bool IsCrash(const char* verdict) { return strncmp(verdict, "CRASH!", 6) == 0; }

// A verdict counts once when it appears, and again when it changes, as a
// landing does into a propeller strike when the throttle is opened on the ground.
static void CountVerdict(SoundParameters& parameters, const char* verdict)
{
    const char* last = g_soundFeed.lastVerdict;
    g_soundFeed.lastVerdict = verdict;
    if (!verdict || (last && strcmp(last, verdict) == 0))
        return;
    if (IsCrash(verdict))
        parameters.crashes++;
    else
        parameters.touchdowns++;
}

// A re-launch sets the laps back to 0, which counts nothing.
static void CountLaps(SoundParameters& parameters)
{
    float last = g_soundFeed.lastLaps;
    g_soundFeed.lastLaps = g_laps;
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
    bool showing = FlareCueShowing(aircraft);
    if (showing && !g_soundFeed.lastCue)
        parameters.flareCues++;
    g_soundFeed.lastCue = showing;
}

void FeedSound(const Aircraft& aircraft, const Judgement& judgement)
{
    SoundParameters& parameters = g_soundFeed.parameters;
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
    CountVerdict(counts, ShownVerdict(judgement));
    CountLaps(counts);
    CountFlareCue(counts, aircraft);
    HandSoundParameters(parameters);
}

void ToggleSound()
{
    g_soundOn = !g_soundOn;
    g_soundChosen = g_soundOn;
    WritePreferences();
}
