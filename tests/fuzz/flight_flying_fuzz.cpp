// libFuzzer target that flies what the recording reader accepts. The bytes
// get their closing checksum put right first, so that the mutations reach the
// header, the start state and the frames instead of stopping at the
// checksum; a recording the reader takes is then flown frame by frame
// through the one frame code, without drawing, as --replay FILE --check
// flies it. Built with clang's float-cast-overflow check among the others: a
// number flown out of range and turned into an integer is a finding.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "flight/aircraft.h"
#include "game/frame.h"
#include "replay/replay.h"

// Enough for any start state to show where it leads, few enough to keep the
// fuzzer quick: about half a minute of flight.
static const size_t MOST_FRAMES_FLOWN = 2000;
static const size_t CHECKSUM_BYTES = 4;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < CHECKSUM_BYTES)
        return 0;
    std::vector<uint8_t> bytes(data, data + size);
    uint32_t crc = Crc32(bytes.data(), size - CHECKSUM_BYTES);
    for (size_t i = 0; i < CHECKSUM_BYTES; ++i)
        bytes[size - CHECKSUM_BYTES + i] = (uint8_t)(crc >> (8 * i));

    FlightRecording recording;
    std::string problem;
    if (!DecodeFlightRecording(bytes.data(), bytes.size(), &recording, &problem) ||
        !CanStartFlight(recording, &problem))
        return 0;
    g_raceMode = recording.raceMode;
    g_fullThrust = recording.fullThrust;
    if (!RestoreFlightState(recording.startState))
        return 0;
    for (size_t i = 0; i < recording.frames.size() && i < MOST_FRAMES_FLOWN; ++i)
        PlayRecordedFrame(recording.frames[i], false);
    return 0;
}
