// The ground's height: the lookup under a point and the loading of the map.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "flight/aircraft.h"
#include "platform/scripted/scripted.h"
#include "program_state.h"
#include "terrain/terrain.h"
#include "working_folder.h"

// TearDown clears g_raceMode, which the race mode test leaves at 1, so that later tests do not
// inherit it.
class TerrainHeightTest : public ::testing::Test {
protected:
    std::vector<unsigned char> map = std::vector<unsigned char>(HEIGHT_MAP_BYTES);
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { g_raceMode = 0; }
};

TEST_F(TerrainHeightTest, AnyCoordinateWrapsOntoTheMap)
{
    struct Case {
        int x, z;
        int column, row;
    };
    // The map repeats every 1024 cells both ways, below zero too: -1025 is one short of -1024 and
    // lands on 1023. INT_MIN is a multiple of 1024 and gives 0; INT_MAX is one less than a
    // multiple and gives 1023.
    const Case cases[] = {
        {-1, 0, 1023, 0},          {0, -1, 0, 1023},        {1024, 5, 0, 5},
        {1040, 1040, 16, 16},      {-1024, -1025, 0, 1023}, {INT_MIN, INT_MAX, 0, 1023},
        {INT_MAX, INT_MIN, 1023, 0}, {INT_MIN + 1, 3, 1, 3}, {300, 241, 300, 241},
    };
    for (const Case& c : cases) {
        // Only the expected cell is non-zero, so a lookup that lands elsewhere returns 0; the fill
        // removes the previous case's mark.
        std::fill(map.begin(), map.end(), 0);
        map[c.row * HEIGHT_MAP_SIDE + c.column] = 200;
        EXPECT_EQ(200, TerrainHeightAt(map.data(), c.x, c.z)) << "x " << c.x << " z " << c.z;
    }
}

TEST_F(TerrainHeightTest, RaceModeIsAFifthRoundedDownForEveryByte)
{
    for (int sample = 0; sample < 256; sample++) {
        // Row and column differ, so swapped coordinates would miss the sample. Race mode drops the
        // remainder: 9 gives 1 and 255 gives 51.
        map[7 * HEIGHT_MAP_SIDE + 9] = (unsigned char)sample;
        g_raceMode = 0;
        EXPECT_EQ(sample, TerrainHeightAt(map.data(), 9, 7));
        g_raceMode = 1;
        EXPECT_EQ(sample / 5, TerrainHeightAt(map.data(), 9, 7)) << "sample " << sample;
    }
}

TEST_F(TerrainHeightTest, NullMapIsFlatGround)
{
    EXPECT_EQ(0, TerrainHeightAt(nullptr, 5, 5));
}

// Each test has its own empty working folder, where the bare name Terrain.raw is looked up, and a
// zeroed buffer in which a non-zero byte can only come from the load.
class HeightMapLoadTest : public ::testing::Test {
protected:
    TemporaryWorkingFolder folder;
    // Room past the requested count shows any byte written beyond it.
    static const int GUARD_BYTES = 64;
    std::vector<unsigned char> buffer = std::vector<unsigned char>(HEIGHT_MAP_BYTES + GUARD_BYTES);
    void SetUp() override { ResetProgramState(); }
};

static std::string PatternBytes(size_t count)
{
    std::string bytes(count, '\0');
    // Values run from 1 to 251 and start again: index 250 gives 251, index 251 gives 1. None is 0,
    // so bytes from the file stand out against the zeroed buffer.
    for (size_t i = 0; i < count; i++)
        bytes[i] = (char)(1 + i % 251);
    return bytes;
}

TEST_F(HeightMapLoadTest, MissingFileSaysSoWithoutOwnerAndLeavesTheMapFlat)
{
    LoadHeightMap("Terrain.raw", HEIGHT_MAP_BYTES, buffer.data());
    ASSERT_EQ(1u, ShownMessageBoxes().size());
    EXPECT_EQ("Can't find the height map!", ShownMessageBoxes()[0].text);
    EXPECT_EQ("Error", ShownMessageBoxes()[0].caption);
    EXPECT_EQ(BOX_OK_ERROR, ShownMessageBoxes()[0].kind);
    EXPECT_EQ(nullptr, ShownMessageBoxes()[0].owner);
    // The comparison takes in the guard bytes too: a failed load must write nothing at all.
    EXPECT_EQ(std::vector<unsigned char>(buffer.size()), buffer);
}

// A FIFO would hold start-up forever in open(); a directory reads as nothing.
TEST_F(HeightMapLoadTest, WhatIsNoRegularFileCountsAsMissing)
{
    struct Case {
        const char* name;
        int (*make)(const char* path);
    };
    const Case cases[] = {
        {"FIFO", [](const char* path) { return mkfifo(path, 0644); }},
        {"directory", [](const char* path) { return mkdir(path, 0755); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder per case leaves the name Terrain.raw free for the next one, and the reset drops
        // the earlier message box so that the count of one holds for each case.
        TemporaryWorkingFolder place;
        ResetProgramState();
        ASSERT_EQ(0, c.make("Terrain.raw"));
        LoadHeightMap("Terrain.raw", HEIGHT_MAP_BYTES, buffer.data());
        ASSERT_EQ(1u, ShownMessageBoxes().size());
        EXPECT_EQ("Can't find the height map!", ShownMessageBoxes()[0].text);
        EXPECT_EQ(std::vector<unsigned char>(buffer.size()), buffer);
    }
}

TEST_F(HeightMapLoadTest, ShortAndLongFilesFillWhatTheyHaveAndNoMore)
{
    struct Case {
        size_t fileBytes;
        size_t filled; // leading bytes that come from the file
    };
    // A short file is no error: 1000 bytes fill the first 1000 and the rest stays zero. A file
    // 5000 bytes too long is cut at HEIGHT_MAP_BYTES, leaving the guard bytes zero.
    const Case cases[] = {{1000, 1000}, {(size_t)HEIGHT_MAP_BYTES, (size_t)HEIGHT_MAP_BYTES},
                          {(size_t)HEIGHT_MAP_BYTES + 5000, (size_t)HEIGHT_MAP_BYTES}};
    for (const Case& c : cases) {
        std::fill(buffer.begin(), buffer.end(), 0);
        const std::string bytes = PatternBytes(c.fileBytes);
        folder.Write("Terrain.raw", bytes);
        LoadHeightMap("Terrain.raw", HEIGHT_MAP_BYTES, buffer.data());
        EXPECT_TRUE(ShownMessageBoxes().empty()) << c.fileBytes << " bytes";
        EXPECT_EQ(0, memcmp(buffer.data(), bytes.data(), c.filled))
            << c.fileBytes << " bytes";
        EXPECT_TRUE(std::all_of(buffer.begin() + c.filled, buffer.end(), [](unsigned char b) { return b == 0; }))
            << c.fileBytes << " bytes";
    }
}

// A directory opens for reading but every read fails.
// Our own memory seen as a file is a regular file whose first page is never
// mapped: it opens, and reading it fails.
TEST_F(HeightMapLoadTest, ReadErrorSaysSo)
{
    // The loader must follow the link and accept its target as a regular file; otherwise the
    // message would be the one for a missing map, not the one for a failed read.
    ASSERT_EQ(0, symlink("/proc/self/mem", (folder.path + "/Terrain.raw").c_str()));
    LoadHeightMap("Terrain.raw", HEIGHT_MAP_BYTES, buffer.data());
    ASSERT_EQ(1u, ShownMessageBoxes().size());
    EXPECT_EQ("Can't get data!", ShownMessageBoxes()[0].text);
    EXPECT_EQ("Error", ShownMessageBoxes()[0].caption);
    EXPECT_EQ(nullptr, ShownMessageBoxes()[0].owner);
}
