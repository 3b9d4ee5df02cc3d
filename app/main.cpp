// Process entry: an option runs its tool and ends; with none the simulator
// flies, reading no environment setting.
#include "app/shell.h"

int main(int argc, char** argv)
{
    int exitCode = 0;
    if (HandleCommandLine(argc, argv, &exitCode))
        return exitCode;
    if (!OpenPlatform())
        return 2;
    return WinMain(nullptr, nullptr, nullptr, 0);
}
