// Puts every global of the program back to its start-of-run value, so each
// test begins as a fresh process would: the flight state through its one
// list, then the rest of the program.
#pragma once

#include "working_folder.h"

void ResetProgramState();
