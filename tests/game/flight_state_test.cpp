// The flight state is all a flight depends on: put back as it was at some
// frame, the frames after it fly again to the same states, however far the
// flight has gone since. Each row drives one part of the state (the trainer,
// slow motion and the frame timer, the joystick and the throttle stick, a
// game pad's throttle, the throttle check) between the save and the end, so
// a part the list forgets holds its end-of-flight value on the second pass
// and the flight departs.
#include <functional>

#include "app/shell.h"
#include "game/game_fixture.h"

namespace {

const int SPLIT = 90;   // the frame the state is saved before
const int FRAMES = 420; // the flight's length

struct Pass {
    std::vector<std::vector<uint32_t>> states; // after each frame from SPLIT on
};

// One frame with these keys held and these device messages before it.
using Script = std::function<void(int frame, std::vector<int>* keys)>;

struct FlightState : GameFrames {
    void FlyFrame(const Script& script, int frame)
    {
        std::vector<int> keys;
        script(frame, &keys);
        ReleaseAllKeys();
        for (int key : keys)
            HoldKey(key, true);
        SetClockMilliseconds(10000 + (uint32_t)frame * 16);
        RunFrame({nullptr, false, false});
    }
    Pass FlyFrom(const Script& script, int first)
    {
        Pass pass;
        for (int frame = first; frame < FRAMES; frame++) {
            FlyFrame(script, frame);
            pass.states.emplace_back();
            SaveFlightState(&pass.states.back());
        }
        return pass;
    }
};

void Joystick(uint32_t id, uint32_t value) { ApplyDeviceMessage(id, (intptr_t)value); }

TEST_F(FlightState, EveryPartOfAFlightIsPutBackAndFliesAgainTheSame)
{
    const struct {
        const char* name;
        Script script;
    } rows[] = {
        {"trainer switched on in a bank, its key still held at the end",
         [](int f, std::vector<int>* keys) {
             if (f == 5) keys->push_back('L');
             if (f > 30 && f < 120) keys->push_back(VKEY_LEFT);
             if (f >= 95) keys->push_back('T');
         }},
        {"slow motion across the frame timer's seconds, its key still held at the end",
         [](int f, std::vector<int>* keys) {
             if (f == 5) keys->push_back('L');
             if (f >= 95) keys->push_back('G');
             if (f > 120 && f < 160) keys->push_back(VKEY_DOWN);
         }},
        {"joystick, throttle stick, keys taking the throttle, the joystick lost and L again",
         [](int f, std::vector<int>* keys) {
             if (f == 2) keys->push_back('J');
             if (f == 5) keys->push_back('L');
             if (f > 90 && f % 7 == 0) Joystick(MSG_JOY1MOVE, (uint32_t)(20000 + f * 50) | (30000u << 16));
             if (f > 100 && f < 200) Joystick(MSG_JOY1ZMOVE, (uint32_t)(300 * (f - 100)));
             if (f == 210) keys->push_back('3');
             if (f == 260) Joystick(MSG_JOY1LOST, 0);
             if (f == 300) keys->push_back('L');
         }},
        {"a game pad's throttle stick held and let go",
         [](int f, std::vector<int>* keys) {
             if (f == 2) keys->push_back('J');
             if (f == 3) keys->push_back('1');
             if (f == 5) keys->push_back('L');
             if (f > 95 && f < 150) Joystick(MSG_PADTHROTTLE, 0);
             if (f == 150) Joystick(MSG_PADTHROTTLE, PAD_THROTTLE_LET_GO);
             if (f > 200 && f < 230) Joystick(MSG_PADTHROTTLE, 65535);
         }},
        {"the launch held for an open throttle stick, then paused",
         [](int f, std::vector<int>* keys) {
             if (f == 2) keys->push_back('J');
             if (f == 95) Joystick(MSG_JOY1ZMOVE, 40000);
             if (f == 100) keys->push_back('L');
             if (f == 150) Joystick(MSG_JOY1ZMOVE, 0);
             if (f == 250) keys->push_back('P');
             if (f == 320) keys->push_back('L');
         }},
    };
    for (const auto& row : rows) {
        ResetProgramState();
        PlaceAtStartPoint(g_aircraft);
        g_frameTime = 1.0f / 60;
        for (int frame = 0; frame < SPLIT; frame++)
            FlyFrame(row.script, frame);
        std::vector<uint32_t> atSplit;
        SaveFlightState(&atSplit);
        Pass first = FlyFrom(row.script, SPLIT);
        ASSERT_NE(first.states.back(), atSplit) << row.name << ": the flight must move on from the save";
        ASSERT_TRUE(RestoreFlightState(atSplit));
        Pass again = FlyFrom(row.script, SPLIT);
        for (size_t i = 0; i < first.states.size(); i++)
            if (first.states[i] != again.states[i]) {
                ADD_FAILURE() << row.name << ": departs at frame " << SPLIT + i;
                break;
            }
    }
}

} // namespace
