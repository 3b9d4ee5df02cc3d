// Auto-zoom: the law from distance to field of view and the model's size on
// screen that results, measured on the frame as drawn; its smoothness; the
// hand-set view of + and -.
#include "aids_fixture.h"

namespace {

const Vector3 VIEW1_EYE(280, 35, 225);

struct AutoZoom : AidFrames {
    void SetUp() override
    {
        AidFrames::SetUp();
        UseSmallFramebuffer();
    }

    // The waiting model `distance` ft straight ahead of view 1's eye, broadside
    // on, with the field of view settled.
    void ShowAt(float distance)
    {
        g_aircraft.position = VIEW1_EYE + Vector3(distance, 0, 0);
        for (int frame = 0; frame < 240; frame++)
            Fly();
    }
};

struct ZoomCase {
    float distance;     // ft from the eye
    float fieldOfView;  // degrees with auto-zoom on
    float pixels;       // the span across in an 800 by 600 window, on
    float pixelsOff;    // and off
};

// 40 pixels across from 74 ft out to 704 ft, where the 5-degree stop is reached;
// nearer, the view is today's; farther, the model shrinks as it does today but
// nine times larger. (The wingtips stand 0.85 ft nearer the eye than the
// reference point, hence a little over 40.)
const ZoomCase ZOOM_LAW[] = {
    {25, 45, 123.0f, 123.0f},  {50, 45, 60.4f, 60.4f},  {74, 45, 40.6f, 40.6f},
    {100, 34.2f, 40.3f, 29.9f},   {200, 17.5f, 40, 14.8f}, {400, 8.8f, 40, 7.4f},
    {700, 5.03f, 40, 4.2f},    {1000, 5, 28.2f, 3.0f},
};

TEST_F(AutoZoom, KeepsTheModelFortyPixelsAcrossOutToSevenHundredFeet)
{
    for (const ZoomCase& c : ZOOM_LAW) {
        SCOPED_TRACE(c.distance);
        ResetAids();
        ResizeViewport(80, 60);
        ShowAt(c.distance);
        EXPECT_NEAR(SpanPixels(), c.pixelsOff, 0.6f);
        Press('Z');
        ShowAt(c.distance);
        EXPECT_NEAR(AutoZoomFieldOfView(c.distance), c.fieldOfView, 0.05f);
        EXPECT_NEAR(CurrentFieldOfView(), c.fieldOfView, 0.05f);
        EXPECT_NEAR(SpanPixels(), c.pixels, 0.6f);
    }
}

TEST_F(AutoZoom, GlidesWhenTheViewChangesAndNeverZoomsViewThree)
{
    Press('Z');
    ShowAt(400);
    float before = CurrentFieldOfView();
    Fly({VKEY_F2}); // the eye of view 2 is much nearer
    float largestStep = 0;
    for (int frame = 0; frame < 120; frame++) {
        float previous = CurrentFieldOfView();
        Fly();
        largestStep = std::max(largestStep, std::fabs(CurrentFieldOfView() - previous));
    }
    EXPECT_LT(largestStep, 1.0f) << "degrees in one frame at 60 frames a second";
    EXPECT_GT(CurrentFieldOfView(), before + 1);

    Fly({VKEY_F3});
    EXPECT_EQ(CurrentFieldOfView(), WIDEST_FIELD_OF_VIEW);
}

// R puts a distant model back at the launch point, a few dozen feet from the
// eye: the field of view starts there at once, as a flight's first frame does,
// instead of gliding out from the narrow one while the model fills the window.
TEST_F(AutoZoom, ARelaunchStartsAtTheLaunchsOwnView)
{
    const struct {
        const char* name;
        bool race;
        int viewKey;
    } cases[] = {
        {"free flight, view 1", false, VKEY_F1},
        {"free flight, view 2", false, VKEY_F2},
        {"race, view 1", true, VKEY_F1},
        {"race, view 2", true, VKEY_F2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAids();
        g_raceMode = 0;
        if (c.race)
            StartRace();
        Press('Z');
        Press(c.viewKey);
        ShowAt(600);
        ASSERT_LT(CurrentFieldOfView(), 10);
        Fly({'R'});
        EXPECT_NEAR(CurrentFieldOfView(), AutoZoomFieldOfView(ViewerDistance(g_aircraft)), 0.2f);
        float previous = CurrentFieldOfView();
        Fly();
        EXPECT_NEAR(CurrentFieldOfView(), previous, 0.2f) << "it follows on from there";
    }
}

TEST_F(AutoZoom, HasNoJumpAsTheModelPassesTheEye)
{
    Press('Z');
    ShowAt(-300);
    float largestStep = 0;
    for (int frame = 0; frame < 900; frame++) {
        g_aircraft.position = VIEW1_EYE + Vector3(-300 + frame * 40.0f / 60, 0, 2); // 40 ft/s
        float previous = CurrentFieldOfView();
        Fly();
        largestStep = std::max(largestStep, std::fabs(CurrentFieldOfView() - previous));
    }
    EXPECT_LT(largestStep, 1.0f);
}

TEST_F(AutoZoom, PlusAndMinusStepTheViewByHandBackToTodaysExactly)
{
    ShowAt(200);
    float today = SpanPixels();
    Press(VKEY_PLUS);
    ShowAt(200);
    EXPECT_NEAR(CurrentFieldOfView(), 36, 0.01f);
    EXPECT_GT(SpanPixels(), today * 1.2f);
    for (int press = 0; press < 20; press++)
        Press(VKEY_PLUS);
    EXPECT_EQ(g_handFieldOfView, NARROWEST_FIELD_OF_VIEW);
    for (int press = 0; press < 20; press++)
        Press(VKEY_MINUS);
    EXPECT_EQ(g_handFieldOfView, WIDEST_FIELD_OF_VIEW);
    ShowAt(200);
    EXPECT_EQ(CurrentFieldOfView(), WIDEST_FIELD_OF_VIEW);
    EXPECT_EQ(SpanPixels(), today);

    Press('Z'); // with auto-zoom on the keys do nothing
    Press(VKEY_PLUS);
    EXPECT_EQ(g_handFieldOfView, WIDEST_FIELD_OF_VIEW);
}

TEST_F(AutoZoom, AHeldKeySwitchesOnce)
{
    for (int frame = 0; frame < 30; frame++)
        Fly({'Z'});
    EXPECT_TRUE(g_aids.autoZoom);
    Fly();
    Fly({'Z'});
    EXPECT_FALSE(g_aids.autoZoom);
}

} // namespace
