// Every service platform.h declares, taken by address: the test program links
// only when the backend it is built with implements each one, and the table
// must name every declaration the header has, so none can be added unseen.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <string>

namespace {

// Compares two lists of services: the table SERVICES, written by hand, and the names
// DeclaredServices reads out of the header's text at run time. Taking each address for the table
// makes the linker look for the function, so one the backend lacks stops the build before a test
// can run. The test then wants the set of the table's names equal to the header's set: a
// declaration without a row fails, and so does a row whose name the header does not declare.
struct Service {
    const char* name;
    void (*address)();
};

// Deduces the signature, so that one helper takes functions of unlike types. The cast only gives
// the rows a common type: the pointer is compared with null and not called.
template <typename Function>
Service Named(const char* name, Function* function)
{
    return {name, reinterpret_cast<void (*)()>(function)};
}

const Service SERVICES[] = {
    Named("OpenPlatform", &OpenPlatform),
    Named("RunPlatformHelper", &RunPlatformHelper),
    Named("ShowMessageBox", &ShowMessageBox),
    Named("RegisterWindowClass", &RegisterWindowClass),
    Named("UnregisterWindowClass", &UnregisterWindowClass),
    Named("CreateAppWindow", &CreateAppWindow),
    Named("ShowAppWindow", &ShowAppWindow),
    Named("SetWindowTitle", &SetWindowTitle),
    Named("GetClientSize", &GetClientSize),
    Named("ShowMouseCursor", &ShowMouseCursor),
    Named("ReadDisplayMode", &ReadDisplayMode),
    Named("SwitchDisplayMode", &SwitchDisplayMode),
    Named("RestoreDisplayMode", &RestoreDisplayMode),
    Named("TakeMessage", &TakeMessage),
    Named("DispatchMessageToWindow", &DispatchMessageToWindow),
    Named("PostQuit", &PostQuit),
    Named("DefaultWindowProcedure", &DefaultWindowProcedure),
    Named("GetDeviceContext", &GetDeviceContext),
    Named("ReleaseDeviceContext", &ReleaseDeviceContext),
    Named("ChoosePixelFormat", &ChoosePixelFormat),
    Named("SetPixelFormat", &SetPixelFormat),
    Named("CreateGlContext", &CreateGlContext),
    Named("MakeGlContextCurrent", &MakeGlContextCurrent),
    Named("DeleteGlContext", &DeleteGlContext),
    Named("SwapFrameBuffers", &SwapFrameBuffers),
    Named("BuildGlyphLists", &BuildGlyphLists),
    Named("OpenSoundOutput", &OpenSoundOutput),
    Named("HandSoundRecord", &HandSoundRecord),
    Named("CloseSoundOutput", &CloseSoundOutput),
    Named("IsKeyDown", &IsKeyDown),
    Named("WatchTypedText", &WatchTypedText),
    Named("TakeTypedText", &TakeTypedText),
    Named("ReadMilliseconds", &ReadMilliseconds),
    Named("CountJoystickDevices", &CountJoystickDevices),
    Named("CaptureJoystick", &CaptureJoystick),
    Named("FlownJoystick", &FlownJoystick),
    Named("WatchJoystickReports", &WatchJoystickReports),
    Named("TakeJoystickReports", &TakeJoystickReports),
    Named("ReadMicroseconds", &ReadMicroseconds),
    Named("OpenDataFile", &OpenDataFile),
};

// The functions the header declares: a line that starts with the return
// type, then the name and its opening parenthesis.
std::set<std::string> DeclaredServices()
{
    std::ifstream header(ZEPHYR_SOURCE_DIR "/platform/platform.h");
    // EXPECT, since ASSERT cannot stand in a function that returns a value. An unreadable header
    // gives an empty set, which fails the comparison too.
    EXPECT_TRUE(header.good());
    std::set<std::string> names;
    std::string line;
    while (std::getline(header, line)) {
        size_t open = line.find('(');
        if (line.empty() || !isalpha((unsigned char)line[0]) || line.rfind("typedef", 0) == 0 ||
            open == std::string::npos)
            continue;
        // Searches backwards from the parenthesis: in "int* Foo(int a)" it stands at 8 and the
        // nearest blank or star at 4, so the name is the 3 characters from 5. Name and parenthesis
        // must share a line with the return type.
        size_t start = line.find_last_of(" *", open);
        // Passes over "void (*f)()", where the blank at 4 touches the parenthesis at 5 and leaves
        // no name.
        if (start != std::string::npos && start + 1 < open)
            names.insert(line.substr(start + 1, open - start - 1));
    }
    return names;
}

TEST(EveryService, TheBackendImplementsEveryDeclarationOfTheHeader)
{
    std::set<std::string> inTable;
    for (const Service& service : SERVICES) {
        EXPECT_NE(service.address, nullptr) << service.name;
        inTable.insert(service.name);
    }
    EXPECT_EQ(inTable, DeclaredServices());
}

} // namespace
