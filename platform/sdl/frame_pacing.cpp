// Frame pacing while nobody can see the window: frames are spaced about a
// sixtieth of a second apart instead of following one another at full speed.
#include "platform/sdl/sdl_shared.h"

static const uint32_t HIDDEN_FRAME_MS = 16; // about 60 frames a second

// Unsigned differences keep the wait right across the clock's wrap.
uint32_t FrameWait(uint32_t now, uint32_t lastFrame, uint32_t period)
{
    uint32_t elapsed = now - lastFrame;
    return elapsed < period ? period - elapsed : 0;
}

uint32_t HiddenFrameWait(uint32_t now, uint32_t lastFrame) { return FrameWait(now, lastFrame, HIDDEN_FRAME_MS); }
