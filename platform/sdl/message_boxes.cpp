// Message boxes of the real platform, each shown by a fresh process: the
// program's own binary started again with a private option, the answer back
// through a pipe. SDL's box has its own modal loop that nothing can break
// into; a process of its own can be ended the moment a stop signal comes,
// and a fresh one, unlike a fork of this many-threaded one, holds no lock
// that another thread held.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/sdl/sdl_shared.h"

extern char** environ;

static const char* const BOX_OPTION = "--show-message-box"; // private: the box's own process
static const char* const OWN_BINARY = "/proc/self/exe";
static const int ANSWER_DESCRIPTOR = 3; // the box's process writes its outcome here
static const char* const QUESTION = "question";
static const char* const ERROR = "error";

// What a box's process sends back through its pipe.
struct BoxOutcome {
    int shown;     // 1 when the box was up and answered
    int pressed;   // the button's id, or -1 when closed from the window manager
    char why[200]; // SDL's reason when it could not be shown
};
enum BoxRun { BOX_ANSWERED, BOX_NOT_SHOWN, BOX_STOPPED };

static void SayWhy(BoxOutcome* outcome, const char* why)
{
    snprintf(outcome->why, sizeof outcome->why, "%s", why);
}

// ---- In the box's process --------------------------------------------------

// SDL has no question-mark icon; the information icon is the nearest.
static SDL_MessageBoxData BoxData(bool question, const char* caption, const char* text)
{
    static const SDL_MessageBoxButtonData YES_NO[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, ANSWER_YES, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, ANSWER_NO, "No"},
    };
    static const SDL_MessageBoxButtonData OK[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, ANSWER_OK, "OK"},
    };
    SDL_MessageBoxData box = {};
    box.flags = question ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_ERROR;
    box.title = caption;
    box.message = text;
    box.numbuttons = question ? 2 : 1;
    box.buttons = question ? YES_NO : OK;
    return box;
}

// The owner is our window, known here only by its X11 id: SDL takes it as a
// foreign window, which is enough for the box to belong to it.
static void ShowBox(bool question, const char* caption, const char* text, unsigned long owner, BoxOutcome* found)
{
    SDL_MessageBoxData box = BoxData(question, caption, text);
    if (owner) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 ||
            !(box.window = SDL_CreateWindowFrom(reinterpret_cast<void*>((uintptr_t)owner)))) {
            SayWhy(found, SDL_GetError());
            return;
        }
    }
    found->shown = SDL_ShowMessageBox(&box, &found->pressed) == 0;
    if (!found->shown)
        SayWhy(found, SDL_GetError());
}

// Where SDL cannot draw its X box it runs zenity, found on the search path.
// On an X display the box is always SDL's own, which answers to Y and N,
// belongs to our window and fails the same way on every machine; zenity is
// the box only of a session without X, on Wayland. So with an X display, or
// without Wayland, the box's process gets a search path that finds nothing.
static const char* const PATH_THAT_FINDS_NOTHING = "/dev/null";

static void KeepToTheXBox()
{
    const char* display = getenv("DISPLAY");
    if ((display && display[0]) || !getenv("WAYLAND_DISPLAY"))
        setenv("PATH", PATH_THAT_FINDS_NOTHING, 1);
}

// Once the answer is written nothing of this process needs undoing: it ends
// at once, and the program waiting for it goes on.
void RunBoxHelper(int argc, char** argv)
{
    if (argc != 7 || strcmp(argv[1], BOX_OPTION) != 0)
        return;
    // On the screen of our window, which need not be the one DISPLAY names.
    if (argv[6][0])
        setenv("DISPLAY", argv[6], 1);
    // The stop signals keep their default: the program ends this process's
    // group when it no longer needs the box.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    KeepToTheXBox();
    BoxOutcome found = {};
    ShowBox(strcmp(argv[2], QUESTION) == 0, argv[3], argv[4], strtoul(argv[5], nullptr, 10), &found);
    ssize_t written = write(ANSWER_DESCRIPTOR, &found, sizeof found);
    _exit(written == (ssize_t)sizeof found ? 0 : 1);
}

// ---- In the program ------------------------------------------------------------

// Its own process group, since SDL shows the box from a process of its own
// too, and the whole group goes when the box is ended. The answer pipe is its
// descriptor 3; nothing else of ours stays open in it.
static pid_t StartBoxProcess(char* const arguments[], int answerEnd, BoxOutcome* outcome)
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, answerEnd, ANSWER_DESCRIPTOR);
    posix_spawn_file_actions_addclosefrom_np(&actions, ANSWER_DESCRIPTOR + 1);
    posix_spawnattr_init(&attributes);
    sigset_t defaults, none;
    AddStopSignals(&defaults);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t child = -1;
    int error = posix_spawn(&child, OWN_BINARY, &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        SayWhy(outcome, strerror(error));
        return -1;
    }
    return child;
}

// KEYS is the descriptor of the watch for Y and N, or -1 (poll passes it by).
// SCREEN is DISPLAY for the screen our window is on, or empty.
static BoxRun RunBoxProcess(bool question, const char* caption, const char* text, unsigned long owner,
                            const std::string& screen, int keys, BoxOutcome* outcome)
{
    *outcome = {};
    int results[2];
    if (pipe2(results, O_CLOEXEC) != 0) {
        SayWhy(outcome, strerror(errno));
        return BOX_NOT_SHOWN;
    }
    // Above the descriptor it is given as, so that putting it there is a real copy.
    int answerEnd = fcntl(results[1], F_DUPFD_CLOEXEC, ANSWER_DESCRIPTOR + 1);
    close(results[1]);
    char ownerText[32];
    snprintf(ownerText, sizeof ownerText, "%lu", owner);
    char* const arguments[] = {const_cast<char*>("zephyr"), const_cast<char*>(BOX_OPTION),
                               const_cast<char*>(question ? QUESTION : ERROR), const_cast<char*>(caption),
                               const_cast<char*>(text), ownerText, const_cast<char*>(screen.c_str()), nullptr};
    pid_t child = answerEnd >= 0 ? StartBoxProcess(arguments, answerEnd, outcome) : -1;
    if (answerEnd >= 0)
        close(answerEnd);
    else
        SayWhy(outcome, strerror(errno));
    if (child < 0) {
        close(results[0]);
        return BOX_NOT_SHOWN;
    }
    pollfd waits[3] = {{results[0], POLLIN, 0}, {StopWakeDescriptor(), POLLIN, 0}, {keys, POLLIN, 0}};
    // The answer comes, a stop signal wakes us, or Y or N is pressed in the
    // box; other signals only interrupt the wait.
    int keyAnswer = 0;
    while (!StopRequested() && !keyAnswer && waits[0].revents == 0) {
        if (poll(waits, 3, -1) < 0) {
            if (errno != EINTR)
                break;
            continue;
        }
        if (waits[2].revents & POLLIN)
            keyAnswer = TakeBoxKeyAnswer();
        else if (waits[2].revents) // the watch's display went away: the box goes on without it
            waits[2].fd = -1;
    }
    BoxRun run = BOX_STOPPED;
    if (keyAnswer && !(waits[0].revents & POLLIN)) {
        kill(-child, SIGKILL);
        outcome->shown = 1;
        outcome->pressed = keyAnswer;
        run = BOX_ANSWERED;
    } else if (StopRequested() && !(waits[0].revents & POLLIN)) {
        kill(-child, SIGKILL);
    } else {
        ssize_t got = read(results[0], outcome, sizeof *outcome);
        run = got == (ssize_t)sizeof *outcome && outcome->shown ? BOX_ANSWERED : BOX_NOT_SHOWN;
        if (got != (ssize_t)sizeof *outcome)
            SayWhy(outcome, "the box's process ended without an answer");
    }
    close(results[0]);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR)
        continue;
    return run;
}

// Works before any window exists. A box that cannot be shown, or that a stop
// signal ends, is answered with its Escape button: the question with No,
// which keeps the desktop as it is.
MessageBoxAnswer ShowMessageBox(WindowHandle owner, const char* text, const char* caption, MessageBoxKind kind)
{
    bool question = kind == BOX_YES_NO_QUESTION;
    MessageBoxAnswer escape = question ? ANSWER_NO : ANSWER_OK;
    if (StopRequested())
        return escape;
    unsigned long ownerId = IsLiveWindow(owner) ? X11WindowId(g_sdlWindow.sdl) : 0;
    unsigned long windowId = WindowAlive() ? X11WindowId(g_sdlWindow.sdl) : 0;
    std::string screen = windowId ? X11ScreenOfWindow(windowId) : "";
    bool hadFocus = WindowAlive() && X11HasFocus(g_sdlWindow.sdl);
    int keys = question ? StartBoxKeyWatch(caption) : -1;
    BoxOutcome outcome;
    BoxRun run = RunBoxProcess(question, caption, text, ownerId, screen, keys, &outcome);
    for (int attempt = 1; run == BOX_NOT_SHOWN && attempt < CONNECT_ATTEMPTS; attempt++) {
        SDL_Delay(CONNECT_RETRY_DELAY);
        run = RunBoxProcess(question, caption, text, ownerId, screen, keys, &outcome);
    }
    if (keys >= 0)
        StopBoxKeyWatch();
    // The box had the focus; without a window manager to hand it back, or
    // one that hands it elsewhere, the pilot's keys would reach nothing.
    if (hadFocus && WindowAlive()) {
        SDL_RaiseWindow(g_sdlWindow.sdl);
        SDL_SetWindowInputFocus(g_sdlWindow.sdl);
    }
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
