// Message boxes of the real platform, each shown by a child process so that
// a stop signal can end it, whatever SDL's own modal loop is doing.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/sdl/sdl_shared.h"

// What a box in a child process sends back through its pipe.
struct BoxOutcome {
    int shown;     // 1 when the box was up and answered
    int pressed;   // the button's id, or -1 when closed from the window manager
    char why[200]; // SDL's reason when it could not be shown
};
enum BoxRun { BOX_ANSWERED, BOX_NOT_SHOWN, BOX_STOPPED };

// The child shares every connection of ours; what SDL sends on them around
// the box (cursor, raise) must not reach them, so each inherited socket is
// swapped for one end of a socket pair whose other end nobody reads; it does
// not block, so a look for replies finds none at once. The box opens its own
// connection afterwards.
static void LetGoOfInheritedSockets()
{
    int sink[2];
    DIR* descriptors = opendir("/proc/self/fd");
    if (!descriptors || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, sink) != 0)
        return;
    int listing = dirfd(descriptors);
    while (struct dirent* entry = readdir(descriptors)) {
        int descriptor = atoi(entry->d_name);
        struct stat status;
        if (descriptor != listing && descriptor != sink[0] && descriptor != sink[1] &&
            fstat(descriptor, &status) == 0 && S_ISSOCK(status.st_mode))
            dup2(sink[0], descriptor);
    }
    closedir(descriptors);
}

// The box runs in a child process: SDL's box has its own event loop that
// nothing can break into, and a child can be ended the moment a stop signal
// comes.
static BoxRun RunBoxInChild(const SDL_MessageBoxData& box, BoxOutcome* outcome)
{
    *outcome = {};
    int results[2];
    if (pipe2(results, O_CLOEXEC) != 0)
        return BOX_NOT_SHOWN;
    pid_t child = fork();
    if (child == 0) {
        // Its own process group: SDL shows the box from a process of its own
        // too, and the whole group goes when the box is ended.
        setpgid(0, 0);
        DefaultStopSignals();
        close(results[0]);
        LetGoOfInheritedSockets();
        BoxOutcome found = {};
        found.shown = SDL_ShowMessageBox(&box, &found.pressed) == 0;
        if (!found.shown)
            snprintf(found.why, sizeof found.why, "%s", SDL_GetError());
        ssize_t written = write(results[1], &found, sizeof found);
        _exit(written == (ssize_t)sizeof found ? 0 : 1);
    }
    close(results[1]);
    if (child < 0) {
        close(results[0]);
        return BOX_NOT_SHOWN;
    }
    setpgid(child, child); // as the child does: whichever runs first
    pollfd waits[2] = {{results[0], POLLIN, 0}, {StopWakeDescriptor(), POLLIN, 0}};
    // Either the answer comes or a stop signal wakes us; other signals only interrupt the wait.
    while (!StopRequested() && poll(waits, waits[1].fd >= 0 ? 2 : 1, -1) < 0 && errno == EINTR)
        continue;
    BoxRun run = BOX_STOPPED;
    if (StopRequested() && !(waits[0].revents & POLLIN)) {
        kill(-child, SIGKILL);
    } else {
        ssize_t got = read(results[0], outcome, sizeof *outcome);
        run = got == (ssize_t)sizeof *outcome && outcome->shown ? BOX_ANSWERED : BOX_NOT_SHOWN;
        if (got != (ssize_t)sizeof *outcome)
            snprintf(outcome->why, sizeof outcome->why, "the box's process ended without an answer");
    }
    close(results[0]);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR)
        continue;
    return run;
}

// SDL has no question-mark icon; the information icon is the nearest.
// Works before any window exists. A box that cannot be shown, or that a stop
// signal ends, is answered with its Escape button: the question with No,
// which keeps the desktop as it is.
MessageBoxAnswer ShowMessageBox(WindowHandle owner, const char* text, const char* caption, MessageBoxKind kind)
{
    static const SDL_MessageBoxButtonData YES_NO[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, ANSWER_YES, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, ANSWER_NO, "No"},
    };
    static const SDL_MessageBoxButtonData OK[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, ANSWER_OK, "OK"},
    };
    bool question = kind == BOX_YES_NO_QUESTION;
    MessageBoxAnswer escape = question ? ANSWER_NO : ANSWER_OK;
    if (StopRequested())
        return escape;
    SDL_MessageBoxData box = {};
    box.flags = question ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_ERROR;
    box.window = owner == &g_sdlWindow ? g_sdlWindow.sdl : nullptr;
    box.title = caption;
    box.message = text;
    box.numbuttons = question ? 2 : 1;
    box.buttons = question ? YES_NO : OK;
    bool hadFocus = WindowAlive() && SDL_GetKeyboardFocus() == g_sdlWindow.sdl;
    BoxOutcome outcome;
    BoxRun run = RunBoxInChild(box, &outcome);
    for (int attempt = 1; run == BOX_NOT_SHOWN && attempt < CONNECT_ATTEMPTS; attempt++) {
        SDL_Delay(CONNECT_RETRY_DELAY);
        run = RunBoxInChild(box, &outcome);
    }
    if (hadFocus && WindowAlive())
        SDL_RaiseWindow(g_sdlWindow.sdl);
    if (run == BOX_STOPPED)
        return escape;
    if (run == BOX_NOT_SHOWN) {
        fprintf(stderr, "zephyr: %s: %s (no message box could be shown: %s; taken as %s)\n", caption, text,
                outcome.why, question ? "No" : "OK");
        return escape;
    }
    // Closed from the window manager: taken as the Escape button.
    if (outcome.pressed < 0)
        return escape;
    return (MessageBoxAnswer)outcome.pressed;
}
