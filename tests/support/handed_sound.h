// The sound records the program handed the scripted output, read back as the
// records they are.
#pragma once

#include <vector>

#include "sound/sound.h"

// Every record handed over since the scripted platform's last reset.
std::vector<SoundParameters> HandedSoundParameters();
