// libFuzzer target for the flight recording reader: any bytes as a
// recording. The reader must neither read nor write out of bounds nor
// allocate beyond what the bytes can hold, and whatever it accepts must
// write out and read back as the same recording.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "replay/flight_file.h"

static bool SameRecording(const FlightRecording& a, const FlightRecording& b)
{
    if (a.programVersion != b.programVersion || a.raceMode != b.raceMode || a.startState != b.startState ||
        a.verdict != b.verdict || a.terrainCheck != b.terrainCheck || a.frames.size() != b.frames.size() ||
        memcmp(&a.fullThrust, &b.fullThrust, sizeof a.fullThrust) != 0 ||
        memcmp(a.finalPosition, b.finalPosition, sizeof a.finalPosition) != 0)
        return false;
    for (size_t i = 0; i < a.frames.size(); ++i) {
        const FrameInput& x = a.frames[i].input;
        const FrameInput& y = b.frames[i].input;
        if (a.frames[i].stateCheck != b.frames[i].stateCheck || x.keysDown[0] != y.keysDown[0] ||
            x.keysDown[1] != y.keysDown[1] || x.clockCount != y.clockCount || x.joystickCount != y.joystickCount ||
            memcmp(x.clock, y.clock, sizeof x.clock[0] * x.clockCount) != 0 ||
            memcmp(x.joystick, y.joystick, sizeof x.joystick[0] * x.joystickCount) != 0 ||
            memcmp(x.joystickId, y.joystickId, sizeof x.joystickId[0] * x.joystickCount) != 0)
            return false;
    }
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FlightRecording recording;
    std::string problem;
    if (!DecodeFlightRecording(data, size, &recording, &problem)) {
        if (problem.empty())
            abort(); // a refusal always says why
        return 0;
    }
    std::vector<uint8_t> again = EncodeFlightRecording(recording);
    FlightRecording reread;
    if (!DecodeFlightRecording(again.data(), again.size(), &reread, &problem) || !SameRecording(recording, reread))
        abort();
    return 0;
}
