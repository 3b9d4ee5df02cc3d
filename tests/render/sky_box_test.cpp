// The sky box: its faces, corners and texture coordinates as drawn, and the
// wrap mode it leaves on exactly its own six textures.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "bmp_writer.h"
#include "flight/aircraft.h"
#include "gl_capture.h"
#include "program_state.h"
#include "render/scene.h"
#include "terrain/terrain.h"

// Draws the sky box in OpenGL feedback mode and turns the captured triangles back into world-space
// corners, so that geometry and texture coordinates can be checked without comparing pixels. The
// capture helper sets up a view around the box, draws, and maps the window positions back through
// the same view. Two tests compare those corners with expected planes and extents. The other two
// query OpenGL state after drawing, one for texturing and one for the wrap modes of the loaded
// textures.
struct SkyVertex {
    float s, t;
    float x, y, z;
};

class SkyBoxTest : public HeadlessGlTest {
protected:
    static const int VIEW_SIDE = 1000;
    void SetUp() override
    {
        ResetProgramState();
        HeadlessGlTest::SetUp();
    }
    // Feedback splits each quadrilateral into (v0, v1, v3) and (v1, v2, v3);
    // this puts the four corners of each face back in the order sent.
    std::vector<std::vector<SkyVertex>> DrawnFaces(const WorldBox& box, float x, float y, float z, float width,
                                                  float height, float length)
    {
        FeedbackCapture capture = CaptureFeedback([&] {
            LoadWorldBoxView(box, VIEW_SIDE, VIEW_SIDE);
            DrawSkyBox(x, y, z, width, height, length);
        });
        // An overflowed feedback buffer would lack some of the geometry, and the face counts below
        // would mean nothing.
        EXPECT_FALSE(capture.overflowed);
        std::vector<std::vector<SkyVertex>> faces;
        // Two triangles make one face, so i moves in pairs: 12 triangles give 6 faces.
        for (size_t i = 0; i + 1 < capture.primitives.size(); i += 2) {
            const std::vector<CapturedVertex>& first = capture.primitives[i].vertices;
            const std::vector<CapturedVertex>& second = capture.primitives[i + 1].vertices;
            EXPECT_EQ(3u, first.size());
            EXPECT_EQ(3u, second.size());
            std::vector<SkyVertex> face;
            // Corner v2 occurs only in the second triangle, at index 1, and v3 closes the first
            // one, hence the order first[0], first[1], second[1], first[2].
            for (const CapturedVertex* v : {&first[0], &first[1], &second[1], &first[2]}) {
                // The box and the view sides must be those given to LoadWorldBoxView above, or the
                // mapping back would not undo the projection.
                WorldPoint p = ToWorldPoint(box, VIEW_SIDE, VIEW_SIDE, *v);
                face.push_back(SkyVertex{v->texCoord[0], v->texCoord[1], p.x, p.y, p.z});
            }
            faces.push_back(face);
        }
        return faces;
    }
};

TEST_F(SkyBoxTest, FramesBoxFacesInTheirPlanesWithTheirCorners)
{
    // The centre (500, 0, 500) plus and minus half of 2000 gives these planes: x and z run from
    // -500 to 1500, y from -1000 to 1000.
    const float x0 = -500, x1 = 1500, y0 = -1000, y1 = 1000, z0 = -500, z1 = 1500;
    // back, front, bottom, top, left, right
    const SkyVertex expected[6][4] = {
        {{1, 0, x1, y0, z0}, {1, 1, x1, y1, z0}, {0, 1, x0, y1, z0}, {0, 0, x0, y0, z0}},
        {{1, 0, x0, y0, z1}, {1, 1, x0, y1, z1}, {0, 1, x1, y1, z1}, {0, 0, x1, y0, z1}},
        {{1, 0, x0, y0, z0}, {1, 1, x0, y0, z1}, {0, 1, x1, y0, z1}, {0, 0, x1, y0, z0}},
        {{0, 1, x1, y1, z0}, {0, 0, x1, y1, z1}, {1, 0, x0, y1, z1}, {1, 1, x0, y1, z0}},
        {{1, 1, x0, y1, z0}, {0, 1, x0, y1, z1}, {0, 0, x0, y0, z1}, {1, 0, x0, y0, z0}},
        {{0, 0, x1, y0, z0}, {1, 0, x1, y0, z1}, {1, 1, x1, y1, z1}, {0, 1, x1, y1, z0}},
    };
    // The view reaches 10 units past the sky on each side, because feedback reports polygons after
    // clipping and a face cut at the edge would return other corners.
    std::vector<std::vector<SkyVertex>> faces =
        DrawnFaces(WorldBox{-510, 1510, -1010, 1010, -510, 1510}, 500, 0, 500, 2000, 2000, 2000);
    ASSERT_EQ(6u, faces.size());
    for (int f = 0; f < 6; f++)
        for (int v = 0; v < 4; v++) {
            const SkyVertex& got = faces[f][v];
            const SkyVertex& want = expected[f][v];
            EXPECT_NEAR(want.x, got.x, 0.01f) << "face " << f << " vertex " << v;
            EXPECT_NEAR(want.y, got.y, 0.01f) << "face " << f << " vertex " << v;
            EXPECT_NEAR(want.z, got.z, 0.01f) << "face " << f << " vertex " << v;
            // Texture coordinates are compared exactly, while positions need a tolerance because
            // they went through the projection and back.
            EXPECT_EQ(want.s, got.s) << "face " << f << " vertex " << v;
            EXPECT_EQ(want.t, got.t) << "face " << f << " vertex " << v;
        }
}

TEST_F(SkyBoxTest, NonCubicBoxHasItsOwnExtents)
{
    // Three different sizes make an exchange of width, height and length show up, which the cube
    // above cannot do.
    std::vector<std::vector<SkyVertex>> faces = DrawnFaces(WorldBox{-6, 6, -11, 11, -16, 16}, 0, 0, 0, 10, 20, 30);
    ASSERT_EQ(6u, faces.size());
    float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
    for (const std::vector<SkyVertex>& face : faces)
        for (const SkyVertex& v : face) {
            const float p[3] = {v.x, v.y, v.z};
            for (int axis = 0; axis < 3; axis++) {
                low[axis] = std::min(low[axis], p[axis]);
                high[axis] = std::max(high[axis], p[axis]);
            }
        }
    const float expectedHalf[3] = {5, 10, 15};
    for (int axis = 0; axis < 3; axis++) {
        EXPECT_NEAR(-expectedHalf[axis], low[axis], 1e-3f) << "axis " << axis;
        EXPECT_NEAR(expectedHalf[axis], high[axis], 1e-3f) << "axis " << axis;
    }
}

TEST_F(SkyBoxTest, LeavesTexturingOn)
{
    // Texturing is switched off first, so finding it on can only be the work of DrawSkyBox.
    glDisable(GL_TEXTURE_2D);
    DrawSkyBox(500, 0, 500, 2000, 2000, 2000);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

// After the drawing of one frame's scene only the six sky textures are clamped.
TEST_F(SkyBoxTest, ClampsExactlyTheSixSkyTextures)
{
    TemporaryWorkingFolder folder;
    const std::vector<unsigned char> rgb(8 * 8 * 3, 90);
    ASSERT_TRUE(WriteBytesToFile(folder.path + "/Picture.bmp", MakeBmpFile(8, 8, rgb)));
    // Each slot loads the picture into a texture of its own, so a wrap mode set on one cannot show
    // up on another.
    for (uint32_t& slot : g_textures)
        ASSERT_TRUE(LoadTexture(nullptr, &slot, "Picture.bmp"));
    glEnable(GL_TEXTURE_2D);
    // Ground before and aircraft after the sky: a clamp applied to whichever texture happens to be
    // bound would be caught on either side.
    DrawTerrain(g_heightMap);
    DrawSkyBox(500, 0, 500, 2000, 2000, 2000);
    Aircraft aircraft;
    DrawAircraftModel(&aircraft);

    for (int slot = 0; slot < TEXTURE_COUNT; slot++) {
        // The range test relies on the sky slots being consecutive from TEX_SKY_BACK to
        // TEX_SKY_RIGHT.
        const bool sky = slot >= TEX_SKY_BACK && slot <= TEX_SKY_RIGHT;
        const GLint expected = sky ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glBindTexture(GL_TEXTURE_2D, g_textures[slot]);
        GLint wrapS = 0, wrapT = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
        EXPECT_EQ(expected, wrapS) << "slot " << slot;
        EXPECT_EQ(expected, wrapT) << "slot " << slot;
    }
}
