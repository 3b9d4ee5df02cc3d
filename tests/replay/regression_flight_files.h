// The regression flights as the card and ladder tests read them, and the
// bytes of a card those tests write.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "replay/replay.h"

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

inline std::string Flight(const char* name) { return std::string(ZEPHYR_SOURCE_DIR "/tests/flights/") + name; }

inline FlightRecording Decoded(const char* name)
{
    FlightRecording flight;
    std::string problem;
    EXPECT_TRUE(LoadFlightRecording(Flight(name).c_str(), &flight, &problem)) << problem;
    return flight;
}
