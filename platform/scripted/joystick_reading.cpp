// The scripted platform's joysticks: the devices, the flown one and the
// reports a test scripts; no stop signal comes to it.
#include "platform/joystick_reading.h"
#include "platform/platform.h"
#include "platform/scripted/scripted.h"

// Holds the joystick state a test sets and hands it back through the platform's reading functions.
// Devices and the clock stay as set until changed or reset, while reports pass through a list that
// is filled only during a watch and emptied when taken.
static std::vector<JoystickReading> s_devices;
static int s_flown = -1;
static bool s_watching;
static std::vector<JoystickReport> s_reports;
static uint64_t s_microseconds;

void ScriptJoysticks(const std::vector<JoystickReading>& devices) { s_devices = devices; }
// The index is kept as given; ReadJoystick does its own range check.
void SetFlownJoystick(int index) { s_flown = index; }
bool ScriptedReportsWatched() { return s_watching; }
void SetMicroseconds(uint64_t microseconds) { s_microseconds = microseconds; }

void AddJoystickReport(const JoystickReport& report)
{
    // Once JOYSTICK_REPORTS_KEPT reports are waiting, further ones are dropped and the older ones
    // stay.
    if (s_watching && s_reports.size() < JOYSTICK_REPORTS_KEPT)
        s_reports.push_back(report);
}

void ResetScriptedJoysticks()
{
    s_devices.clear();
    s_flown = -1;
    s_watching = false;
    s_reports.clear();
    s_microseconds = 0;
}

int CountJoystickDevices() { return (int)s_devices.size(); }
int FlownJoystick() { return s_flown; }

void WatchJoystickReports(bool watch)
{
    s_watching = watch;
    // Cleared on starting and on stopping, so no report from an earlier watch reaches the next.
    s_reports.clear();
}

void TakeJoystickReports(std::vector<JoystickReport>* reports)
{
    *reports = s_reports;
    s_reports.clear();
}

uint64_t ReadMicroseconds() { return s_microseconds; }

bool StartJoystickReading() { return true; }

bool ReadJoystick(int index, JoystickReading* reading)
{
    // On false *reading is left untouched.
    if (index < 0 || index >= (int)s_devices.size())
        return false;
    *reading = s_devices[index];
    return true;
}

void StopJoystickReading() {}

bool StopRequested() { return false; }

int StopWakeDescriptor() { return -1; }
