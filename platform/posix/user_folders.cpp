// The user's own folders: one rule for the configuration and the state.
#include "platform/posix/files.h"

#include <cstdlib>

static const struct {
    const char* variable;   // the XDG variable naming the folder
    const char* belowHome;  // where it is under $HOME otherwise
} FOLDERS[] = {
    {"XDG_CONFIG_HOME", "/.config"},
    {"XDG_STATE_HOME", "/.local/state"},
};
static const char* const PROGRAM_FOLDER = "/zephyr";

// A variable that is unset, empty or relative gives nothing.
static const char* AbsolutePath(const char* variable)
{
    const char* value = getenv(variable);
    return value && value[0] == '/' ? value : nullptr;
}

std::string UserFolder(UserFolderKind kind)
{
    if (const char* own = AbsolutePath(FOLDERS[kind].variable))
        return std::string(own) + PROGRAM_FOLDER;
    if (const char* home = AbsolutePath("HOME"))
        return std::string(home) + FOLDERS[kind].belowHome + PROGRAM_FOLDER;
    return std::string();
}

// "is not set", or "is not an absolute path".
static std::string WhatIsTrue(const char* variable)
{
    const char* value = getenv(variable);
    return std::string(variable) + (value && value[0] ? " is not an absolute path" : " is not set");
}

std::string UserFolderMissing(UserFolderKind kind)
{
    const char* variable = FOLDERS[kind].variable;
    const char* own = getenv(variable);
    const char* home = getenv("HOME");
    if ((!own || !own[0]) && (!home || !home[0]))
        return std::string("neither ") + variable + " nor HOME is set";
    return WhatIsTrue(variable) + " and " + WhatIsTrue("HOME");
}

std::string UserConfigPath(const char* fileName)
{
    std::string folder = UserFolder(USER_CONFIG);
    return folder.empty() ? folder : folder + "/" + fileName;
}
