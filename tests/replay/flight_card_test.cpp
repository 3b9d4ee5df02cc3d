// zephyr --card FILE on the regression flights: what each card says, and its
// exit code, for recordings as flown, edited, truncated and flown elsewhere.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "game/frame.h"
#include "program_state.h"
#include "regression_flight_files.h"
#include "replay/replay.h"
#include "working_folder.h"

namespace {

// One recording and what its card must say. The exit codes in the table are 0 when the flight
// re-flies to its recorded result and 1 when the file can be read but does not verify. Code 2, for
// files that cannot be read, has its own test below.
struct CardCase {
    const char* name;       // the card's file name in the folder
    // A function and not ready bytes, so that decoding and editing happen inside the loop, after
    // the program state was reset.
    std::function<std::vector<uint8_t>()> bytes;
    int exitCode;
    std::vector<std::string> lines; // each printed whole, in this order
    // Texts that may occur nowhere in the card. "yes" in the failing cases rules out a verdict
    // that says both.
    std::vector<std::string> absent;
};

struct FlightCard : ::testing::Test {
    TemporaryWorkingFolder folder; // the delivered ground, nothing else
    void SetUp() override
    {
        ResetProgramState();
        // Verification flies over the ground in the working folder, so the terrain file has to be
        // there before a card is made.
        WriteBytes(folder.path + "/Terrain.raw", ReadBytes(ZEPHYR_DATA_DIR "/Terrain.raw"));
    }
};

// Decodes a regression flight, changes it and encodes it again. The result is a well-formed file
// whose checksum fits the change, so the card has to find the edit by examining or re-flying the
// flight, not by reading a damaged file.
std::vector<uint8_t> Edited(const char* name, const std::function<void(FlightRecording&)>& edit)
{
    FlightRecording flight = Decoded(name);
    edit(flight);
    return EncodeFlightRecording(flight);
}

TEST_F(FlightCard, SaysWhatTheRecordingHoldsAndVerifiesOnlyWhatReFliesToItsResult)
{
    const CardCase cases[] = {
        {"2026-05-17_14-03-09_race-lap.zflight", [] { return ReadBytes(Flight("race-lap.zflight")); }, 0,
         {"Flight card of 2026-05-17_14-03-09_race-lap.zflight", "flown      2026-05-17 14:03:09 (from its name)",
          "mode       pylon race", "ended      CRASH! -- Airspeed too high", "settings   full thrust 0.625 lb",
          "verifies   yes: flown again over this folder's ground it ends as recorded, every frame the same"},
         {"ghost "}},
        // A name with a terminal's escapes in it, and bytes that are no text, shown harmless.
        {"named.zflight", [] { return Edited("race-lap.zflight", [](FlightRecording& f) {
             // The escape, bell and 0xff bytes must each come out as a question mark, while the
             // two-byte UTF-8 letter passes unchanged. The literal is split after \xa9 because a
             // hex escape takes in all following hex digits, and the next letter, e, is one.
             f.pilot = "Ann \x1b]0;owned\x07 L\xc3\xa9" "e \xff";
         }); }, 0,
         {"pilot      Ann ?]0;owned? L\xc3\xa9" "e ?", "verifies   yes: flown again over this folder's ground it ends as recorded, every frame the same"},
         {}},
        {"crash.zflight", [] { return ReadBytes(Flight("crash-nose-too-low.zflight")); }, 0,
         {"pilot      not named", "mode       free flight", "ended      CRASH! -- Nose too low", "program    Zephyr " ZEPHYR_VERSION,
          "verifies   yes: flown again over this folder's ground it ends as recorded, every frame the same"},
         {"race "}},
        // Edited into a better result: the file is whole, its checksum right.
        {"landed.zflight", [] { return Edited("crash-nose-too-low.zflight", [](FlightRecording& f) { f.verdict = "Nice landing!"; }); }, 1,
         {"ended      Nice landing!", "verifies   no: flown again it ends CRASH! -- Nose too low, not as recorded"}, {"yes"}},
        {"motor-off.zflight", [] { return Edited("race-lap.zflight", [](FlightRecording& f) {
             int key = KeyCode(KEY_THROTTLE_OFF);
             // The keys are bits in 64-bit words: key 70 would be bit 6 of word 1. The constant
             // must be 1ull, since an int could not be shifted that far. Holding this key in one
             // frame changes the flight from there on.
             f.frames[600].input.keysDown[key / 64] |= 1ull << (key % 64);
         }); }, 1,
         {"race       not known: the flight does not re-fly"}, {"yes"}},
        {"elsewhere.zflight", [] { return Edited("race-lap.zflight", [](FlightRecording& f) { f.terrainCheck ^= 1; }); }, 1,
         {"verifies   no: elsewhere.zflight was flown at the field, over other ground than this folder's (the field): "
          "zephyr --site field --replay FILE flies it there"}, {"yes"}},
        {"with-the-ghost.zflight", [] { return Edited("race-lap.zflight", [](FlightRecording& f) { f.ghostShown = true; }); }, 0,
         {"ghost      shown: the best race's ghost flew beside it",
          "verifies   yes: flown again over this folder's ground it ends as recorded, every frame the same"}, {}},
        // Edits the re-flight alone cannot see, held to what every race is.
        {"nine-laps.zflight", [] { return Edited("race-lap.zflight", [](FlightRecording& f) {
             // The start state is edited through the program's globals: restore it, change the lap
             // count, save it back. The changed globals stay behind until the next reset.
             EXPECT_TRUE(RestoreFlightState(f.startState));
             g_laps = 9;
             SaveFlightState(&f.startState);
         }); }, 1,
         {"race       not known: the flight does not re-fly",
          "verifies   no: its race does not start as a race does: laps, clock or pylons not at their start"}, {"yes"}},
        {"clock-back.zflight", [] { return Edited("race-lap.zflight", [](FlightRecording& f) {
             // Index 1000 is the frame the card calls 1001, since it counts from one.
             f.frames[1000].input.clock[1] -= 500;
         }); }, 1,
         {"verifies   no: its clock goes back in frame 1001 of 2527: a live clock never does"}, {"yes"}},
        {"old.zflight", [] { return Edited("race-lap.zflight", [](FlightRecording& f) { f.programVersion = "0.9.0"; }); }, 0,
         {"program    Zephyr 0.9.0 (this is Zephyr " ZEPHYR_VERSION ")"}, {}},
    };
    for (const CardCase& c : cases) {
        // Earlier cases leave globals changed by their edits or re-flights, so the reset comes
        // before the bytes are made.
        ResetProgramState();
        WriteBytes(c.name, c.bytes());
        testing::internal::CaptureStdout();
        int exitCode = ShowFlightCard(c.name);
        std::string card = testing::internal::GetCapturedStdout();
        EXPECT_EQ(c.exitCode, exitCode) << c.name << "\n" << card;
        size_t at = 0;
        for (const std::string& line : c.lines) {
            // The search starts at the previous match, which enforces the order of the lines. The
            // added newline requires the text to run to the end of its printed line.
            size_t found = card.find(line + "\n", at);
            EXPECT_NE(std::string::npos, found) << c.name << ": no line \"" << line << "\" in\n" << card;
            // After a miss the position stays where it was, so the remaining lines are still
            // looked for and one missing line does not cause further failures.
            at = found == std::string::npos ? at : found;
        }
        for (const std::string& text : c.absent)
            EXPECT_EQ(std::string::npos, card.find(text)) << c.name << ": \"" << text << "\" in\n" << card;
    }
}

TEST_F(FlightCard, ARaceCardGivesTheRaceTimeAndLapsItReFliesTo)
{
    testing::internal::CaptureStdout();
    ASSERT_EQ(0, ShowFlightCard(Flight("race-lap.zflight").c_str()));
    std::string card = testing::internal::GetCapturedStdout();
    // The same flight through --check's own machinery leaves the race clock and the laps.
    ResetProgramState();
    FlightRecording flight = Decoded("race-lap.zflight");
    std::string problem;
    // PrepareReFlight has to succeed before ReFly is called; on failure the test stops and prints
    // the reason.
    ASSERT_TRUE(PrepareReFlight("race-lap.zflight", flight, &problem)) << problem;
    ReFlight flown = ReFly(flight);
    ASSERT_TRUE(flown.matches);
    EXPECT_EQ(1.0f, flown.laps);
    char line[128];
    // The expected line is built with two decimals and searched as text, so the card's number need
    // not be parsed or compared with a tolerance.
    snprintf(line, sizeof line, "race       %.2f s, 1 lap\n", flown.raceTime);
    EXPECT_NE(std::string::npos, card.find(line)) << line << card;
    // And the ladder's count of it, which is the steps'.
    snprintf(line, sizeof line, "ladder     %.2f s best lap, by the steps its frame timer counted\n", flown.countedSplits[0]);
    EXPECT_NE(std::string::npos, card.find(line)) << line << card;
    // This file name holds no date, unlike the first case above, whose card says "from its name",
    // so the card has to name the file's own time as its source.
    EXPECT_NE(std::string::npos, card.find("(when the file was written)")) << card;
}

TEST_F(FlightCard, ACardThatCannotBeReadPrintsNothingAndExitsTwo)
{
    std::vector<uint8_t> whole = ReadBytes(Flight("race-lap.zflight"));
    std::vector<uint8_t> damaged = whole;
    // One flipped bit in the middle keeps the length but spoils the contents. Unlike Edited,
    // nothing here encodes the file again to suit the change.
    damaged[damaged.size() / 2] ^= 0x40;
    // Half a file, a whole file with one wrong bit, and no bytes at all.
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"truncated.zflight", std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 2)},
        {"damaged.zflight", damaged},
        {"empty.zflight", {}},
    };
    for (const auto& c : cases) {
        WriteBytes(c.first, c.second);
        testing::internal::CaptureStdout();
        // Both streams are captured, because the message must go to standard error while standard
        // output stays empty.
        testing::internal::CaptureStderr();
        int exitCode = ShowFlightCard(c.first);
        std::string card = testing::internal::GetCapturedStdout();
        std::string error = testing::internal::GetCapturedStderr();
        EXPECT_EQ(2, exitCode) << c.first;
        EXPECT_EQ("", card) << c.first;
        // A position of 0 means the message begins with the program's and the file's name; the
        // wording after that is left free.
        EXPECT_EQ(0u, error.find(std::string("zephyr: ") + c.first + ": ")) << error;
    }
    // A file that does not exist ends with the same code as one that cannot be read.
    EXPECT_EQ(2, ShowFlightCard("no-such.zflight"));
}

} // namespace
