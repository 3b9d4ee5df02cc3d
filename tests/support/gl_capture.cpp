/*
 * Runs drawing code in OpenGL feedback mode and parses the flat float stream into primitives, each
 * tagged with the latest pass-through mark so that the section filters can pick it out. The
 * fixture opens a context before each test body and closes it afterwards; drawing and pixel
 * reading need that context current. To recover world positions, load the box view, capture under
 * it, then convert the vertices with the same box and viewport size.
 */
#include "gl_capture.h"

#include <GL/gl.h>
#include <cstdlib>

#include "platform/scripted/scripted.h"

void HeadlessGlTest::SetUp()
{
    ASSERT_TRUE(OpenHeadlessGl(WINDOW_WIDTH, WINDOW_HEIGHT));
}

void HeadlessGlTest::TearDown()
{
    CloseHeadlessGl();
}

// GL_3D_COLOR_TEXTURE: x, y, z, four colour and four texture components.
static const int VERTEX_FLOATS = 11;

static CapturedVertex ReadVertex(const GLfloat* at)
{
    CapturedVertex vertex;
    vertex.x = at[0];
    vertex.y = at[1];
    vertex.z = at[2];
    for (int i = 0; i < 4; i++) {
        vertex.colour[i] = at[3 + i];
        vertex.texCoord[i] = at[7 + i];
    }
    return vertex;
}

FeedbackCapture CaptureFeedback(const std::function<void()>& draw, size_t bufferFloats)
{
    std::vector<GLfloat> buffer(bufferFloats);
    // The buffer must be registered before the switch to feedback mode, because GL rejects the
    // switch without one.
    glFeedbackBuffer((GLsizei)buffer.size(), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns the number of floats written, or a negative number when they
    // did not fit. An overflowed capture comes back without primitives or marks.
    GLint count = glRenderMode(GL_RENDER);

    FeedbackCapture capture;
    if (count < 0) {
        capture.overflowed = true;
        return capture;
    }
    float section = NO_SECTION;
    // The loop has no step of its own: each branch moves i past the values it reads. A triangle
    // takes 1 token + 1 count + 3 × 11 = 35 floats.
    for (GLint i = 0; i < count;) {
        GLuint token = (GLuint)buffer[i++];
        int vertexCount = 0;
        switch (token) {
        case GL_PASS_THROUGH_TOKEN:
            section = buffer[i++];
            capture.marks.push_back(section);
            continue;
        case GL_POINT_TOKEN:
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN:
            vertexCount = 1;
            break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            vertexCount = 2;
            break;
        case GL_POLYGON_TOKEN:
            vertexCount = (int)buffer[i++];
            break;
        default:
            // The length of an unknown item is unknown too, so parsing cannot resume after it.
            // What was parsed before it is still returned.
            ADD_FAILURE() << "unknown feedback token " << token;
            return capture;
        }
        CapturedPrimitive primitive{token, section, {}};
        for (int v = 0; v < vertexCount; v++, i += VERTEX_FLOATS)
            primitive.vertices.push_back(ReadVertex(&buffer[i]));
        capture.primitives.push_back(primitive);
    }
    return capture;
}

std::vector<CapturedPrimitive> PrimitivesInSection(const FeedbackCapture& capture, float section)
{
    std::vector<CapturedPrimitive> found;
    for (const CapturedPrimitive& primitive : capture.primitives)
        if (primitive.section == section)
            found.push_back(primitive);
    return found;
}

std::vector<CapturedVertex> PolygonVerticesInSection(const FeedbackCapture& capture, float section)
{
    std::vector<CapturedVertex> found;
    for (const CapturedPrimitive& primitive : capture.primitives)
        if (primitive.section == section && primitive.token == GL_POLYGON_TOKEN)
            found.insert(found.end(), primitive.vertices.begin(), primitive.vertices.end());
    return found;
}

// glOrtho's near and far are distances along −z: near = −z1 puts z1 at depth 0
// and far = −z0 puts z0 at depth 1.
void LoadWorldBoxView(const WorldBox& box, int viewportWidth, int viewportHeight)
{
    glViewport(0, 0, viewportWidth, viewportHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(box.x0, box.x1, box.y0, box.y1, -box.z1, -box.z0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Inverts LoadWorldBoxView. With x0 = 0, x1 = 100 and a viewport 800 wide, window x 200 gives 25;
// with z0 = −10 and z1 = 10, depth 0.25 gives 5.
WorldPoint ToWorldPoint(const WorldBox& box, int viewportWidth, int viewportHeight, const CapturedVertex& vertex)
{
    return WorldPoint{box.x0 + vertex.x / viewportWidth * (box.x1 - box.x0),
                      box.y0 + vertex.y / viewportHeight * (box.y1 - box.y0),
                      box.z1 - vertex.z * (box.z1 - box.z0)};
}

std::vector<Rgba> ReadRgbaPixels(int x, int y, int width, int height)
{
    std::vector<Rgba> pixels((size_t)width * height);
    // Saves the caller's pixel-store settings, so the alignment change below does not outlast this
    // call.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPopClientAttrib();
    return pixels;
}

int CountPixelsUnlike(int x, int y, int width, int height, Rgba background, int tolerance)
{
    int count = 0;
    // The bytes are promoted to int before subtraction, so differences can be negative without
    // wrapping. A difference equal to the tolerance does not count.
    for (const Rgba& pixel : ReadRgbaPixels(x, y, width, height))
        if (std::abs(pixel.r - background.r) > tolerance || std::abs(pixel.g - background.g) > tolerance ||
            std::abs(pixel.b - background.b) > tolerance)
            count++;
    return count;
}
