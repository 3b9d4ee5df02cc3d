// Puts every global of the program back to its start-of-run value, so each
// test begins as a fresh process would (the frame timer's own counters aside).
#pragma once

#include "working_folder.h"

void ResetProgramState();
