// The pace of frames while the window is hidden: the wait before the next
// frame, given the clock now and when the last frame was presented.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "platform/sdl/sdl_shared.h"

namespace {

struct PaceCase {
    const char* name;
    uint32_t lastFrame; // ms
    uint32_t now;       // ms
    uint32_t wait;      // ms expected
};

void PrintTo(const PaceCase& pace, std::ostream* out) { *out << pace.name; }

struct HiddenPace : ::testing::TestWithParam<PaceCase> {};

TEST_P(HiddenPace, WaitsOutTheRestOfASixtiethOfASecond)
{
    EXPECT_EQ(HiddenFrameWait(GetParam().now, GetParam().lastFrame), GetParam().wait);
}

INSTANTIATE_TEST_SUITE_P(Cases, HiddenPace, ::testing::Values(
    PaceCase{"at_once", 1000, 1000, 16},
    PaceCase{"after_5_ms", 1000, 1005, 11},
    PaceCase{"after_16_ms", 1000, 1016, 0},
    PaceCase{"after_100_ms", 1000, 1100, 0},
    PaceCase{"across_the_wrap_5_ms", 0xFFFFFFFCu, 1, 11},
    PaceCase{"across_the_wrap_100_ms", 0xFFFFFFF0u, 84, 0}),
    [](const ::testing::TestParamInfo<PaceCase>& info) { return std::string(info.param.name); });

} // namespace
