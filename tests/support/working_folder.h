// A fresh empty folder made the working directory for the life of the object,
// for tests of the loaders, which read from the working directory.
#pragma once

#include <string>

struct TemporaryWorkingFolder {
    std::string path;
    std::string previous;
    TemporaryWorkingFolder();
    ~TemporaryWorkingFolder();
    void Write(const std::string& name, const std::string& contents) const;
};
