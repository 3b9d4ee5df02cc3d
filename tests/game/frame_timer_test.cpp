// The frame timer: the title once a second and the physics step, which is the
// reciprocal of the last closed second's frame count. Each test runs in a
// process of its own (CTest), so the timer starts from zero here.
#include <gtest/gtest.h>

#include "game/frame.h"
#include "flight/aircraft.h"
#include "platform/scripted/scripted.h"
#include "program_state.h"

namespace {

struct FrameTimer : ::testing::Test {
    std::vector<std::string> titles; // every title text the timer gave, in order
    void SetUp() override { ResetProgramState(); }
    void TickAt(uint32_t milliseconds)
    {
        SetClockMilliseconds(milliseconds);
        if (const char* title = TickFrameTimer())
            titles.push_back(title);
    }
};

TEST_F(FrameTimer, FirstFrameShowsOneAndKeepsTheStepAtZero)
{
    TickAt(5000);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles.back(), "Current Frames Per Second: 1");
    EXPECT_EQ(g_frameTime, 0.0f);
}

TEST_F(FrameTimer, SixtyFramesInASecondGiveASixtiethStep)
{
    TickAt(5000);
    // 59 frames within the second, the 60th closes it just past one second.
    for (int frame = 1; frame < 60; frame++)
        TickAt(5000 + frame * 16);
    EXPECT_EQ(titles.size(), 1u);
    TickAt(6001);
    EXPECT_EQ(titles.back(), "Current Frames Per Second: 60");
    EXPECT_EQ(g_frameTime, 1.0f / 60.0f);

    // A slow second of two frames keeps the last step; the count is still shown.
    TickAt(6500);
    TickAt(7002);
    EXPECT_EQ(titles.back(), "Current Frames Per Second: 2");
    EXPECT_EQ(g_frameTime, 1.0f / 60.0f);

    // Three frames is enough to set a new one.
    TickAt(7300);
    TickAt(7600);
    TickAt(8003);
    EXPECT_EQ(titles.back(), "Current Frames Per Second: 3");
    EXPECT_EQ(g_frameTime, 1.0f / 3.0f);
}

TEST_F(FrameTimer, ExactlyOneSecondDoesNotCloseTheSecond)
{
    TickAt(4000);
    TickAt(5000);
    EXPECT_EQ(titles.size(), 1u);
    TickAt(5001);
    EXPECT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles.back(), "Current Frames Per Second: 2");
}

TEST_F(FrameTimer, StepIsTheCountNotTheElapsedTime)
{
    TickAt(5000);
    for (int frame = 1; frame < 60; frame++)
        TickAt(5000 + frame * 16);
    TickAt(6200); // the 60th frame was long: the second lasted 1.2 s
    EXPECT_EQ(titles.back(), "Current Frames Per Second: 60");
    EXPECT_EQ(g_frameTime, 1.0f / 60.0f);
}

} // namespace
