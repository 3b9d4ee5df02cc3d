// Process entry: an option runs its tool and ends; with none the simulator
// flies, reading no environment setting.
#include <fcntl.h>
#include <unistd.h>

#include "app/shell.h"

// A launcher may start the program with standard input, output or error
// closed. The next descriptor opened would then take that number: the X
// connection became descriptor 2 and a warning line went into the X protocol
// stream, and SDL's device monitor became standard input. So every closed one
// is held by /dev/null before any library opens anything (open takes the
// lowest free number, which is the closed one). It is opened for reading
// only, so that a write there still fails as on the closed descriptor: --help
// with nowhere to write is a failure, not a success.
static void HoldClosedStandardStreams()
{
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; stream++)
        if (fcntl(stream, F_GETFD) < 0)
            open("/dev/null", O_RDONLY);
}

int main(int argc, char** argv)
{
    HoldClosedStandardStreams();
    RunPlatformHelper(argc, argv);
    int exitCode = 0;
    if (HandleCommandLine(argc, argv, &exitCode))
        return exitCode;
    if (!OpenPlatform())
        return 2;
    return WinMain(nullptr, nullptr, nullptr, 0);
}
