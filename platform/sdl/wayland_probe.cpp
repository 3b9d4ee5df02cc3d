// Whether SDL's Wayland video starts on this session's compositor, tried in
// a process of its own before the program takes Wayland by default: SDL
// 2.26's Wayland driver crashes as it starts on some compositors (weston 10)
// and would hang on one that does not answer, where X11 through XWayland
// would have run.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/sdl/sdl_shared.h"

extern char** environ;

static const char* const PROBE_OPTION = "--try-wayland-video"; // private: the trial's own process
static const char* const OWN_BINARY = "/proc/self/exe";
static const char* const NOWHERE = "/dev/null";
static const int REPORT_DESCRIPTOR = 3; // the trial writes SDL's reason for a failure here
// A compositor that answers starts SDL's video in a few milliseconds; one
// that takes this long is as good as hung for a program about to fly.
static const int PROBE_TIME_LIMIT = 2000; // ms
static const size_t MOST_REPORTED = 200; // bytes of SDL's reason kept

// ---- In the trial's process ----------------------------------------------------

void RunWaylandProbe(int argc, char** argv)
{
    if (argc != 3 || strcmp(argv[1], PROBE_OPTION) != 0)
        return;
    // A trial hung on its compositor goes when the program does, also when
    // the program ended before this line.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != (pid_t)strtol(argv[2], nullptr, 10))
        _exit(1);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    const char* why = nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        why = SDL_GetError();
    else if (strcmp(SDL_GetCurrentVideoDriver(), "wayland") != 0)
        why = "SDL gave another video driver";
    if (why) {
        ssize_t written = write(REPORT_DESCRIPTOR, why, strnlen(why, MOST_REPORTED));
        (void)written;
    }
    // Nothing of the trial needs undoing: the compositor forgets a client that ends.
    _exit(why ? 1 : 0);
}

// ---- In the program ------------------------------------------------------------

static int MillisecondsSince(const timespec& start)
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (int)((now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000);
}

// The trial's standard output and error go nowhere (a sanitizer's report of
// its crash among them); its report pipe is its descriptor 3.
static pid_t StartProbe(int reportEnd)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, NOWHERE, O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, NOWHERE, O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, reportEnd, REPORT_DESCRIPTOR);
    posix_spawn_file_actions_addclosefrom_np(&actions, REPORT_DESCRIPTOR + 1);
    char parent[24];
    snprintf(parent, sizeof parent, "%ld", (long)getpid());
    char* const arguments[] = {const_cast<char*>("zephyr"), const_cast<char*>(PROBE_OPTION), parent, nullptr};
    pid_t child = -1;
    if (posix_spawn(&child, OWN_BINARY, &actions, nullptr, arguments, environ) != 0)
        child = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// Reads the trial's report until it ends (the pipe closes with it) or the
// time limit passes; false on the time limit.
static bool ReadReport(int reportEnd, std::string* report)
{
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        int left = PROBE_TIME_LIMIT - MillisecondsSince(start);
        if (left <= 0)
            return false;
        pollfd wait = {reportEnd, POLLIN, 0};
        int ready = poll(&wait, 1, left);
        if (ready < 0 && errno != EINTR)
            return true; // cannot wait: the exit status says what happened
        if (ready <= 0)
            continue;
        char text[MOST_REPORTED];
        ssize_t got = read(reportEnd, text, sizeof text);
        if (got <= 0)
            return true;
        if (report->size() < MOST_REPORTED)
            report->append(text, (size_t)got);
    }
}

bool WaylandVideoStarts(std::string* why)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return true; // no trial possible: Wayland is taken as before
    // Above the descriptor it is given as, so that putting it there is a real copy.
    int reportEnd = fcntl(ends[1], F_DUPFD_CLOEXEC, REPORT_DESCRIPTOR + 1);
    close(ends[1]);
    pid_t child = reportEnd >= 0 ? StartProbe(reportEnd) : -1;
    if (reportEnd >= 0)
        close(reportEnd);
    if (child < 0) {
        close(ends[0]);
        return true;
    }
    std::string report;
    bool ended = ReadReport(ends[0], &report);
    close(ends[0]);
    if (!ended)
        kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
        continue;
    if (!ended) {
        *why = "SDL's Wayland video did not start within " + std::to_string(PROBE_TIME_LIMIT / 1000) + " s";
        return false;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    if (WIFSIGNALED(status))
        *why = "SDL's Wayland video crashed as it started (" + std::string(strsignal(WTERMSIG(status))) + ")";
    else if (!report.empty())
        *why = "SDL's Wayland video failed: " + report;
    else
        *why = "SDL's Wayland video ended as it started, with exit status " + std::to_string(WEXITSTATUS(status));
    return false;
}
