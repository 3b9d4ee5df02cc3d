// The drawn ground mesh and its texture coordinates.
#include <GL/gl.h>
#include <algorithm>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>

#include "flight/aircraft.h"
#include "gl_capture.h"
#include "program_state.h"
#include "render/scene.h"
#include "terrain/terrain.h"

// The mesh is drawn through an orthographic view of the box around it, one
// pixel per foot, and read back in feedback mode as world points.
class TerrainDrawingTest : public HeadlessGlTest {
protected:
    // The mesh covers x 0 to 1040 and z 0 to 1024, with byte heights up to 255, so a margin of at
    // least 8 ft keeps clipping away. The extents also fix the view size: 1048 + 8 = 1056 wide and
    // 264 + 8 = 272 high. Change them together.
    static constexpr WorldBox BOX = {-8, 1048, -8, 264, -8, 1032};
    static const int VIEW_WIDTH = 1056;
    static const int VIEW_HEIGHT = 272;
    // A copy for each test, since a test may overwrite samples.
    std::vector<unsigned char> map = std::vector<unsigned char>(HEIGHT_MAP_BYTES);

    void SetUp() override
    {
        ResetProgramState();
        HeadlessGlTest::SetUp();
        // The factors for x and z differ so that swapped axes are noticed: sample (16, 0) is 48,
        // while (0, 16) is 80.
        for (int z = 0; z < HEIGHT_MAP_SIDE; z++)
            for (int x = 0; x < HEIGHT_MAP_SIDE; x++)
                map[z * HEIGHT_MAP_SIDE + x] = (unsigned char)((x * 3 + z * 5 + x * z) % 256);
    }
    void TearDown() override
    {
        // The race mode is a global and would otherwise outlast the test that sets it.
        g_raceMode = 0;
        HeadlessGlTest::TearDown();
    }

    struct MeshVertex {
        int x, y, z;
        float s, t;
    };
    // A triangle strip comes back as triangles whose third vertex is always
    // the next vertex sent; the first triangle also gives the first two.
    std::vector<MeshVertex> DrawnMesh(const unsigned char* drawnMap)
    {
        FeedbackCapture capture = CaptureFeedback([&] {
            LoadWorldBoxView(BOX, VIEW_WIDTH, VIEW_HEIGHT);
            DrawTerrain(drawnMap);
        });
        EXPECT_FALSE(capture.overflowed);
        std::vector<MeshVertex> mesh;
        for (size_t i = 0; i < capture.primitives.size(); i++) {
            const CapturedPrimitive& triangle = capture.primitives[i];
            EXPECT_EQ(3u, triangle.vertices.size());
            // Taking three vertices from the first triangle and one from each later one rebuilds
            // the sequence sent: 8448 triangles give 8450 vertices.
            for (size_t v = i == 0 ? 0 : 2; v < 3; v++)
                mesh.push_back(ToMeshVertex(triangle.vertices[v]));
        }
        return mesh;
    }
    static MeshVertex ToMeshVertex(const CapturedVertex& vertex)
    {
        WorldPoint p = ToWorldPoint(BOX, VIEW_WIDTH, VIEW_HEIGHT, vertex);
        // The trip through window coordinates leaves small fractions. Rounding to whole feet lets
        // positions and heights be compared exactly.
        return MeshVertex{(int)std::lround(p.x), (int)std::lround(p.y), (int)std::lround(p.z),
                          vertex.texCoord[0], vertex.texCoord[1]};
    }
    // Expected heights come from the program's own lookup, so the mesh is held to the same ground
    // that TerrainHeightAt reports, wrapped edges included.
    int Height(int x, int z) { return TerrainHeightAt(map.data(), x, z); }
};
// Before C++17, a static constexpr member that is bound to a reference needs this definition
// outside the class.
constexpr WorldBox TerrainDrawingTest::BOX;

TEST_F(TerrainDrawingTest, OneStripOfEightThousandFourHundredFiftyVertices)
{
    std::vector<MeshVertex> mesh = DrawnMesh(map.data());
    // 65 columns of 65 rows with two vertices per row: 65 * 130 = 8450. The assertion must stop
    // the test here, because fixed indices are read below.
    ASSERT_EQ(8450u, mesh.size());

    struct Expected {
        size_t index;
        int x, z;
    };
    // The landmarks pin the winding path. The first column runs from z = 0 to 1024 with its right
    // edge first. The second starts at index 130, runs back to z = 0 and sends its left edge
    // first, and the third turns again at index 260.
    const Expected landmarks[] = {
        {0, 16, 0},       {1, 0, 0},        {2, 16, 16},     {128, 16, 1024}, {129, 0, 1024},
        {130, 16, 1024},  {131, 32, 1024},  {132, 16, 1008}, {258, 16, 0},    {259, 32, 0},
        {260, 48, 0},     {261, 32, 0},
        {8448, 1040, 1024}, {8449, 1024, 1024},
    };
    for (const Expected& e : landmarks) {
        EXPECT_EQ(e.x, mesh[e.index].x) << "vertex " << e.index + 1;
        EXPECT_EQ(e.z, mesh[e.index].z) << "vertex " << e.index + 1;
    }
    // The 131st vertex starts the second strip with the height of sample (16, 0).
    EXPECT_EQ((int)map[16], mesh[130].y);

    int minX = INT_MAX, maxX = INT_MIN, minZ = INT_MAX, maxZ = INT_MIN;
    for (const MeshVertex& v : mesh) {
        EXPECT_EQ(Height(v.x, v.z), v.y) << "at " << v.x << ", " << v.z;
        // Texture coordinates do not wrap with the heights: at x = 1040, s is 1.015625 although
        // the height is that of column 16.
        EXPECT_FLOAT_EQ(v.x / 1024.0f, v.s) << "at " << v.x << ", " << v.z;
        EXPECT_FLOAT_EQ(-v.z / 1024.0f, v.t) << "at " << v.x << ", " << v.z;
        EXPECT_EQ(0, v.x % 16);
        EXPECT_EQ(0, v.z % 16);
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minZ = std::min(minZ, v.z), maxZ = std::max(maxZ, v.z);
    }
    EXPECT_EQ(0, minX);
    EXPECT_EQ(1040, maxX);
    EXPECT_EQ(0, minZ);
    EXPECT_EQ(1024, maxZ);
    // Past the map the heights come round again: column 1040 is column 16, row 1024 row 0.
    EXPECT_EQ((int)map[16], mesh[8448].y);
}

TEST_F(TerrainDrawingTest, FirstVerticesCarryTheirSamples)
{
    std::vector<MeshVertex> mesh = DrawnMesh(map.data());
    ASSERT_GE(mesh.size(), 2u);
    EXPECT_EQ((int)map[16], mesh[0].y);
    EXPECT_FLOAT_EQ(16.0f / 1024, mesh[0].s);
    EXPECT_FLOAT_EQ(0, mesh[0].t);
    EXPECT_EQ((int)map[0], mesh[1].y);
    EXPECT_FLOAT_EQ(0, mesh[1].s);
}

TEST_F(TerrainDrawingTest, RaceModeDrawsTheFlattenedHeights)
{
    // The grid step is 16 ft, so (48, 32) is a drawn vertex. The index is z * side + x.
    map[32 * HEIGHT_MAP_SIDE + 48] = 200;
    g_raceMode = 1;
    std::vector<MeshVertex> mesh = DrawnMesh(map.data());
    bool found = false;
    for (const MeshVertex& v : mesh)
        if (v.x == 48 && v.z == 32) {
            EXPECT_EQ(40, v.y);
            found = true;
        }
    // Without this check the test would pass if no vertex lay at the changed sample.
    EXPECT_TRUE(found);
}

TEST_F(TerrainDrawingTest, NullMapDrawsNothing)
{
    FeedbackCapture capture = CaptureFeedback([&] {
        LoadWorldBoxView(BOX, VIEW_WIDTH, VIEW_HEIGHT);
        // The pass-through marks split the feedback into sections: the null draw falls after mark
        // 1, the real one after mark 2. The second draw shows that the capture was working when
        // the first gave nothing.
        glPassThrough(1);
        DrawTerrain(nullptr);
        glPassThrough(2);
        DrawTerrain(map.data());
    });
    EXPECT_FALSE(capture.overflowed);
    EXPECT_EQ(std::vector<float>({1, 2}), capture.marks);
    EXPECT_TRUE(PrimitivesInSection(capture, 1).empty());
    EXPECT_EQ(8448u * 3, PolygonVerticesInSection(capture, 2).size());
}

TEST_F(TerrainDrawingTest, BindsTheTerrainTexture)
{
    // Generating a name is enough, as only the binding is queried. The name is not zero, so it
    // differs from the default binding.
    glGenTextures(1, &g_textures[TEX_TERRAIN]);
    DrawTerrain(map.data());
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ((GLint)g_textures[TEX_TERRAIN], bound);
}

class TerrainTexCoordTest : public HeadlessGlTest {};

TEST_F(TerrainTexCoordTest, SpansTheMapOnceWithTRunningNegative)
{
    struct Case {
        float x, z, s, t;
    };
    // The third case lies past the map's edge: 1040 / 1024 = 1.015625, and z = 16 gives -16 / 1024
    // = -0.015625.
    const Case cases[] = {{0, 0, 0, 0}, {1024, 1024, 1, -1}, {1040, 16, 1.015625f, -0.015625f}, {512, 256, 0.5f, -0.25f}};
    for (const Case& c : cases) {
        SetTerrainTexCoord(c.x, c.z);
        GLfloat texCoord[4];
        // OpenGL keeps the last coordinate set as current state, so it can be read back without
        // drawing a vertex.
        glGetFloatv(GL_CURRENT_TEXTURE_COORDS, texCoord);
        EXPECT_FLOAT_EQ(c.s, texCoord[0]);
        EXPECT_FLOAT_EQ(c.t, texCoord[1]);
    }
}
