// How a flight can end, and the words the screen gives each ending.
#include <cstring>

#include "game/frame.h"

// Turns verdicts into screen words and back through one table indexed by verdict, so its rows must
// keep the enum's order.
static const char* const VERDICT_TEXTS[VERDICT_COUNT] = {
    nullptr,
    "Nice landing!",
    "CRASH! -- Not in landing field",
    "CRASH! -- Airspeed too high",
    "CRASH! -- Decent rate too great",
    "CRASH! -- Caught a wingtip",
    "CRASH! -- Nose too high",
    "CRASH! -- Nose too low",
    "CRASH! -- Prop strike",
    "CRASH! -- Hit a pylon",
};

const char* VerdictText(Verdict verdict)
{
    return verdict > VERDICT_NONE && verdict < VERDICT_COUNT ? VERDICT_TEXTS[verdict] : nullptr;
}

// Counts every verdict after the nice landing as a crash.
bool IsCrash(Verdict verdict) { return verdict > VERDICT_NICE_LANDING && verdict < VERDICT_COUNT; }

Verdict VerdictOfText(const char* text)
{
    // Starts past the null entry, which strcmp cannot take; a null text ends the loop at once.
    for (int verdict = VERDICT_NONE + 1; text && verdict < VERDICT_COUNT; verdict++)
        if (strcmp(text, VERDICT_TEXTS[verdict]) == 0)
            return (Verdict)verdict;
    return VERDICT_NONE;
}
