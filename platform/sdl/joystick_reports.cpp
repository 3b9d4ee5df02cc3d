// The flown joystick's reports with the moment each came, for the controls
// page's measures of the radio. SDL stamps its events in whole milliseconds
// and reads the devices only when events are pumped, once a frame; while the
// reports are watched, a thread of our own asks it to read them every
// millisecond, and each is stamped on the microsecond clock as SDL queues it.
#include <deque>

#include "platform/sdl/sdl_shared.h"

static const Uint32 LOOK_PERIOD = 1; // ms between the thread's looks at the devices

static SDL_mutex* s_lock;               // guards everything below, which two threads touch
static std::deque<JoystickReport> s_reports;
static SDL_JoystickID s_watched = -1;   // the flown joystick's instance id
static bool s_watchedIsPad;
static bool s_watching;
static SDL_Thread* s_looker;
static SDL_atomic_t s_stopLooking;

uint64_t ReadMicroseconds()
{
    static const Uint64 START = SDL_GetPerformanceCounter();
    static const Uint64 FREQUENCY = SDL_GetPerformanceFrequency();
    Uint64 ticks = SDL_GetPerformanceCounter() - START;
    return (uint64_t)(ticks / FREQUENCY * 1000000 + ticks % FREQUENCY * 1000000 / FREQUENCY);
}

static void Lock()
{
    if (!s_lock)
        s_lock = SDL_CreateMutex();
    SDL_LockMutex(s_lock);
}

static void Unlock() { SDL_UnlockMutex(s_lock); }

// Runs on whichever thread queues the event: the main loop's pump or ours.
static int KeepReport(void*, SDL_Event* event)
{
    bool padAxis = event->type == SDL_CONTROLLERAXISMOTION, joystickAxis = event->type == SDL_JOYAXISMOTION;
    if (!padAxis && !joystickAxis)
        return 0;
    uint64_t now = ReadMicroseconds();
    Lock();
    SDL_JoystickID which = padAxis ? event->caxis.which : event->jaxis.which;
    if (s_watching && which == s_watched && padAxis == s_watchedIsPad) {
        s_reports.push_back({now, padAxis ? event->caxis.axis : event->jaxis.axis,
                             padAxis ? event->caxis.value : event->jaxis.value});
        if (s_reports.size() > JOYSTICK_REPORTS_KEPT)
            s_reports.pop_front();
    }
    Unlock();
    return 0;
}

// SDL's joystick calls lock its own joystick lock, so this may run beside
// the main loop's pumping.
static int LookAtDevices(void*)
{
    while (!SDL_AtomicGet(&s_stopLooking)) {
        SDL_JoystickUpdate();
        SDL_Delay(LOOK_PERIOD);
    }
    return 0;
}

void WatchReportsOf(SDL_JoystickID id, bool pad)
{
    Lock();
    s_watched = id;
    s_watchedIsPad = pad;
    Unlock();
}

void WatchJoystickReports(bool watch)
{
    // Only this thread writes s_watching; the lock is for the reader on the other.
    if (watch == s_watching)
        return;
    Lock();
    s_watching = watch;
    s_reports.clear();
    Unlock();
    if (watch) {
        SDL_AddEventWatch(KeepReport, nullptr);
        SDL_AtomicSet(&s_stopLooking, 0);
        s_looker = SDL_CreateThread(LookAtDevices, "zephyr-reports", nullptr);
        return;
    }
    SDL_AtomicSet(&s_stopLooking, 1);
    if (s_looker) // without it the reports came as the main loop pumped them
        SDL_WaitThread(s_looker, nullptr);
    s_looker = nullptr;
    SDL_DelEventWatch(KeepReport, nullptr);
}

void TakeJoystickReports(std::vector<JoystickReport>* reports)
{
    reports->clear();
    Lock();
    reports->assign(s_reports.begin(), s_reports.end());
    s_reports.clear();
    Unlock();
}
