// The trainer as a pilot meets it, on the delivered settings at 60 frames a
// second: a held roll banks no further than the limit, a released one levels
// the wings within about a second, the nose stays within its limit, and the
// joystick is aided the same way without its position being aided twice.
#include "app/shell.h"
#include "aids_fixture.h"
#include "handed_sound.h"

namespace {

const int FPS = 60;

struct Trainer : AidFrames {
    void SetUp() override
    {
        AidFrames::SetUp();
        UseSmallFramebuffer();
        FlyDeliveredOnTheField();
        Fly({'L'});
        for (int frame = 0; frame < 2 * FPS; frame++) // climbing away hands off
            Fly();
    }
    // Flies `seconds` with the keys held; the largest bank and pitch on the way.
    void Hold(std::initializer_list<int> keys, float seconds, float* largestBank, float* largestPitch = nullptr)
    {
        *largestBank = 0;
        for (int frame = 0; frame < seconds * FPS; frame++) {
            Fly(keys);
            *largestBank = std::max(*largestBank, std::fabs(BankDegrees()));
            if (largestPitch)
                *largestPitch = std::max(*largestPitch, std::fabs(PitchDegrees()));
        }
    }
    // Seconds of hands-off flight until the wings are within 5 degrees of level
    // and stay there for a second; 99 when they do not.
    float SecondsToLevel()
    {
        int levelSince = -1;
        for (int frame = 0; frame < 5 * FPS; frame++) {
            Fly();
            if (std::fabs(BankDegrees()) > 5)
                levelSince = -1;
            else if (levelSince < 0)
                levelSince = frame;
            if (levelSince >= 0 && frame - levelSince >= FPS)
                return (levelSince + 1) / (float)FPS;
        }
        return 99;
    }
};

TEST_F(Trainer, WithoutItAHeldArrowBanksPastSeventyDegrees)
{
    float bank;
    Hold({VKEY_RIGHT}, 1, &bank);
    EXPECT_GT(bank, 70);
}

TEST_F(Trainer, AHeldRollStopsAtTheBankLimitAndLevelsWhenReleased)
{
    Press('T');
    for (int arrow : {VKEY_RIGHT, VKEY_LEFT}) {
        SCOPED_TRACE(arrow == VKEY_RIGHT ? "right" : "left");
        float bank;
        Hold({arrow}, 3, &bank);
        EXPECT_LE(bank, TRAINER_BANK_LIMIT + 3);
        EXPECT_GT(bank, TRAINER_BANK_LIMIT - 5);
        EXPECT_LE(SecondsToLevel(), 1.0f);
    }
}

TEST_F(Trainer, KeepsTheNoseWithinItsLimit)
{
    float bank, pitch = 0;
    Hold({VKEY_DOWN}, 4, &bank, &pitch);
    EXPECT_GT(pitch, TRAINER_PITCH_LIMIT) << "the test must reach the limit without the trainer";

    SetUp();
    Press('T');
    pitch = 0;
    for (int arrow : {VKEY_DOWN, VKEY_UP}) {
        Hold({arrow}, 3, &bank, &pitch);
        EXPECT_LE(pitch, TRAINER_PITCH_LIMIT + 3);
        Hold({}, 3, &bank);
    }
}

TEST_F(Trainer, AidsTheJoystickAndGivesItsPositionBack)
{
    Press('T');
    Fly({'J'});
    // Full right, elevator centred: the position stays until the next message.
    const intptr_t FULL_RIGHT = (intptr_t)(32768u << 16 | 65535u);
    const intptr_t CENTRED = (intptr_t)(32768u << 16 | 32768u);
    MainWindowProc(nullptr, MSG_JOY1MOVE, 0, FULL_RIGHT);
    float stickAileron = g_aircraft.aileronInput;
    float largestBank = 0;
    for (int frame = 0; frame < 3 * FPS; frame++) {
        Fly();
        EXPECT_EQ(g_aircraft.aileronInput, stickAileron);
        largestBank = std::max(largestBank, std::fabs(BankDegrees()));
    }
    EXPECT_LE(largestBank, TRAINER_BANK_LIMIT + 3);
    EXPECT_GT(largestBank, TRAINER_BANK_LIMIT - 8);
    MainWindowProc(nullptr, MSG_JOY1MOVE, 0, CENTRED);
    EXPECT_LE(SecondsToLevel(), 1.0f);
}

TEST_F(Trainer, TheReadoutsSayItIsOn)
{
    Frame({'H'});
    EXPECT_FALSE(Shows("Trainer on"));
    Press('T');
    Frame();
    EXPECT_TRUE(ShowsAt("Trainer on", 50, 520));
    Frame({'N'});
    EXPECT_FALSE(Shows("Trainer on"));
}

} // namespace

namespace {

// A straight final along the runway with the engine off: the cue shows once
// the height above the ground is no more than 1.6 s of the sink, and Down held
// from then lands.
TEST_F(Trainer, TheFlareCueShowsWhenDueAndDownFromThereLands)
{
    Fly({'3'});
    for (int frame = 0; frame < 10 * FPS; frame++)
        Fly();
    g_aircraft.position = Vector3(200, 34, 241);
    Frame();
    EXPECT_FALSE(Shows("FLARE: hold Down")) << "not with the engine on";
    Press('T');
    while (g_aircraft.position.x < 250)
        Fly();
    Fly({'1'});
    float height = 0, sink = 0;
    for (int frame = 0; frame < 10 * FPS && !FlareCueShowing(g_aircraft, g_flying); frame++) {
        const Vector3& p = g_aircraft.position;
        height = p.y - DrawnGroundHeight(g_heightMap, p.x, p.z);
        sink = -g_aircraft.velocity.y;
        Fly();
    }
    EXPECT_GT(height, 1.6f * sink) << "the frame before it was due";
    EXPECT_GT(height, 10) << "well before the ground";
    EXPECT_EQ(HandedSoundParameters().back().flareCues, 1u) << "its tone starts as it shows";
    Frame({VKEY_DOWN});
    ASSERT_TRUE(ShowsAt("FLARE: hold Down", 330, 200));
    EXPECT_EQ(HandedSoundParameters().back().flareCues, 1u) << "once, not every frame it shows";
    for (int frame = 0; frame < 10 * FPS && !g_flightOver; frame++)
        Fly({VKEY_DOWN});
    Frame();
    EXPECT_TRUE(Shows("Nice landing!"));
}

} // namespace

namespace {

// The approach cue from the height above the ground, the sink, the airspeed,
// the bank, the engine and the way the model lies to the runway, and whether
// it has turned off the launch's heading before; with the trainer off or the
// model not flying there is none.
struct CueCase {
    const char* what;
    bool trainer, flying, engine, turned;
    float height, sink, speed, bank; // ft above the ground, ft/s down, ft/s, degrees
    float heading, offLine;          // degrees from +x, ft from the runway's line
    ApproachCue cue;
};

const CueCase CUE_CASES[] = {
    {"trainer off", false, true, false, true, 14, 10, 30, 0, 0, 0, CUE_NONE},
    {"not flying", true, false, false, true, 14, 10, 30, 0, 0, 0, CUE_NONE},
    {"banked in a turn", true, true, false, true, 14, 10, 30, 30, 0, 0, CUE_NONE},
    {"engine on, lined up after a turn, sinking", true, true, true, true, 40, 10, 35, 0, 0, 0, CUE_CUT},
    {"engine on, lined up after a turn, level", true, true, true, true, 35, 0, 28, 0, 0, 0, CUE_CUT},
    {"engine on, lined up after a turn, at the flare's moment", true, true, true, true, 14, 10, 28, 0, 0, 0, CUE_CUT},
    {"engine on, lined up the other way", true, true, true, true, 35, 2, 28, 0, 180, 0, CUE_CUT},
    {"engine on, lined up 50 ft beside the line", true, true, true, true, 35, 2, 28, 0, 0, 50, CUE_CUT},
    {"engine on after a turn, climbing away", true, true, true, true, 40, -5, 30, 0, 0, 0, CUE_NONE},
    {"engine on after a turn, high over the runway", true, true, true, true, 80, 5, 30, 0, 0, 0, CUE_NONE},
    {"engine on after a turn, crossing the runway", true, true, true, true, 35, 2, 28, 0, 90, 0, CUE_NONE},
    {"engine on after a turn, on the far leg", true, true, true, true, 35, 2, 28, 0, 180, 160, CUE_NONE},
    {"engine on straight after the launch, fast and sinking", true, true, true, false, 40, 10, 35, 0, 0, 0, CUE_NONE},
    {"engine on straight after the launch, at the flare's moment", true, true, true, false, 14, 10, 35, 0, 0, 0, CUE_NONE},
    {"gliding fast, ground far", true, true, false, false, 40, 10, 40, 0, 0, 0, CUE_NONE},
    {"gliding fast, 2.5 s from the ground", true, true, false, false, 25, 10, 40, 0, 0, 0, CUE_TOO_FAST},
    {"gliding at the glide's speed, 2.5 s from the ground", true, true, false, true, 25, 10, 31, 0, 0, 0, CUE_NONE},
    {"fast at the flare's moment", true, true, false, true, 14, 10, 40, 0, 0, 0, CUE_FLARE},
    {"the flare's moment", true, true, false, false, 14, 10, 31, 0, 0, 0, CUE_FLARE},
    {"gliding, climbing", true, true, false, true, 14, -3, 30, 0, 0, 0, CUE_NONE},
    {"a slow sink near the ground", true, true, false, true, 7, 4, 31, 0, 0, 0, CUE_NONE},
};

// The model as a case has it, over the runway at x = 320.
void PlaceForCue(const CueCase& c)
{
    const float x = 320, z = 241 + c.offLine;
    g_aircraft.position = Vector3(x, DrawnGroundHeight(g_heightMap, x, z) + c.height, z);
    float h = c.heading / DEGREES_PER_RADIAN, b = c.bank / DEGREES_PER_RADIAN;
    Vector3 along(std::cos(h), 0, std::sin(h)), level(-std::sin(h), 0, std::cos(h));
    g_aircraft.velocity = along * c.speed + Vector3(0, -c.sink, 0);
    g_aircraft.speed = c.speed;
    g_aircraft.headingAxis = along;
    g_aircraft.wingAxis = level * std::cos(b) + Vector3(0, std::sin(b), 0);
    g_aircraft.upAxis = Cross(g_aircraft.wingAxis, g_aircraft.headingAxis);
    g_aircraft.thrust = c.engine ? 0.6f * g_fullThrust : 0;
}

TEST_F(Trainer, TheApproachCueSaysCutSlowOrFlareFromHeightSinkSpeedAndTheRunway)
{
    for (const CueCase& c : CUE_CASES) {
        SCOPED_TRACE(c.what);
        g_aids.trainer = c.trainer;
        ResetTrainer();
        if (c.turned) { // the downwind leg, flown the other way
            PlaceForCue({"", true, true, true, true, 40, 0, 30, 0, 180, 160, CUE_NONE});
            WatchApproach(g_aircraft, true);
        }
        PlaceForCue(c);
        WatchApproach(g_aircraft, c.flying);
        EXPECT_EQ(ApproachCueNow(g_aircraft, c.flying), c.cue);
        EXPECT_EQ(FlareCueShowing(g_aircraft, c.flying), c.cue == CUE_FLARE);
    }
}

TEST_F(Trainer, TheCutCueShowsWhereTheFlareCueDoes)
{
    Press('T');
    PlaceForCue({"the far leg", true, true, true, true, 40, 0, 30, 0, 180, 160, CUE_NONE});
    Fly();
    PlaceForCue({"the final", true, true, true, true, 40, 10, 35, 0, 0, 0, CUE_CUT});
    Frame();
    ASSERT_EQ(ApproachCueNow(g_aircraft, g_flying), CUE_CUT);
    EXPECT_TRUE(ShowsAt("CUT: press 1", 330, 200));
    EXPECT_FALSE(Shows("FLARE: hold Down"));
}

// An ordinary launch at 60 percent dips fast towards the ground with the
// engine on, straight down the runway: that is no approach, and the cue says
// nothing of a cut there.
struct TrainerLaunch : AidFrames {
    void SetUp() override
    {
        AidFrames::SetUp();
        UseSmallFramebuffer();
        FlyDeliveredOnTheField();
    }
};

TEST_F(TrainerLaunch, SaysNoCutOnTheDescentAfterALaunchAtSixtyPercent)
{
    Press('T');
    Fly({'L'});
    Press('3');
    bool fastDescent = false, cut = false;
    for (int frame = 0; frame < 10 * FPS && g_flying; frame++) {
        Fly();
        const Vector3& p = g_aircraft.position;
        float height = p.y - DrawnGroundHeight(g_heightMap, p.x, p.z), sink = -g_aircraft.velocity.y;
        fastDescent = fastDescent || (g_aircraft.speed > 33 && sink > 0 && height <= 5 * sink);
        cut = cut || ApproachCueNow(g_aircraft, g_flying) == CUE_CUT;
    }
    EXPECT_TRUE(fastDescent) << "the launch's dip, fast and near the ground, as a final would be";
    EXPECT_FALSE(cut);
}

} // namespace
