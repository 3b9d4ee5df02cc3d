// The radio's health on the real backend: a virtual transmitter's aileron
// swept to both ends, then let go with a known noise, its elevator wrapping
// from one end to the other, as the page watching it judges them.
#include "sdl_fixture.h"

#include <string>

#include "radio/radio_local.h"

namespace {

const uint32_t JUDGING_WAIT = 5000; // ms: a let-go stick is judged after a second still

using HealthOnSdl = SdlJoystickTest;

// Frames of the page, each after `move` (given the frame's number), until
// `done` or the wait runs out.
template <typename Move, typename Done>
bool FramesUntil(Move move, Done done)
{
    uint32_t start = SDL_GetTicks();
    for (int frame = 0; SDL_GetTicks() - start < JUDGING_WAIT; frame++) {
        move(frame);
        SDL_Delay(5);
        UpdateControlsPage({});
        if (done())
            return true;
    }
    return false;
}

TEST_F(HealthOnSdl, TravelWrapsAndNoiseOfAVirtualTransmitter)
{
    int device = Attach("Noisy Radio", 4);
    TakeFor(30);
    OpenControlsPage(s_window);
    const ControlsPageInput DOWN = {false, true, false, false, false, false};
    const ControlsPageInput CHOOSE = {false, false, false, false, true, false};
    for (const ControlsPageInput& input : {DOWN, DOWN, CHOOSE})
        UpdateControlsPage(input);
    ASSERT_EQ(g_controlsPage.screen, SCREEN_HEALTH);
    const RadioHealth& health = g_controlsPage.health;

    const int16_t ENDS[] = {-32768, 0, 32767, 0};
    EXPECT_TRUE(FramesUntil([&](int frame) { SetAxis(device, 0, ENDS[frame % 4]); },
                            [&] { return health.travel[0].state != HEALTH_WAITING; }));
    EXPECT_EQ(health.travel[0].text, "Aileron reaches both ends: fine");

    const int16_t WRAPPING[] = {0, 30000, 32767, -32768, -30000};
    EXPECT_TRUE(FramesUntil([&](int frame) { SetAxis(device, 1, WRAPPING[frame % 5]); },
                            [&] { return health.travel[1].state == HEALTH_FAULT; }));
    EXPECT_EQ(health.travel[1].text, "Elevator wraps at its end, jumping to the other: lower its end points on the "
                                     "transmitter below 100 %");

    // Let go, with 5 % of noise either side of the rest.
    EXPECT_TRUE(FramesUntil([&](int frame) { SetAxis(device, 0, frame % 2 ? 1638 : -1638); },
                            [&] { return health.noise[0].state != HEALTH_WAITING; }));
    EXPECT_EQ(health.noise[0].text,
              "Aileron at rest wanders 5.0 % from its centre, past the 3 % dead zone: a worn stick or a noisy link");
    CloseControlsPage();
}

} // namespace
