// The ghost of the best race: made by flying the best race's recording again,
// it is where that flight's model was at each race time, frame by frame; it
// is drawn only with B on; and the flight beside it, and its recording but
// for saying so, stay bit for bit what they are without it.
#include <cmath>
#include <cstring>

#include "aids/aids.h"
#include "game_fixture.h"
#include "gl_capture.h"
#include "replay/replay.h"

namespace {

struct Ghost : GameFrames {
    FlightRecording race;
    void SetUp() override
    {
        GameFrames::SetUp();
        LoadHeightMap(ZEPHYR_DATA_DIR "/Terrain.raw", HEIGHT_MAP_BYTES, g_heightMap);
        std::string problem;
        ASSERT_TRUE(LoadFlightRecording(ZEPHYR_SOURCE_DIR "/tests/flights/race-lap.zflight", &race, &problem))
            << problem;
        g_raceMode = race.raceMode;
        g_fullThrust = race.fullThrust;
        ASSERT_TRUE(RestoreFlightState(race.startState));
    }
    void TearDown() override
    {
        SetGhostTrack({});
        GameFrames::TearDown();
    }
    // The race's frames flown again, drawn where `drawn` says; the flight
    // state after each, and what each found.
    void FlyRace(const std::function<bool(size_t)>& drawn, std::vector<std::vector<uint32_t>>* states,
                 std::vector<FrameFindings>* found)
    {
        ASSERT_TRUE(RestoreFlightState(race.startState));
        for (size_t i = 0; i < race.frames.size(); ++i) {
            StartRecordingFrame();
            found->push_back(PlayRecordedFrame(race.frames[i], drawn(i)));
            FinishRecordingFrame(found->back());
            states->emplace_back();
            SaveFlightState(&states->back());
            ASSERT_EQ(race.frames[i].stateCheck, AircraftCheck()) << "frame " << i + 1;
        }
    }
};

bool SamePose(const GhostPose& pose, const Aircraft& aircraft)
{
    return memcmp(&pose.position, &aircraft.position, sizeof pose.position) == 0 &&
           memcmp(pose.rotatedPoints, aircraft.rotatedPoints, sizeof pose.rotatedPoints) == 0;
}

// The live race here is the best race itself, flown frame for frame with
// the same clock: at each frame the ghost must be exactly where the model
// is, as the recording re-flies it.
TEST_F(Ghost, EachFrameTheGhostIsWhereItsRecordingReFlies)
{
    std::vector<uint32_t> before, after;
    SaveFlightState(&before);
    std::vector<GhostPose> track;
    ASSERT_TRUE(MakeGhostTrack(race, &track));
    SaveFlightState(&after);
    EXPECT_EQ(before, after) << "making the track puts the flight back as it was";
    ASSERT_EQ(race.frames.size(), track.size());
    SetGhostTrack(track);
    g_aids.ghost = true;

    size_t compared = 0;
    float lastTime = -1;
    for (const RecordedFrame& frame : race.frames) {
        PlayRecordedFrame(frame, false);
        const GhostPose* shown = ShownGhost();
        if (!g_launched || g_flightOver) {
            EXPECT_EQ(nullptr, shown) << "no ghost before the launch, nor once the flight is over";
            continue;
        }
        ASSERT_NE(nullptr, shown);
        EXPECT_EQ(g_raceElapsed, shown->raceTime);
        // Where the race clock stood still, the ghost stays at the first frame of that time.
        if (g_raceElapsed != lastTime) {
            EXPECT_TRUE(SamePose(*shown, g_aircraft)) << "race time " << g_raceElapsed;
            compared++;
        }
        lastTime = g_raceElapsed;
    }
    EXPECT_GT(compared, race.frames.size() / 2);
}

// Between the best race's frame times, the ghost holds the last pose before.
TEST_F(Ghost, BetweenItsFramesTheGhostHoldsTheLastPose)
{
    std::vector<GhostPose> track(3);
    track[0].raceTime = 1.0f;
    track[1].raceTime = 1.5f;
    track[2].raceTime = 2.0f;
    for (int i = 0; i < 3; ++i)
        track[i].position = Vector3((float)i, 0, 0);
    SetGhostTrack(track);
    const struct {
        float time;
        float x; // of the pose shown
    } cases[] = {{0.0f, 0}, {1.0f, 0}, {1.2f, 0}, {1.5f, 1}, {1.99f, 1}, {2.0f, 2}, {400.0f, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(c.x, GhostPoseAt(c.time)->position.x) << c.time;
    SetGhostTrack({});
    EXPECT_EQ(nullptr, GhostPoseAt(1.0f));
}

// Drawn only with B on, in its own colour, translucent.
TEST_F(Ghost, BSwitchesTheGhostAndItIsDrawnInItsOwnColour)
{
    std::vector<GhostPose> track;
    ASSERT_TRUE(MakeGhostTrack(race, &track));
    SetGhostTrack(track);
    ASSERT_FALSE(g_aids.ghost) << "off until B is pressed";
    const size_t lookAt = 900; // flying, the model in view
    for (size_t i = 0; i < lookAt; ++i)
        PlayRecordedFrame(race.frames[i], false);
    std::vector<uint32_t> there;
    SaveFlightState(&there);
    auto ghostVertices = [&] {
        RestoreFlightState(there);
        FeedbackCapture capture = CaptureFeedback([&] { PlayRecordedFrame(race.frames[lookAt], true); });
        size_t count = 0;
        for (const CapturedPrimitive& primitive : capture.primitives)
            for (const CapturedVertex& vertex : primitive.vertices)
                if (std::fabs(vertex.colour[3] - 0.45f) < 0.01f && vertex.colour[2] > 0.99f)
                    count++;
        return count;
    };
    EXPECT_EQ(0u, ghostVertices());
    HoldKey('B', true);
    PlayRecordedFrame(race.frames[lookAt], false); // B is the watcher's key in a replay, read live
    ReleaseAllKeys();
    EXPECT_TRUE(g_aids.ghost);
    EXPECT_GT(ghostVertices(), 20u) << "the model's faces, in the ghost's colour";
}

// The ghost never touches the flight: the same frames drawn with it on and
// with it off leave the same flight state after every frame and find the same.
TEST_F(Ghost, TheFlightIsBitForBitTheSameWithTheGhostOn)
{
    std::vector<GhostPose> track;
    ASSERT_TRUE(MakeGhostTrack(race, &track));
    SetGhostTrack(track);
    auto drawn = [](size_t i) { return i % 8 == 0; };
    std::vector<std::vector<uint32_t>> off, on;
    std::vector<FrameFindings> foundOff, foundOn;
    g_aids.ghost = false;
    FlyRace(drawn, &off, &foundOff);
    ASSERT_NE(nullptr, LastFlight());
    FlightRecording recordedOff = *LastFlight();
    g_aids.ghost = true;
    FlyRace(drawn, &on, &foundOn);
    FlightRecording recordedOn = *LastFlight();
    // Its recording says the ghost was shown, and nothing else is other.
    EXPECT_FALSE(recordedOff.ghostShown);
    EXPECT_TRUE(recordedOn.ghostShown);
    recordedOn.ghostShown = false;
    EXPECT_EQ(EncodeFlightRecording(recordedOff), EncodeFlightRecording(recordedOn));
    ASSERT_EQ(off.size(), on.size());
    for (size_t i = 0; i < off.size(); ++i) {
        ASSERT_EQ(off[i], on[i]) << "frame " << i + 1;
        EXPECT_EQ(foundOff[i].shown, foundOn[i].shown);
        EXPECT_EQ(foundOff[i].raceComplete, foundOn[i].raceComplete);
        EXPECT_EQ(0, memcmp(foundOff[i].pylonLights, foundOn[i].pylonLights, sizeof foundOn[i].pylonLights));
    }
}

} // namespace
