// The flight recording's file format: what is written reads back the same,
// and damaged bytes are refused with their reason instead of read past.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>

#include "flight/aircraft.h"
#include "platform/platform.h"
#include "replay/flight_file.h"
#include "weather/weather.h"

// A small flight that uses every part of the format: keys that change and
// stay, several clock readings, joystick moves, the largest counts.
static FlightRecording SampleRecording()
{
    FlightRecording recording;
    recording.programVersion = "1.2.3";
    recording.raceMode = 1;
    recording.fullThrust = 0.625f;
    recording.terrainCheck = 0xDEADBEEF;
    recording.site = "slope";
    recording.pilot = std::string("J\xc3\xbcrgen \0\xff<&\n", 13); // the pilot's own, any bytes
    recording.startState = {1, 0x3F800000, 0xFFFFFFFF, 0};
    recording.verdict = "CRASH! -- Nose too low";
    recording.finalPosition[0] = 301.25f;
    recording.finalPosition[1] = -0.5f;
    recording.finalPosition[2] = 240.0f;
    for (int i = 0; i < 6; ++i) {
        RecordedFrame frame = {};
        frame.input.keysDown[0] = i < 3 ? 1ull << 'L' % 64 : 0;
        frame.input.keysDown[1] = i == 4 ? 1ull << (0x72 - 64) : 0;
        frame.input.clockCount = i == 5 ? TAPE_CLOCK_READINGS : i % 3;
        for (int c = 0; c < frame.input.clockCount; ++c)
            frame.input.clock[c] = 1000u * i + c;
        frame.input.joystickCount = i == 2 ? TAPE_JOYSTICK_MOVES : 0;
        const uint32_t ids[] = {MSG_JOY1MOVE, MSG_JOY1ZMOVE, MSG_JOY1LOST, MSG_PADTHROTTLE};
        for (int j = 0; j < frame.input.joystickCount; ++j) {
            frame.input.joystickId[j] = ids[j % 4];
            frame.input.joystick[j] = 0x80007FFFu + j;
        }
        frame.stateCheck = 0x01020304u * (i + 1);
        // A pause of 250 frames at 200 a second, left out before frame 4.
        if (i == 3)
            frame.stretch = {250, 0.005f, 120, 42.5f};
        recording.frames.push_back(frame);
    }
    return recording;
}

// Only the first clockCount and joystickCount entries are compared, as the rest hold no input. The
// counts are ASSERTed before the loops index by them; a mismatch leaves this helper but not the
// test that called it.
static void ExpectSameInput(const FrameInput& a, const FrameInput& b)
{
    EXPECT_EQ(a.keysDown[0], b.keysDown[0]);
    EXPECT_EQ(a.keysDown[1], b.keysDown[1]);
    ASSERT_EQ(a.clockCount, b.clockCount);
    for (int c = 0; c < a.clockCount; ++c)
        EXPECT_EQ(a.clock[c], b.clock[c]);
    ASSERT_EQ(a.joystickCount, b.joystickCount);
    for (int j = 0; j < a.joystickCount; ++j) {
        EXPECT_EQ(a.joystickId[j], b.joystickId[j]);
        EXPECT_EQ(a.joystick[j], b.joystick[j]);
    }
}

TEST(FlightFile, ReadsBackWhatWasWritten)
{
    FlightRecording written = SampleRecording();
    std::vector<uint8_t> bytes = EncodeFlightRecording(written);
    FlightRecording read;
    std::string problem;
    ASSERT_TRUE(DecodeFlightRecording(bytes.data(), bytes.size(), &read, &problem)) << problem;
    EXPECT_EQ(written.programVersion, read.programVersion);
    EXPECT_EQ(written.raceMode, read.raceMode);
    EXPECT_EQ(written.fullThrust, read.fullThrust);
    EXPECT_EQ(written.terrainCheck, read.terrainCheck);
    EXPECT_EQ(written.site, read.site);
    EXPECT_EQ(written.pilot, read.pilot);
    EXPECT_EQ(written.startState, read.startState);
    EXPECT_EQ(written.verdict, read.verdict);
    EXPECT_EQ(0, memcmp(written.finalPosition, read.finalPosition, sizeof read.finalPosition));
    ASSERT_EQ(written.frames.size(), read.frames.size());
    for (size_t i = 0; i < read.frames.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSameInput(written.frames[i].input, read.frames[i].input);
        EXPECT_EQ(written.frames[i].stateCheck, read.frames[i].stateCheck);
        EXPECT_EQ(0, memcmp(&written.frames[i].stretch, &read.frames[i].stretch, sizeof(PausedStretch)));
    }
    EXPECT_EQ(6u + 250u, FramesFlown(read));
}

// A paused stretch makes the frame after it fly from the timer it holds: one
// that no frame timer could leave is refused, so that nothing read from a
// file flies a step out of range.
TEST(FlightFile, RefusesAPausedStretchNoFrameTimerCouldLeave)
{
    struct Case {
        const char* name;
        PausedStretch stretch;
        bool read;
    };
    const float NAN_VALUE = std::nanf("");
    const Case cases[] = {
        {"a pause at 200 frames a second", {250, 0.005f, 120, 42.5f}, true},
        {"the longest step", {1, 1, 0, -3}, true},
        {"no step yet: the timer's first second", {1, 0, 0, 0}, true},
        {"a step below zero", {1, -0.01f, 0, 0}, false},
        {"a step of two seconds", {1, 2, 0, 0}, false},
        {"a NaN step", {1, NAN_VALUE, 0, 0}, false},
        {"a count that is no whole number", {1, 0.01f, 2.5f, 0}, false},
        {"a count below zero", {1, 0.01f, -1, 0}, false},
        {"more frames than a second holds", {1, 0.01f, 1e7f, 0}, false},
        {"a mark beyond any flight", {1, 0.01f, 0, 1e7f}, false},
        {"an infinite mark", {1, 0.01f, 0, INFINITY}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlightRecording recording = SampleRecording();
        recording.frames[3].stretch = c.stretch;
        std::vector<uint8_t> bytes = EncodeFlightRecording(recording);
        FlightRecording read;
        std::string problem;
        EXPECT_EQ(c.read, DecodeFlightRecording(bytes.data(), bytes.size(), &read, &problem)) << problem;
        if (!c.read) {
            EXPECT_EQ("a paused stretch no frame timer could leave in frame 4 of 6", problem);
        }
    }
}


// Bits, not values: a NaN position (a model that blew up) and -0 survive.
TEST(FlightFile, KeepsEveryBitOfTheFloats)
{
    FlightRecording written = SampleRecording();
    // Comparing with == would mislead twice: a NaN is unequal even to itself, and -0 equals +0
    // although their bits differ. Hence memcmp below.
    written.finalPosition[0] = std::nanf("");
    written.finalPosition[1] = -0.0f;
    // Rounds to the smallest positive float, a denormal with only its lowest bit set; anything
    // that flushes such numbers to zero would lose it.
    written.fullThrust = 1e-45f;
    std::vector<uint8_t> bytes = EncodeFlightRecording(written);
    FlightRecording read;
    std::string problem;
    ASSERT_TRUE(DecodeFlightRecording(bytes.data(), bytes.size(), &read, &problem)) << problem;
    EXPECT_EQ(0, memcmp(written.finalPosition, read.finalPosition, sizeof read.finalPosition));
    EXPECT_EQ(0, memcmp(&written.fullThrust, &read.fullThrust, sizeof read.fullThrust));
}

// Unchanged keys cost one flag bit, so a frame is a few bytes.
TEST(FlightFile, AFrameWithHeldKeysAndOneClockReadingTakesNineBytes)
{
    FlightRecording recording = SampleRecording();
    recording.frames.clear();
    RecordedFrame frame = {};
    frame.input.keysDown[0] = 1ull << 'L' % 64;
    frame.input.clockCount = 1;
    // The first frame presses the key and so has to store the key words; the second only holds it.
    // Measuring what a third adds leaves out that first cost as well as the header, end mark and
    // checksum.
    recording.frames.assign(2, frame);
    size_t two = EncodeFlightRecording(recording).size();
    recording.frames.push_back(frame);
    EXPECT_EQ(two + 9, EncodeFlightRecording(recording).size());
}

TEST(FlightFile, EmptyFlightReadsBack)
{
    FlightRecording written = SampleRecording();
    // Frames, start state and verdict are emptied together, so every one of these lengths is
    // written as zero and must still be accepted.
    written.frames.clear();
    written.startState.clear();
    written.verdict = "";
    std::vector<uint8_t> bytes = EncodeFlightRecording(written);
    FlightRecording read;
    std::string problem;
    ASSERT_TRUE(DecodeFlightRecording(bytes.data(), bytes.size(), &read, &problem)) << problem;
    EXPECT_TRUE(read.frames.empty());
}

// Offsets in the sample's header.
static const size_t VERSION_AT = 8;
static const size_t RACE_MODE_AT = 8 + 2 + 1 + 5;
static const size_t SITE_AT = RACE_MODE_AT + 1 + 4 + 4;
static const size_t PILOT_AT = SITE_AT + 1 + 5;
static const size_t SHOWN_AT = PILOT_AT + 1 + 13;
static const size_t STATE_WORDS_AT = SHOWN_AT + 1;
// Past the word count (4) and the sample's four start words (16): 45. The verdict's length byte
// follows at 49, its text at 50 and the position at 72.
static const size_t FRAME_COUNT_AT = STATE_WORDS_AT + 4 + 4 * 4;

// Overwrites four existing bytes, lowest first, the order the file uses: 7 becomes 7, 0, 0, 0. The
// vector must already reach at + 4.
static void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = (uint8_t)(value >> (8 * i));
}

// The header's fields but not the checksum are damaged: each is refused for
// its own reason before the checksum is even looked at.
struct Damage {
    const char* name;
    // A plain function pointer is enough because none of the lambdas in the table captures
    // anything.
    void (*apply)(std::vector<uint8_t>& bytes);
    const char* reason; // a part of the problem text
};

static const Damage DAMAGES[] = {
    {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, "not a Zephyr flight recording"},
    {"wrong magic", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, "not a Zephyr flight recording"},
    {"a BMP file", [](std::vector<uint8_t>& b) { b.assign({'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}); },
     "not a Zephyr flight recording"},
    {"wrong version", [](std::vector<uint8_t>& b) { b[VERSION_AT] = 8; },
     "recording format 8, this Zephyr reads formats 1 to 7"},
    {"shown what is not known", [](std::vector<uint8_t>& b) { b[SHOWN_AT] = 0x02; }, "something was shown"},
    {"format 0", [](std::vector<uint8_t>& b) { b[VERSION_AT] = 0; }, "recording format 0"},
    {"pilot's name too long", [](std::vector<uint8_t>& b) { b[PILOT_AT] = 33; }, "pilot's name is longer than 32 bytes"},
    {"pilot's name beyond the file", [](std::vector<uint8_t>& b) { b.resize(PILOT_AT + 4); }, "ends inside its header"},
    {"site with a control character", [](std::vector<uint8_t>& b) { b[SITE_AT + 2] = '\t'; }, "site is not a short line"},
    {"no site", [](std::vector<uint8_t>& b) { b[SITE_AT] = 0; }, "site is not a short line"},
    {"site too long", [](std::vector<uint8_t>& b) { b[SITE_AT] = 33; }, "site is not a short line"},
    {"cut in the header", [](std::vector<uint8_t>& b) { b.resize(RACE_MODE_AT + 2); }, "ends inside its header"},
    {"cut in the start state", [](std::vector<uint8_t>& b) { b.resize(STATE_WORDS_AT + 8); }, "ends inside its start state"},
    {"no game mode", [](std::vector<uint8_t>& b) { b[RACE_MODE_AT] = 7; }, "game mode 7"},
    {"huge start state", [](std::vector<uint8_t>& b) { PutU32(b, STATE_WORDS_AT, 0xFFFFFFF0u); }, "beyond the limit"},
    {"frame count beyond the data", [](std::vector<uint8_t>& b) { PutU32(b, FRAME_COUNT_AT, 7); }, "ends inside frame"},
    {"huge frame count", [](std::vector<uint8_t>& b) { PutU32(b, FRAME_COUNT_AT, 0xFFFFFFFFu); },
     "frame count 4294967295 is more than"},
    {"fewer frames than written", [](std::vector<uint8_t>& b) { PutU32(b, FRAME_COUNT_AT, 5); }, "no end mark"},
    {"truncated in the frames", [](std::vector<uint8_t>& b) { b.resize(b.size() - 20); }, "ends inside frame"},
    {"truncated in the checksum", [](std::vector<uint8_t>& b) { b.resize(b.size() - 2); }, "ends inside its checksum"},
    {"bytes after the end", [](std::vector<uint8_t>& b) { b.push_back(0); }, "1 stray bytes"},
    {"a flipped bit in a frame", [](std::vector<uint8_t>& b) { b[b.size() - 20] ^= 0x10; }, "checksum does not match"},
    {"a flipped bit in the position", [](std::vector<uint8_t>& b) { b[FRAME_COUNT_AT + 4 + 1 + 22 + 3] ^= 1; },
     "checksum does not match"},
    {"verdict with a control character", [](std::vector<uint8_t>& b) { b[FRAME_COUNT_AT + 4 + 1 + 2] = '\n'; },
     "verdict is not a short line"},
    {"verdict too long", [](std::vector<uint8_t>& b) { b[FRAME_COUNT_AT + 4] = 200; }, "verdict is not a short line"},
};

TEST(FlightFile, RefusesDamagedFilesWithTheirReason)
{
    const std::vector<uint8_t> good = EncodeFlightRecording(SampleRecording());
    for (const Damage& damage : DAMAGES) {
        SCOPED_TRACE(damage.name);
        // Each damage gets a fresh copy; otherwise the first one, which empties the file, would
        // spoil all the others.
        std::vector<uint8_t> bytes = good;
        damage.apply(bytes);
        FlightRecording read;
        std::string problem;
        EXPECT_FALSE(DecodeFlightRecording(bytes.data(), bytes.size(), &read, &problem));
        EXPECT_NE(std::string::npos, problem.find(damage.reason)) << problem;
    }
}

// The file of a format before the pilot's name (4 or earlier), made from
// today's by taking the name out.
// The recording's bytes as an earlier format wrote them: before format 7
// without the shown byte, before format 6 without the pilot's name too.
static std::vector<uint8_t> InFormerFormat(const FlightRecording& recording, uint8_t format)
{
    std::vector<uint8_t> bytes = EncodeFlightRecording(recording);
    bytes.erase(bytes.begin() + SHOWN_AT);
    if (format < 6)
        bytes.erase(bytes.begin() + PILOT_AT, bytes.begin() + PILOT_AT + 1 + bytes[PILOT_AT]);
    bytes[VERSION_AT] = format;
    uint32_t crc = Crc32(bytes.data(), bytes.size() - 4);
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + i] = (uint8_t)(crc >> (8 * i));
    return bytes;
}

// Only a recording made since pauses are left out may hold one: in an
// earlier format the same byte is a joystick message of no known kind.
TEST(FlightFile, AnEarlierFormatHoldsNoPausedStretch)
{
    std::vector<uint8_t> bytes = InFormerFormat(SampleRecording(), 3);
    FlightRecording read;
    std::string problem;
    EXPECT_FALSE(DecodeFlightRecording(bytes.data(), bytes.size(), &read, &problem));
    EXPECT_EQ("a joystick message of no known kind in frame 4 of 6", problem);
}

// A recording made before there were other sites has no site in its header;
// it was flown at the delivered field.
// The sample as a recording made before pauses were left out could hold it.
static FlightRecording SampleWithoutStretches()
{
    FlightRecording recording = SampleRecording();
    for (RecordedFrame& frame : recording.frames)
        frame.stretch = {};
    return recording;
}

TEST(FlightFile, AFormatOneRecordingWasFlownAtTheDeliveredField)
{
    std::vector<uint8_t> bytes = EncodeFlightRecording(SampleWithoutStretches());
    bytes.erase(bytes.begin() + SITE_AT, bytes.begin() + STATE_WORDS_AT);
    bytes[VERSION_AT] = 1;
    bytes.resize(bytes.size() - 4);
    uint32_t crc = Crc32(bytes.data(), bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes.push_back((uint8_t)(crc >> (8 * i)));
    FlightRecording read;
    std::string problem;
    ASSERT_TRUE(DecodeFlightRecording(bytes.data(), bytes.size(), &read, &problem)) << problem;
    EXPECT_EQ(std::string(DELIVERED_SITE), read.site);
    EXPECT_EQ("field", read.site);
    EXPECT_EQ(0xDEADBEEFu, read.terrainCheck);
    // Made before the weather and the places too: calm air's words and the
    // delivered places', all zero, close its start state.
    std::vector<uint32_t> calm = SampleRecording().startState;
    calm.resize(calm.size() + (sizeof(Weather) + sizeof(AirState) + sizeof(SiteLayout)) / 4, 0);
    EXPECT_EQ(calm, read.startState);
    EXPECT_EQ(SampleRecording().frames.size(), read.frames.size());
}

TEST(FlightFile, RefusesAJoystickMessageOfNoKnownKind)
{
    FlightRecording recording = SampleRecording();
    // No keys and no clock readings, so nothing is stored between the flags and the joystick
    // message, and the kind byte can be found by counting.
    RecordedFrame frame = {};
    frame.input.joystickCount = 1;
    frame.input.joystickId[0] = MSG_JOY1ZMOVE;
    recording.frames.assign(1, frame);
    std::vector<uint8_t> bytes = EncodeFlightRecording(recording);
    // 45 + 4 + 1 + 22 + 12 ends the header at 84; one byte of flags puts the kind at 85.
    const size_t kindAt = FRAME_COUNT_AT + 4 + 1 + 22 + 12 + 1; // after the header and the frame's flags
    // Confirms the offset before the damage is done: MSG_JOY1ZMOVE is stored as kind 1. If the
    // layout moves, the test stops here and does not damage some other byte.
    ASSERT_EQ(1, bytes[kindAt]);
    bytes[kindAt] = 4; // the kinds are 0 to 3
    FlightRecording read;
    std::string problem;
    EXPECT_FALSE(DecodeFlightRecording(bytes.data(), bytes.size(), &read, &problem));
    // The changed byte also breaks the checksum, so this text shows that the kind is judged first.
    // Frames are counted from 1 in messages.
    EXPECT_EQ("a joystick message of no known kind in frame 1 of 1", problem);
}

// Every shorter prefix of a good file is refused, none read past its end.
TEST(FlightFile, RefusesEveryTruncation)
{
    const std::vector<uint8_t> good = EncodeFlightRecording(SampleRecording());
    // Starts at size 0, where data() may be a null pointer, and stops one byte short of the whole
    // file.
    for (size_t size = 0; size < good.size(); ++size) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + size); // exactly sized, for the sanitizers
        FlightRecording read;
        std::string problem;
        EXPECT_FALSE(DecodeFlightRecording(cut.data(), cut.size(), &read, &problem)) << size;
        EXPECT_FALSE(problem.empty()) << size;
    }
}

// Known check values of the two hashes, so the files stay readable by others.
TEST(FlightFile, ChecksumsAreTheStandardOnes)
{
    const char* text = "123456789";
    EXPECT_EQ(0xCBF43926u, Crc32((const uint8_t*)text, 9));
    // With no input the hash is just its 32-bit starting value, the FNV offset basis.
    EXPECT_EQ(0x811C9DC5u, Fnv1a("", 0));
    // Tells FNV-1a, which XORs the byte in before multiplying, from FNV-1, which multiplies first
    // and gives another value for "a".
    EXPECT_EQ(0xE40C292Cu, Fnv1a("a", 1));
}

// A pilot's name is whatever bytes the pilot wrote, up to 32 of them: each
// comes back as written. Before format 6 a recording names no pilot.
TEST(FlightFile, ThePilotsNameReadsBackInAnyBytes)
{
    FlightRecording written = SampleRecording();
    for (int first = 0; first < 256; first += 32) {
        written.pilot.clear();
        for (int c = first; c < first + MAX_PILOT_LENGTH; ++c)
            written.pilot += (char)c;
        std::vector<uint8_t> bytes = EncodeFlightRecording(written);
        FlightRecording read;
        std::string problem;
        ASSERT_TRUE(DecodeFlightRecording(bytes.data(), bytes.size(), &read, &problem)) << problem;
        EXPECT_EQ(written.pilot, read.pilot) << first;
        EXPECT_EQ(written.verdict, read.verdict);
    }
    written = SampleRecording();
    std::vector<uint8_t> former = InFormerFormat(written, 5);
    FlightRecording read;
    std::string problem;
    ASSERT_TRUE(DecodeFlightRecording(former.data(), former.size(), &read, &problem)) << problem;
    EXPECT_EQ("", read.pilot);
    EXPECT_EQ(written.site, read.site);
    EXPECT_EQ(written.startState, read.startState);
    EXPECT_EQ(written.frames.size(), read.frames.size());
}

// Whether the ghost was shown reads back as written; a recording from
// before format 7 does not say, and reads as not shown.
TEST(FlightFile, WhetherTheGhostWasShownReadsBack)
{
    FlightRecording written = SampleRecording();
    written.ghostShown = true;
    for (uint8_t format : {7, 6}) {
        std::vector<uint8_t> bytes = format == 7 ? EncodeFlightRecording(written) : InFormerFormat(written, format);
        FlightRecording read;
        std::string problem;
        ASSERT_TRUE(DecodeFlightRecording(bytes.data(), bytes.size(), &read, &problem)) << problem;
        EXPECT_EQ(format == 7, read.ghostShown) << (int)format;
        EXPECT_EQ(written.pilot, read.pilot);
        EXPECT_EQ(written.startState, read.startState);
    }
}

// A recording from before the weather (format 2, and format 1 before it)
// flew in calm air, and one from before the sites' places (format 4 and
// before) at the delivered field's: its start state gets the words it lacks,
// the last of the flight state, as zeros, which are calm and still air and
// the delivered places.
TEST(FlightFile, AFormerRecordingFliesInCalmAirAtTheDeliveredPlaces)
{
    const size_t weatherWords = (sizeof(Weather) + sizeof(AirState)) / 4, placesWords = sizeof(SiteLayout) / 4;
    const struct {
        uint8_t version;
        size_t added;
    } FORMERS[] = {{2, weatherWords + placesWords}, {3, placesWords}, {4, placesWords}};
    FlightRecording written = SampleWithoutStretches();
    for (const auto& former : FORMERS) {
        SCOPED_TRACE("format " + std::to_string(former.version));
        std::vector<uint8_t> bytes = InFormerFormat(written, former.version);
        FlightRecording read;
        std::string problem;
        ASSERT_TRUE(DecodeFlightRecording(bytes.data(), bytes.size(), &read, &problem)) << problem;
        ASSERT_EQ(written.startState.size() + former.added, read.startState.size());
        EXPECT_TRUE(std::equal(written.startState.begin(), written.startState.end(), read.startState.begin()));
        for (size_t i = written.startState.size(); i < read.startState.size(); ++i)
            EXPECT_EQ(0u, read.startState[i]);
    }
    // Written today, the start state comes back as it was.
    std::vector<uint8_t> bytes = EncodeFlightRecording(written);
    FlightRecording read;
    std::string problem;
    ASSERT_TRUE(DecodeFlightRecording(bytes.data(), bytes.size(), &read, &problem)) << problem;
    EXPECT_EQ(written.startState, read.startState);
}
