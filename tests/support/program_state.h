// Puts every global of the program back to its start-of-run value, so each
// test begins as a fresh process would (the frame timer's own counters aside).
#pragma once

#include <string>

void ResetProgramState();

// A fresh empty folder made the working directory for the life of the object.
struct TemporaryWorkingFolder {
    std::string path;
    std::string previous;
    TemporaryWorkingFolder();
    ~TemporaryWorkingFolder();
    void Write(const std::string& name, const std::string& contents) const;
};
