// The aircraft model as drawn: its 26 vertices, where the frame driver's
// translation puts them, and which picture each face shows.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "flight/aircraft.h"
#include "gl_capture.h"
#include "program_state.h"
#include "render/scene.h"

struct ModelVertex {
    int point; // body point index
    float s, t;
};

// Triangles arrive as sent; each quadrilateral as (v0, v1, v3), (v1, v2, v3).
struct DrawnVertex {
    float x, y, z, s, t;
};

class AircraftModelTest : public HeadlessGlTest {
protected:
    static constexpr WorldBox BOX = {290, 310, 26, 46, 230, 250};
    static const int VIEW_SIDE = 1000;
    Aircraft aircraft;
    void SetUp() override
    {
        ResetProgramState();
        HeadlessGlTest::SetUp();
        PlaceAtStartPoint(aircraft);
        TransformBodyPoints(aircraft);
    }
    // Drawn as the frame driver does: translated by the position.
    FeedbackCapture CaptureModel()
    {
        return CaptureFeedback([&] {
            LoadWorldBoxView(BOX, VIEW_SIDE, VIEW_SIDE);
            glPushMatrix();
            glTranslatef(aircraft.position.x, aircraft.position.y, aircraft.position.z);
            DrawAircraftModel(&aircraft);
            glPopMatrix();
        });
    }
    DrawnVertex ToDrawn(const CapturedVertex& v)
    {
        WorldPoint p = ToWorldPoint(BOX, VIEW_SIDE, VIEW_SIDE, v);
        return DrawnVertex{p.x, p.y, p.z, v.texCoord[0], v.texCoord[1]};
    }
    std::vector<DrawnVertex> VerticesAsSent(const FeedbackCapture& capture)
    {
        std::vector<DrawnVertex> sent;
        const std::vector<CapturedPrimitive>& p = capture.primitives;
        const size_t noseTriangles = 2;
        for (size_t i = 0; i < noseTriangles && i < p.size(); i++)
            for (const CapturedVertex& v : p[i].vertices)
                sent.push_back(ToDrawn(v));
        for (size_t i = noseTriangles; i + 1 < p.size(); i += 2)
            for (const CapturedVertex* v : {&p[i].vertices[0], &p[i].vertices[1], &p[i + 1].vertices[1],
                                            &p[i].vertices[2]})
                sent.push_back(ToDrawn(*v));
        return sent;
    }
};
constexpr WorldBox AircraftModelTest::BOX;

TEST_F(AircraftModelTest, SendsTwentySixVerticesOfSevenFaces)
{
    const ModelVertex expected[26] = {
        {0, 0, 1}, {1, 0, 0}, {6, 1, 1},             // right upper nose
        {5, 0, 1}, {0, 0, 0}, {6, 1, 1},             // left upper nose
        {6, 0, 1}, {3, 0, 0}, {4, 1, 0}, {5, 1, 1},  // left upper rear
        {6, 0, 1}, {1, 1, 1}, {2, 1, 0}, {3, 0, 0},  // right upper rear
        {7, 0, 1}, {8, 1, 1}, {9, 1, 0}, {10, 0, 0}, // fin
        {0, 0, 1}, {5, 0, 0}, {4, 1, 0}, {3, 1, 1},  // left underside
        {0, 0, 1}, {1, 0, 0}, {2, 1, 0}, {3, 1, 1},  // right underside
    };
    FeedbackCapture capture = CaptureModel();
    ASSERT_FALSE(capture.overflowed);
    // 2 triangles and 5 quadrilaterals of two triangles each.
    ASSERT_EQ(12u, capture.primitives.size());
    std::vector<DrawnVertex> sent = VerticesAsSent(capture);
    ASSERT_EQ(26u, sent.size());
    for (int i = 0; i < 26; i++) {
        const Vector3 point = aircraft.position + aircraft.rotatedPoints[expected[i].point];
        EXPECT_NEAR(point.x, sent[i].x, 1e-3f) << "vertex " << i;
        EXPECT_NEAR(point.y, sent[i].y, 1e-3f) << "vertex " << i;
        EXPECT_NEAR(point.z, sent[i].z, 1e-3f) << "vertex " << i;
        EXPECT_EQ(expected[i].s, sent[i].s) << "vertex " << i;
        EXPECT_EQ(expected[i].t, sent[i].t) << "vertex " << i;
    }
}

TEST_F(AircraftModelTest, StandsAtTheStartPointBeforeTheFirstLaunch)
{
    std::vector<DrawnVertex> sent = VerticesAsSent(CaptureModel());
    ASSERT_EQ(26u, sent.size());
    struct Landmark {
        int vertex;
        float x, y, z;
    };
    const Landmark landmarks[] = {
        {0, 301.3f, 36, 241},    // nose
        {1, 300, 36, 243},       // right wingtip, front corner
        {15, 298.75f, 36.5f, 241}, // top of the fin
    };
    for (const Landmark& l : landmarks) {
        EXPECT_NEAR(l.x, sent[l.vertex].x, 1e-3f) << "vertex " << l.vertex;
        EXPECT_NEAR(l.y, sent[l.vertex].y, 1e-3f) << "vertex " << l.vertex;
        EXPECT_NEAR(l.z, sent[l.vertex].z, 1e-3f) << "vertex " << l.vertex;
    }
}

TEST_F(AircraftModelTest, MirroredSetPointsTheNoseTowardMinusX)
{
    WriteRaceLaunchState(aircraft);
    aircraft.stepRotation = Matrix3();
    TransformBodyPoints(aircraft);
    FeedbackCapture capture = CaptureFeedback([&] {
        const WorldBox box = {aircraft.position.x - 10, aircraft.position.x + 10, aircraft.position.y - 10,
                              aircraft.position.y + 10, aircraft.position.z - 10, aircraft.position.z + 10};
        LoadWorldBoxView(box, VIEW_SIDE, VIEW_SIDE);
        glTranslatef(aircraft.position.x, aircraft.position.y, aircraft.position.z);
        DrawAircraftModel(&aircraft);
    });
    ASSERT_FALSE(capture.primitives.empty());
    // The first vertex is the nose; in box coordinates the box centre is the position.
    const CapturedVertex& nose = capture.primitives[0].vertices[0];
    EXPECT_NEAR(VIEW_SIDE / 2 - 1.3f / 20 * VIEW_SIDE, nose.x, 0.05f);
    EXPECT_NEAR(VIEW_SIDE / 2, nose.y, 0.05f);
}

// Seen from straight above and below through solid-coloured textures: the
// nose shows the front picture, the rear of the wing the back picture and the
// underside the bottom picture, each in its own colour under GL_REPLACE.
TEST_F(AircraftModelTest, EachBatchShowsItsOwnPicture)
{
    const struct {
        int slot;
        Rgba colour;
    } pictures[] = {{TEX_AC_FRONT, {250, 0, 0, 255}}, {TEX_AC_BACK, {0, 250, 0, 255}}, {TEX_AC_BOTTOM, {0, 0, 250, 255}}};
    for (const auto& picture : pictures) {
        glGenTextures(1, &g_textures[picture.slot]);
        glBindTexture(GL_TEXTURE_2D, g_textures[picture.slot]);
        const unsigned char texel[3] = {picture.colour.r, picture.colour.g, picture.colour.b};
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texel);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }
    // The model at the origin, x across the window and z down it.
    aircraft.position = Vector3(0, 0, 0);
    auto drawSeenFrom = [&](float turnDegrees) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glViewport(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-3, 3, -3, 3, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(turnDegrees, 1, 0, 0);
        DrawAircraftModel(&aircraft);
    };
    // World (x, z) to the window pixel it lands on; seen from below z is mirrored.
    auto pixelAt = [&](float x, float z, float zSign) {
        const int column = (int)((x + 3) / 6 * WINDOW_WIDTH);
        const int row = (int)((-zSign * z + 3) / 6 * WINDOW_HEIGHT);
        return ReadRgbaPixels(column, row, 1, 1)[0];
    };
    auto expectColour = [](Rgba want, Rgba got, const char* where) {
        EXPECT_EQ(want.r, got.r) << where;
        EXPECT_EQ(want.g, got.g) << where;
        EXPECT_EQ(want.b, got.b) << where;
    };
    drawSeenFrom(90); // y toward the viewer: from above
    expectColour(pictures[0].colour, pixelAt(0.9f, 0.2f, 1), "nose from above");
    expectColour(pictures[0].colour, pixelAt(0.9f, -0.2f, 1), "left nose from above");
    expectColour(pictures[1].colour, pixelAt(-0.4f, 1.0f, 1), "right rear from above");
    expectColour(pictures[1].colour, pixelAt(-0.4f, -1.0f, 1), "left rear from above");
    drawSeenFrom(-90); // from below
    expectColour(pictures[2].colour, pixelAt(0.9f, 0.2f, -1), "nose from below");
    expectColour(pictures[2].colour, pixelAt(-0.4f, -1.0f, -1), "left rear from below");
}

TEST_F(AircraftModelTest, SetsNoColour)
{
    glColor3f(0.25f, 0.5f, 0.75f);
    DrawAircraftModel(&aircraft);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(0.25f, colour[0]);
    EXPECT_FLOAT_EQ(0.5f, colour[1]);
    EXPECT_FLOAT_EQ(0.75f, colour[2]);
}
