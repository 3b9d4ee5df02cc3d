// The windsock: nothing in calm air; its sock points the way the wind blows,
// hangs at a breath of wind and stands straight out in a strong one; it
// leaves the colour white and texturing on.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "flight/vector_math.h"
#include "gl_capture.h"
#include "program_state.h"
#include "render/scene.h"
#include "terrain/terrain.h"

static const float FEET_PER_SECOND_PER_MPH = 5280.0f / 3600;
static const float POLE_X = 400, POLE_Z = 268, POLE_TOP = 12; // ft, on the flat test map

class WindsockTest : public HeadlessGlTest {
protected:
    static constexpr WorldBox BOX = {390, 410, -5, 20, 258, 278};
    static const int VIEW_SIDE = 1000;
    void SetUp() override
    {
        ResetProgramState();
        HeadlessGlTest::SetUp();
    }
    // The sock's vertices in world feet: everything drawn in orange or white.
    std::vector<WorldPoint> SockPoints(const Vector3& wind, size_t* drawn)
    {
        FeedbackCapture capture = CaptureFeedback([&] {
            LoadWorldBoxView(BOX, VIEW_SIDE, VIEW_SIDE);
            DrawWindsock(g_heightMap, wind);
        });
        std::vector<WorldPoint> sock;
        *drawn = capture.primitives.size();
        for (const CapturedVertex& v : PolygonVerticesInSection(capture, NO_SECTION))
            if (v.colour[0] > 0.9f)
                sock.push_back(ToWorldPoint(BOX, VIEW_SIDE, VIEW_SIDE, v));
        return sock;
    }
};

TEST_F(WindsockTest, NothingInCalmAir)
{
    size_t drawn = 1;
    SockPoints(Vector3(), &drawn);
    EXPECT_EQ(0u, drawn);
    SockPoints(Vector3(0, 3, 0), &drawn); // rising air alone moves no sock
    EXPECT_EQ(0u, drawn);
}

struct SockCase {
    const char* name;
    Vector3 wind;            // ft/s
    float towardX, towardZ;  // the way its tail must lie from the pole
    float lowestTailDrop, highestTailDrop; // ft below the pole's top
};

TEST_F(WindsockTest, PointsDownwindAndLiftsWithTheWind)
{
    const float strong = 25 * FEET_PER_SECOND_PER_MPH, light = 3 * FEET_PER_SECOND_PER_MPH;
    const SockCase cases[] = {
        {"25 mph from the west: level, to the east", Vector3(strong, 0, 0), 1, 0, -0.7f, 0.7f},
        {"25 mph from the north: level, to the south", Vector3(0, 0, strong), 0, 1, -0.7f, 0.7f},
        {"3 mph from the east: hangs, to the west", Vector3(-light, 0, 0), -1, 0, 3.5f, 5.5f},
    };
    for (const SockCase& c : cases) {
        SCOPED_TRACE(c.name);
        size_t drawn;
        std::vector<WorldPoint> sock = SockPoints(c.wind, &drawn);
        ASSERT_FALSE(sock.empty());
        // The tail: the sock's point farthest from the top of the pole.
        WorldPoint tail = *std::max_element(sock.begin(), sock.end(), [](const WorldPoint& a, const WorldPoint& b) {
            return std::hypot(a.x - POLE_X, a.y - POLE_TOP, a.z - POLE_Z) <
                   std::hypot(b.x - POLE_X, b.y - POLE_TOP, b.z - POLE_Z);
        });
        float outX = tail.x - POLE_X, outZ = tail.z - POLE_Z;
        float out = std::hypot(outX, outZ);
        EXPECT_NEAR(c.towardX, outX / out, 0.2f);
        EXPECT_NEAR(c.towardZ, outZ / out, 0.2f);
        float drop = POLE_TOP - tail.y;
        EXPECT_GE(drop, c.lowestTailDrop);
        EXPECT_LE(drop, c.highestTailDrop);
    }
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(1.0f, colour[0]);
    EXPECT_EQ(1.0f, colour[1]);
    EXPECT_EQ(1.0f, colour[2]);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}
