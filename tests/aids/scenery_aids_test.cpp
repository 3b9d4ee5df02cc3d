// The drawing aids on the frame as drawn: the shadow darkens the ground under
// a low model and is gone under a high one; the close-up fills its corner
// only while the model looks small; with either off the frame is unchanged.
#include "aids_fixture.h"
#include "gl_capture.h"

namespace {

const Vector3 VIEW1_EYE(280, 35, 225);
// Picture reads this many pixels and Compare steps through rows by WIDTH, so both must match the
// framebuffer the frames are drawn into. That is why this fixture leaves UseSmallFramebuffer, with
// its 80 by 60, alone.
const int WIDTH = 800, HEIGHT = 600;

struct SceneryAids : AidFrames {
    void SetUp() override
    {
        AidFrames::SetUp();
        const struct {
            int slot;
            const char* file;
        } TEXTURES[] = {{TEX_TERRAIN, "Terrain.bmp"}, {TEX_SKY_BACK, "Back.bmp"},     {TEX_SKY_FRONT, "Front.bmp"},
                        {TEX_SKY_BOTTOM, "Bottom.bmp"}, {TEX_SKY_TOP, "Top.bmp"},     {TEX_SKY_LEFT, "Left.bmp"},
                        {TEX_SKY_RIGHT, "Right.bmp"},   {TEX_AC_FRONT, "acfront.bmp"}, {TEX_AC_BACK, "acback.bmp"},
                        {TEX_AC_BOTTOM, "acbottom.bmp"}};
        // A texture that fails to load ends SetUp with a fatal failure, and the test body is then
        // not run on a half-dressed scene.
        for (const auto& t : TEXTURES)
            ASSERT_TRUE(LoadTexture(nullptr, &g_textures[t.slot], (std::string(ZEPHYR_DATA_DIR "/") + t.file).c_str()));
    }
    // In flight, with a step of nothing, so the model stays where it is put.
    static void FlyStill()
    {
        g_flying = g_launched = true;
        g_frameTime = 0;
    }
    std::vector<Rgba> Picture() const { return ReadRgbaPixels(0, 0, WIDTH, HEIGHT); }
    // The waiting model at `where`, drawn with the aids as they are.
    std::vector<Rgba> DrawnWithModelAt(const Vector3& where)
    {
        // The position is set just before the frame, so frames flown in between, such as the two
        // of a Press, cannot shift the model between two pictures. Fly lets go of the keys but
        // leaves the aids as they were switched.
        g_aircraft.position = where;
        Fly();
        return Picture();
    }
    // `darker` and `outside` are both subsets of `changed`, and one pixel can count in both.
    struct Difference {
        int changed = 0, darker = 0, outside = 0; // pixels; outside the given rectangle
    };
    // Rows count upwards from the bottom. The rectangle includes its left and bottom edges but not
    // its right and top ones; by default it is the whole picture, so `outside` stays 0.
    static Difference Compare(const std::vector<Rgba>& before, const std::vector<Rgba>& after, int left = 0,
                              int bottom = 0, int width = WIDTH, int height = HEIGHT)
    {
        Difference d;
        for (int y = 0; y < HEIGHT; y++)
            for (int x = 0; x < WIDTH; x++) {
                const Rgba &a = before[y * WIDTH + x], &b = after[y * WIDTH + x];
                if (a.r == b.r && a.g == b.g && a.b == b.b)
                    continue;
                d.changed++;
                if (b.r + b.g + b.b < a.r + a.g + a.b)
                    d.darker++;
                if (x < left || x >= left + width || y < bottom || y >= bottom + height)
                    d.outside++;
            }
        return d;
    }
};

TEST_F(SceneryAids, TheShadowDarkensTheGroundUnderALowModelOnly)
{
    FlyDeliveredOnTheField();
    const float ground = DrawnGroundHeight(g_heightMap, 380, 240);
    const struct {
        float height; // ft above the ground
        // At 160 ft both bounds are 0; together with darker == changed this demands an identical
        // picture.
        int fewest, most; // pixels darkened
    } CASES[] = {{2, 100, 4000}, {40, 30, 2000}, {160, 0, 0}};
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.height);
        // The case before left the shadow switched on, and the picture without it has to come
        // first.
        ResetAids();
        std::vector<Rgba> without = DrawnWithModelAt(Vector3(380, ground + c.height, 240));
        Press('S');
        std::vector<Rgba> with = DrawnWithModelAt(Vector3(380, ground + c.height, 240));
        Difference d = Compare(without, with);
        EXPECT_EQ(d.darker, d.changed);
        EXPECT_GE(d.darker, c.fewest);
        EXPECT_LE(d.darker, c.most);
    }
}

TEST_F(SceneryAids, TheShadowLiesOnSlopingGround)
{
    // Neighbouring mesh points, 16 ft apart, differ by 1 ft, so the drawn ground is an even slope
    // although the samples rise in steps. At x = 392 the cell starts at 384 with height 24, and
    // halfway across it the mesh stands at 24.5.
    for (int z = 0; z < HEIGHT_MAP_SIDE; z++)
        for (int x = 0; x < HEIGHT_MAP_SIDE; x++)
            g_heightMap[z * HEIGHT_MAP_SIDE + x] = (unsigned char)(x / 16); // 1 ft in 16 towards +x
    EXPECT_NEAR(DrawnGroundHeight(g_heightMap, 392, 240), 24.5f, 0.01f);
    EXPECT_NEAR(DrawnGroundHeight(g_heightMap, 396, 244), 24.75f, 0.01f);
    Vector3 where(392, 24.5f + 3, 240);
    std::vector<Rgba> without = DrawnWithModelAt(where);
    Press('S');
    Difference d = Compare(without, DrawnWithModelAt(where));
    EXPECT_GE(d.darker, 40) << "not hidden in the slope";
    EXPECT_EQ(d.darker, d.changed);
}

TEST_F(SceneryAids, TheCloseUpFillsTheTopLeftCornerWhileTheModelLooksSmall)
{
    FlyStill();
    // 292 by 220 pixels, so the corner starts at row 380 and half of it is 32120 pixels.
    const int insetWidth = (int)(WIDTH * 0.36f) + 4, insetHeight = (int)(HEIGHT * 0.36f) + 4;
    const Vector3 far = VIEW1_EYE + Vector3(400, 20, 60), near = VIEW1_EYE + Vector3(60, 0, 10);
    // Both plain pictures are taken before C switches the close-up on.
    std::vector<Rgba> farWithout = DrawnWithModelAt(far), nearWithout = DrawnWithModelAt(near);
    Press('C');
    Difference d = Compare(farWithout, DrawnWithModelAt(far), 0, HEIGHT - insetHeight, insetWidth, insetHeight);
    EXPECT_GT(d.changed, insetWidth * insetHeight / 2);
    EXPECT_EQ(d.outside, 0);
    EXPECT_EQ(Compare(nearWithout, DrawnWithModelAt(near)).changed, 0) << "the model is large enough";
    Fly({VKEY_F3});
    // The close-up is still switched on here; the next C turns it off, so equal pictures mean the
    // nose view never drew it.
    std::vector<Rgba> noseView = DrawnWithModelAt(far);
    Press('C');
    EXPECT_EQ(Compare(noseView, DrawnWithModelAt(far)).changed, 0) << "no inset in the nose view";
    Fly({VKEY_F1});
    Press('C'); // on again
    std::vector<Rgba> inset = DrawnWithModelAt(far);
    Fly({'P'});
    EXPECT_GT(Compare(inset, DrawnWithModelAt(far)).changed, insetWidth * insetHeight / 2) << "none while paused";
}

TEST_F(SceneryAids, TheCloseUpShowsTheBank)
{
    FlyStill();
    const Vector3 far = VIEW1_EYE + Vector3(400, 100, 60);
    Press('C');
    std::vector<Rgba> level = DrawnWithModelAt(far);
    // The body points are turned about the x axis: one at y 0, z 1 goes to y -0.643, z 0.766. Both
    // new coordinates are worked out from the old point before it is overwritten.
    for (Vector3& point : g_aircraft.bodyPoints) // 40 degrees right wing down
        point = Vector3(point.x, point.y * 0.766f - point.z * 0.643f, point.y * 0.643f + point.z * 0.766f);
    std::vector<Rgba> banked = DrawnWithModelAt(far);
    const int insetWidth = (int)(WIDTH * 0.36f) + 4, insetHeight = (int)(HEIGHT * 0.36f) + 4;
    Difference d = Compare(level, banked, 0, HEIGHT - insetHeight, insetWidth, insetHeight);
    // The model in the main view banks too, so changes outside the inset are expected and are
    // subtracted, not forbidden.
    EXPECT_GT(d.changed - d.outside, 1000) << "the bank is plain in the inset";
}

} // namespace
