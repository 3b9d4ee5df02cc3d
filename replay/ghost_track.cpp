// The ghost's track: the best race's recording flown again without a
// window, between two live frames, with the model's place after each frame
// kept beside the race clock; then the live flight is put back as it was.
#include "flight/aircraft.h"
#include "game/frame.h"
#include "replay/replay.h"

bool MakeGhostTrack(const FlightRecording& race, std::vector<GhostPose>* track)
{
    track->clear();
    if (race.raceMode != 1 || race.startState.size() != FlightStateWords())
        return false;
    std::vector<uint32_t> live;
    SaveFlightState(&live);
    int liveRaceMode = g_raceMode;
    float liveFullThrust = g_fullThrust;
    g_raceMode = race.raceMode;
    g_fullThrust = race.fullThrust;
    RestoreFlightState(race.startState);
    HoldLapTimes(true);
    track->reserve(race.frames.size());
    for (const RecordedFrame& frame : race.frames) {
        PlayRecordedFrame(frame, false);
        GhostPose pose;
        pose.raceTime = g_raceElapsed;
        pose.position = g_aircraft.position;
        for (int i = 0; i < BODY_POINT_COUNT; ++i)
            pose.rotatedPoints[i] = g_aircraft.rotatedPoints[i];
        track->push_back(pose);
    }
    HoldLapTimes(false);
    g_raceMode = liveRaceMode;
    g_fullThrust = liveFullThrust;
    RestoreFlightState(live);
    return true;
}

void TakeGhostOf(const FlightRecording* race)
{
    std::vector<GhostPose> track;
    if (race)
        MakeGhostTrack(*race, &track);
    SetGhostTrack(std::move(track));
}
