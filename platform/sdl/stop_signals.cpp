// Ctrl-C, SIGTERM and SIGHUP: each asks the program to end in an orderly
// way. The handler only raises a flag and wakes whoever waits on the pipe,
// except while nothing is open yet that would need undoing (connecting to the
// X server, which can hang), when it ends the process at once.
#include "platform/sdl/sdl_shared.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

static const int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
static const int EXIT_CODE_ON_STOP = 0; // as for every other orderly end

static volatile sig_atomic_t s_stopRequested;
static volatile sig_atomic_t s_endAtOnce;
static int s_wakePipe[2] = {-1, -1}; // written by the handler, polled by waits

static void OnStopSignal(int)
{
    if (s_endAtOnce)
        _exit(EXIT_CODE_ON_STOP);
    s_stopRequested = 1;
    int saved = errno;
    // A full pipe wakes the waiter as well, so the result does not matter.
    ssize_t written = s_wakePipe[1] >= 0 ? write(s_wakePipe[1], "", 1) : 0;
    (void)written;
    errno = saved;
}

void CatchStopSignals()
{
    if (pipe2(s_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        s_wakePipe[0] = s_wakePipe[1] = -1;
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    // One ignored when the program started stays ignored: SIGHUP under nohup,
    // SIGINT in a job a script put in the background.
    for (int signal : STOP_SIGNALS) {
        struct sigaction before = {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

void LetStopSignalsEndAtOnce(bool atOnce)
{
    s_endAtOnce = atOnce ? 1 : 0;
    if (atOnce && s_stopRequested)
        _exit(EXIT_CODE_ON_STOP);
}

bool StopRequested() { return s_stopRequested != 0; }

int StopWakeDescriptor() { return s_wakePipe[0]; }

void AddStopSignals(sigset_t* signals)
{
    sigemptyset(signals);
    for (int signal : STOP_SIGNALS) {
        struct sigaction now = {};
        if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler == OnStopSignal)
            sigaddset(signals, signal);
    }
}
