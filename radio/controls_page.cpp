// The controls page's record and its screens' entries: the devices read each
// frame, so one plugged in or pulled out shows at once, the flown one's
// reports watched, and the pilot's steps between the screens.
#include "platform/joystick_reading.h"
#include "platform/posix/files.h"
#include "radio/radio_local.h"

// Keeps the one controls page and moves it on by a frame at a time. UpdateControlsPage reads the
// devices again, takes the waiting reports, follows a set-up, judges the radio's health and only
// then applies the pilot's input. The entries are built anew from the page's state by the drawing
// as well, so `selected` is an index into the same list for both. An entry's action and value tell
// Choose what to do, and nothing is written to joystick.ini except through SaveSetup.
ControlsPage g_controlsPage;
static uint64_t s_lastPresented; // ReadMicroseconds, the last frame's presentation

void NoteFramePresented() { s_lastPresented = ReadMicroseconds(); }

// How the device flies now, as the backend chose it from the same file.
static WatchedSetup FlownSetupOf(const AttachedDevice& device)
{
    JoystickSetup file;
    std::string problem, note;
    bool haveFile = ReadJoystickSetup(JoystickSetupPath(), &file, &problem) == SETUP_READ;
    JoystickSetup setup = SetupForDevice(device.name, device.gamePad, haveFile ? &file : nullptr, &note);
    if (!setup.padMode && !SetupFitsAxes(setup, (int)device.axes.size()))
        setup = DefaultJoystickSetup();
    // The rates screen copies this setup and saves it, so it carries the device's name even when
    // the default was taken.
    setup.device = device.name;
    return {setup, setup.padMode ? PAD_STICK_DEAD_ZONE : STICK_DEAD_ZONE};
}

static void StartWatch(ControlsPage& page)
{
    // A pad reports by its sticks, not by the axes it reads as.
    bool transmitter = page.flown >= 0 && !page.flownSetup.setup.padMode;
    // With no flown device, or with a pad, the watch starts with an empty list of axes.
    StartRadioWatch(&page.watch, transmitter ? page.devices[page.flown].axes : std::vector<int>(),
                    ReadMicroseconds());
}

static void ReadDevices(ControlsPage& page)
{
    // The name is copied before the list is cleared, because `flown` is an index into the old
    // list.
    std::string flownBefore = page.flown >= 0 ? page.devices[page.flown].name : std::string();
    page.devices.clear();
    JoystickReading reading;
    // A device that cannot be read still gets an empty record, so that a place in the list stays
    // the joystick's index, which FlownJoystick and the set-up entries go by.
    for (int index = 0; index < CountJoystickDevices(); index++)
        if (ReadJoystick(index, &reading))
            page.devices.push_back({reading.name, reading.gamePad, reading.axes});
        else
            page.devices.push_back({std::string(), false, {}});
    page.flown = FlownJoystick();
    if (page.flown >= (int)page.devices.size())
        page.flown = -1;
    std::string flownNow = page.flown >= 0 ? page.devices[page.flown].name : std::string();
    // While the same name flies, its setup and its watch are kept: the file is not read again
    // every frame, and the watch is not started over.
    if (flownNow == flownBefore && page.flown >= 0)
        return;
    if (page.flown >= 0)
        page.flownSetup = FlownSetupOf(page.devices[page.flown]);
    StartWatch(page);
    // The screens of the flown device make no sense without it.
    if (page.flown < 0 && (page.screen == SCREEN_RATES || page.screen == SCREEN_HEALTH)) {
        // This does not pass through LeaveScreen, so rates changed but not yet saved are dropped
        // with the device.
        page.screen = SCREEN_DEVICES;
        page.selected = 0;
    }
}

void OpenControlsPage(WindowHandle window)
{
    ControlsPage& page = g_controlsPage;
    // A fresh record drops the notice and the set-up of an earlier opening. `flown` must be -1
    // before ReadDevices, which would otherwise look it up in the empty list.
    page = ControlsPage();
    page.open = true;
    page.window = window;
    page.screen = SCREEN_DEVICES;
    page.flown = -1;
    ReadDevices(page);
    StartWatch(page);
    WatchJoystickReports(true);
}

void CloseControlsPage()
{
    if (!g_controlsPage.open)
        return;
    WatchJoystickReports(false);
    g_controlsPage.open = false;
}

bool ControlsPageOpen() { return g_controlsPage.open; }

bool ControlsPageTakesSticks()
{
    // The screens on which the pilot moves the sticks for the page itself. Closing leaves `screen`
    // as it was, hence the test of `open`.
    ControlsScreen screen = g_controlsPage.screen;
    return g_controlsPage.open && (screen == SCREEN_STEP || screen == SCREEN_RATES || screen == SCREEN_HEALTH);
}

static std::string Percent(int value) { return std::to_string(value) + " %"; }

static std::vector<ControlsPageEntry> RateEntries(const JoystickSetup& rates)
{
    std::vector<ControlsPageEntry> entries = {
        {"Aileron rate: " + Percent(rates.aileron.rate), ENTRY_ADJUST, AILERON_RATE},
        {"Aileron expo: " + Percent(rates.aileron.expo), ENTRY_ADJUST, AILERON_EXPO},
        {"Elevator rate: " + Percent(rates.elevator.rate), ENTRY_ADJUST, ELEVATOR_RATE},
        {"Elevator expo: " + Percent(rates.elevator.expo), ENTRY_ADJUST, ELEVATOR_EXPO},
    };
    // `padMode` is 0 for a transmitter, which therefore gets no mode line.
    if (rates.padMode)
        entries.push_back({"Mode " + std::to_string(rates.padMode) + ": " + DescribeControls(rates), ENTRY_ADJUST,
                           PAD_MODE});
    return entries;
}

std::vector<ControlsPageEntry> ControlsPageEntries(const ControlsPage& page)
{
    std::vector<ControlsPageEntry> entries;
    switch (page.screen) {
    case SCREEN_DEVICES:
        for (size_t index = 0; index < page.devices.size(); index++)
            entries.push_back({"Set up " + (page.devices[index].name.empty() ? std::string("(no name)")
                                                                             : page.devices[index].name),
                               ENTRY_SET_UP, (int)index});
        if (page.flown >= 0) {
            entries.push_back({"Rates and expo", ENTRY_RATES, 0});
            entries.push_back({"Radio health", ENTRY_HEALTH, 0});
        }
        break;
    case SCREEN_PAD_MODE:
        entries.push_back({"Mode 2: " + DescribeControls(PadSetup(2)), ENTRY_MODE, 2});
        entries.push_back({"Mode 1: " + DescribeControls(PadSetup(1)), ENTRY_MODE, 1});
        entries.push_back({"Neither: calibrate its sticks as a transmitter's", ENTRY_CALIBRATE, 0});
        break;
    case SCREEN_STEP:
        if (page.setUp.step == STEP_THROTTLE_IDLE) {
            entries.push_back({"Next: the throttle is at idle", ENTRY_NEXT, 0});
            entries.push_back({"There is no throttle stick", ENTRY_NO_THROTTLE, 0});
        } else
            entries.push_back({"Next", ENTRY_NEXT, 0});
        break;
    case SCREEN_FOUND:
        if (page.setUp.problem.empty())
            entries.push_back({"Save to joystick.ini", ENTRY_SAVE, 0});
        else
            entries.push_back({"Try again", ENTRY_AGAIN, 0});
        break;
    case SCREEN_RATES:
        entries = RateEntries(page.rates);
        break;
    case SCREEN_HEALTH:
        break;
    }
    bool unsaved = page.screen == SCREEN_FOUND && page.setUp.problem.empty();
    // Back ends the list on every screen, so the list is never empty and UpdateControlsPage can
    // divide by its length.
    entries.push_back({unsaved ? "Back: nothing saved" : "Back", ENTRY_BACK, 0});
    return entries;
}

// Saved whole or not at all; the backend then flies by it at once.
static bool SaveSetup(ControlsPage& page, const JoystickSetup& setup)
{
    std::string path = JoystickSetupPath();
    if (path.empty()) {
        page.notice = UserFolderMissing(USER_CONFIG) + ", so there is no place for joystick.ini: nothing saved";
        return false;
    }
    if (!WriteJoystickSetup(path, setup)) {
        page.notice = "Cannot write " + path + "; nothing saved";
        return false;
    }
    // Only after the file is written, since the backend takes its setup from there.
    CaptureJoystick(page.window);
    page.notice = "Saved to " + path;
    return true;
}

static void Adjust(ControlsPage& page, int setting, int change)
{
    JoystickSetup& rates = page.rates;
    // In the order of the settings' constants, which are the indexes. PAD_MODE is one past the
    // end, so it has to be handled before the lookup below.
    int* values[PAD_MODE] = {&rates.aileron.rate, &rates.aileron.expo, &rates.elevator.rate, &rates.elevator.expo};
    if (setting == PAD_MODE) {
        // The other mode's setup replaces the whole record, so the device's name and the four
        // rates are carried over by hand.
        JoystickSetup pad = PadSetup(rates.padMode == 1 ? 2 : 1);
        pad.device = rates.device;
        pad.aileron.rate = rates.aileron.rate;
        pad.aileron.expo = rates.aileron.expo;
        pad.elevator.rate = rates.elevator.rate;
        pad.elevator.expo = rates.elevator.expo;
        rates = pad;
    } else {
        bool rate = setting == AILERON_RATE || setting == ELEVATOR_RATE;
        int low = rate ? RATE_MIN : EXPO_MIN, high = rate ? RATE_MAX : EXPO_MAX;
        int value = *values[setting] + change * RATE_STEP;
        *values[setting] = value < low ? low : value > high ? high : value;
    }
    // Set even when the value was already at its limit, so leaving the screen then saves too.
    page.ratesChanged = true;
}

static void GoTo(ControlsPage& page, ControlsScreen screen)
{
    page.screen = screen;
    page.selected = 0;
}

static void LeaveScreen(ControlsPage& page)
{
    if (page.screen == SCREEN_DEVICES) {
        CloseControlsPage();
        return;
    }
    // The screen is left whether or not the save succeeds; the notice stays and tells the outcome
    // on the devices screen.
    if (page.screen == SCREEN_RATES && page.ratesChanged)
        SaveSetup(page, page.rates);
    GoTo(page, SCREEN_DEVICES);
}

static void Choose(ControlsPage& page, const ControlsPageEntry& entry)
{
    // Cleared first, as the action may set a notice of its own.
    page.notice.clear();
    switch (entry.action) {
    case ENTRY_SET_UP:
        StartSetUp(page, entry.value);
        break;
    case ENTRY_RATES:
        page.rates = page.flownSetup.setup;
        // Looking at the rates without changing one writes no file.
        page.ratesChanged = false;
        GoTo(page, SCREEN_RATES);
        break;
    case ENTRY_HEALTH:
        StartWatch(page);
        GoTo(page, SCREEN_HEALTH);
        break;
    case ENTRY_MODE: {
        JoystickSetup pad = PadSetup(entry.value);
        pad.device = page.setUp.name;
        // A failed save stays on this screen, with the notice saying why.
        if (SaveSetup(page, pad))
            GoTo(page, SCREEN_DEVICES);
        break;
    }
    case ENTRY_CALIBRATE:
        StartSticks(page);
        break;
    case ENTRY_NEXT:
    case ENTRY_NO_THROTTLE:
        TakeStep(page, entry.action == ENTRY_NO_THROTTLE);
        break;
    case ENTRY_SAVE:
        if (SaveSetup(page, page.setUp.found))
            GoTo(page, SCREEN_DEVICES);
        break;
    case ENTRY_AGAIN:
        StartSticks(page);
        break;
    case ENTRY_ADJUST:
        // Choosing steps only the mode, which has just two values; rates and expo need left or
        // right to give a direction.
        if (entry.value == PAD_MODE)
            Adjust(page, entry.value, 1);
        break;
    case ENTRY_BACK:
        LeaveScreen(page);
        break;
    }
}

void UpdateControlsPage(const ControlsPageInput& input)
{
    ControlsPage& page = g_controlsPage;
    if (!page.open)
        return;
    // Before all else, since the set-up, the health and the entries below go by this frame's
    // devices.
    ReadDevices(page);
    std::vector<JoystickReport> reports;
    TakeJoystickReports(&reports);
    NoteReports(page.watch, reports, s_lastPresented);
    if (page.screen == SCREEN_STEP || page.screen == SCREEN_PAD_MODE)
        FollowSetUp(page);
    page.health = JudgeHealth(page.watch, page.flownSetup, ReadMicroseconds());
    // Built after FollowSetUp, so that they belong to the state it leaves.
    std::vector<ControlsPageEntry> entries = ControlsPageEntries(page);
    int count = (int)entries.size();
    // The list may have shrunk since the last frame: with six entries and Back chosen at 5,
    // pulling out a device that is not flown leaves five, and 4 is Back again.
    if (page.selected >= count)
        page.selected = count - 1;
    // Adding `count` keeps the sum from going negative: of five entries, up from 0 gives (0 + 4) %
    // 5 = 4.
    if (input.up)
        page.selected = (page.selected + count - 1) % count;
    if (input.down)
        page.selected = (page.selected + 1) % count;
    // Left and right are back and choose, as in the menu, but on a setting.
    const ControlsPageEntry& entry = entries[page.selected];
    // A setting takes left and right before they can mean back and choose; `back` itself still
    // leaves.
    if (entry.action == ENTRY_ADJUST && (input.left || input.right))
        Adjust(page, entry.value, input.right ? 1 : -1);
    else if (input.back || input.left)
        LeaveScreen(page);
    else if (input.choose || input.right)
        Choose(page, entry);
}
