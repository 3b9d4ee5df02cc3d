/*
 * Switches the whole process into a new folder under /tmp and back again, so objects that overlap
 * must be destroyed in reverse order.
 */
#include "working_folder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

TemporaryWorkingFolder::TemporaryWorkingFolder()
{
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/zephyr-test-XXXXXX";
    path = mkdtemp(pattern);
    previous = std::filesystem::current_path().string();
    std::filesystem::current_path(path);
}

TemporaryWorkingFolder::~TemporaryWorkingFolder()
{
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(path);
}

void TemporaryWorkingFolder::Write(const std::string& name, const std::string& contents) const
{
    FILE* file = fopen((path + "/" + name).c_str(), "wb");
    fwrite(contents.data(), 1, contents.size(), file);
    fclose(file);
}
