// The real backend's reports of the flown joystick, with SDL virtual
// joysticks: each axis change kept with its moment while watched, found by
// the backend's own looks at the device between the main loop's pumps;
// nothing kept otherwise or from another device; a pad's reports by its sticks.
#include "sdl_fixture.h"

#include <algorithm>
#include <vector>

#include "joystick_setup/joystick_setup.h"

namespace {

using JoystickReports = SdlJoystickTest;

const uint32_t SETTLE = 30; // ms for the backend to see a device come or go

const uint32_t REPORT_WAIT = 1000; // ms for a watched report to come

// The reports kept after each of `moves` (axis, reading), waiting after each
// for its own report to come, and none pumped in between: only the backend's
// own looks at the device bring them. Unwatched, or from a device that does
// not fly, nothing comes, and the wait is cut short by SETTLE. Waiting for
// any report could stop at another one: SDL may send a device's axes as they
// stand when it is opened again.
std::vector<JoystickReport> ReportsOf(SdlJoystickTest& test, int device, const std::vector<std::pair<int, int>>& moves,
                                      uint32_t wait = REPORT_WAIT)
{
    std::vector<JoystickReport> reports, taken;
    TakeJoystickReports(&taken); // whatever came before
    for (const auto& move : moves) {
        test.SetAxis(device, move.first, (int16_t)move.second);
        auto itsOwn = [&](const JoystickReport& report) {
            return report.axis == move.first && report.reading == move.second;
        };
        size_t before = reports.size();
        uint32_t start = SDL_GetTicks();
        while (std::none_of(reports.begin() + before, reports.end(), itsOwn) && SDL_GetTicks() - start < wait) {
            SDL_Delay(1);
            TakeJoystickReports(&taken);
            reports.insert(reports.end(), taken.begin(), taken.end());
        }
    }
    return reports;
}

TEST_F(JoystickReports, EachChangeOfTheFlownJoystickIsKeptInOrderWithItsMoment)
{
    int device = Attach("Reporting Radio", 4);
    TakeFor(SETTLE);
    ASSERT_EQ(FlownJoystick(), device);
    WatchJoystickReports(true);
    uint64_t before = ReadMicroseconds();
    std::vector<JoystickReport> reports = ReportsOf(*this, device, {{0, 1000}, {2, -5000}, {0, 2000}});
    uint64_t after = ReadMicroseconds();
    WatchJoystickReports(false);
    ASSERT_EQ(reports.size(), 3u);
    const int AXES[] = {0, 2, 0}, READINGS[] = {1000, -5000, 2000};
    for (size_t index = 0; index < reports.size(); index++) {
        EXPECT_EQ(reports[index].axis, AXES[index]);
        EXPECT_EQ(reports[index].reading, READINGS[index]);
        EXPECT_GE(reports[index].microseconds, before);
        EXPECT_LE(reports[index].microseconds, after);
    }
    EXPECT_LT(reports[0].microseconds, reports[1].microseconds);
    EXPECT_LT(reports[1].microseconds, reports[2].microseconds);
}

TEST_F(JoystickReports, NoneAreKeptUnwatchedNorFromADeviceThatDoesNotFly)
{
    int flown = Attach("Flown Radio", 2);
    int other = Attach("Other Radio", 2);
    TakeFor(SETTLE);
    ASSERT_EQ(FlownJoystick(), flown);
    EXPECT_TRUE(ReportsOf(*this, flown, {{0, 3000}}, SETTLE).empty());
    TakeFor(SETTLE); // the main loop reads the change, still unwatched
    WatchJoystickReports(true);
    std::vector<JoystickReport> reports = ReportsOf(*this, other, {{0, 7000}, {1, 8000}}, SETTLE);
    std::vector<JoystickReport> flownReports = ReportsOf(*this, flown, {{1, 4000}});
    reports.insert(reports.end(), flownReports.begin(), flownReports.end());
    // SDL itself may send a device's axes as they stand when it is opened
    // again; the moves of the other device never show.
    ASSERT_FALSE(reports.empty());
    for (const JoystickReport& report : reports)
        EXPECT_TRUE(report.reading != 7000 && report.reading != 8000) << report.axis << " " << report.reading;
    EXPECT_EQ(reports.back().axis, 1);
    EXPECT_EQ(reports.back().reading, 4000);
    WatchJoystickReports(false);
}

TEST_F(JoystickReports, AGamePadReportsByItsSticks)
{
    int pad = AttachPad("Reporting Pad");
    TakeFor(SETTLE);
    ASSERT_EQ(FlownJoystick(), pad);
    WatchJoystickReports(true);
    std::vector<JoystickReport> reports = ReportsOf(*this, pad, {{PAD_RIGHT_X, 12000}});
    WatchJoystickReports(false);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].axis, PAD_RIGHT_X);
    EXPECT_EQ(reports[0].reading, 12000);
}

} // namespace
