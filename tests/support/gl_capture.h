// What a piece of OpenGL drawing produced, for tests: a headless context of a
// chosen size, feedback capture of the primitives (window coordinates, colour,
// texture coordinates) split into sections by glPassThrough marks, and pixel
// read-back with a count of pixels that differ from a background.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

// A fresh headless context for every test, WINDOW_WIDTH by WINDOW_HEIGHT pixels
// (the program's 800 by 600 client area), viewport set to the whole of it.
class HeadlessGlTest : public ::testing::Test {
protected:
    static const int WINDOW_WIDTH = 800;
    static const int WINDOW_HEIGHT = 600;
    void SetUp() override;
    void TearDown() override;
};

// One vertex as feedback mode GL_3D_COLOR_TEXTURE reports it (11 floats).
struct CapturedVertex {
    float x, y, z;       // window coordinates: pixels from the bottom left, depth 0..1
    float colour[4];     // r, g, b, a
    float texCoord[4];   // s, t, r, q (the texture matrix is not applied)
};

// One feedback item. Polygons arrive split into triangles: GL_QUADS as
// (v0,v1,v3),(v1,v2,v3); GL_TRIANGLE_STRIP as (v0,v1,v2),(v2,v1,v3),...
// Clipping adds vertices, so keep what is drawn inside the view volume.
struct CapturedPrimitive {
    unsigned token;   // GL_POLYGON_TOKEN, GL_LINE_TOKEN, GL_LINE_RESET_TOKEN, GL_POINT_TOKEN,
                      // GL_BITMAP_TOKEN (one vertex: the raster position before the move),
                      // GL_DRAW_PIXEL_TOKEN or GL_COPY_PIXEL_TOKEN
    float section;    // value of the last glPassThrough before it; NO_SECTION before any
    std::vector<CapturedVertex> vertices;
};

const float NO_SECTION = -1.0f;

struct FeedbackCapture {
    bool overflowed = false; // the buffer was too small: the primitives are incomplete
    std::vector<CapturedPrimitive> primitives;
    std::vector<float> marks; // every glPassThrough value, in order
};

// Runs `draw` in feedback mode and parses what it produced. The buffer holds
// `bufferFloats` floats; the default takes the whole terrain several times.
FeedbackCapture CaptureFeedback(const std::function<void()>& draw, size_t bufferFloats = 1 << 22);

// The primitives of one section (all when section is NO_SECTION and no mark was used).
std::vector<CapturedPrimitive> PrimitivesInSection(const FeedbackCapture& capture, float section);
// Every vertex of the polygon primitives of a section, in the order reported.
std::vector<CapturedVertex> PolygonVerticesInSection(const FeedbackCapture& capture, float section);

// An orthographic view that maps an axis-aligned world box onto the viewport
// without perspective, so captured vertices can be turned back into world
// coordinates. Make the box a little larger than what is drawn: vertices on its
// faces may be clipped. Sets the viewport, loads the projection, leaves the
// modelview the identity and the matrix mode GL_MODELVIEW.
struct WorldBox {
    float x0, x1, y0, y1, z0, z1;
};
void LoadWorldBoxView(const WorldBox& box, int viewportWidth, int viewportHeight);
struct WorldPoint {
    float x, y, z;
};
WorldPoint ToWorldPoint(const WorldBox& box, int viewportWidth, int viewportHeight, const CapturedVertex& vertex);

// Pixels of the current read framebuffer.
struct Rgba {
    uint8_t r, g, b, a;
};
// Row by row from the bottom left of the rectangle.
std::vector<Rgba> ReadRgbaPixels(int x, int y, int width, int height);
// Pixels in the rectangle whose r, g or b differs from `background` by more
// than `tolerance` (alpha ignored).
int CountPixelsUnlike(int x, int y, int width, int height, Rgba background, int tolerance = 0);
