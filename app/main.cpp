// Process entry: the command line is ignored, as is every environment setting.
#include "app/shell.h"

int main()
{
    if (!OpenPlatform())
        return 2;
    return WinMain(nullptr, nullptr, nullptr, 0);
}
