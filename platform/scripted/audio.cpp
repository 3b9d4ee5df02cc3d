// The scripted sound output: no device, no thread. It keeps every record the
// program hands over, for tests to read, and plays nothing.
#include "platform/scripted/scripted.h"

static bool s_open;
static SoundProcedure s_procedure;
static std::vector<std::vector<uint8_t>> s_handed;

void ResetScriptedSound()
{
    s_open = false;
    s_procedure = nullptr;
    s_handed.clear();
}

bool ScriptedSoundOpen() { return s_open; }
SoundProcedure ScriptedSoundProcedure() { return s_procedure; }
const std::vector<std::vector<uint8_t>>& HandedSoundRecords() { return s_handed; }

bool OpenSoundOutput(SoundProcedure procedure)
{
    if (ScriptedFailureSwitches().openSound)
        return false;
    s_open = true;
    s_procedure = procedure;
    return true;
}

// Kept whether a device is open or not: the frame tests run without start-up.
void HandSoundRecord(const void* record, int size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(record);
    s_handed.emplace_back(bytes, bytes + size);
}

void CloseSoundOutput() { s_open = false; }
