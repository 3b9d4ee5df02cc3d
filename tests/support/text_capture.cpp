#include "text_capture.h"

#include <GL/gl.h>
#include <cmath>

#include "render/scene.h"

static const int RECORDING_ADVANCE = 8;

void InstallRecordingFont()
{
    // Mesa reports no feedback for an empty bitmap: mark with one clear pixel.
    static const GLubyte blank = 0;
    GLuint base = glGenLists(256);
    for (int code = 0; code < 256; code++) {
        glNewList(base + code, GL_COMPILE);
        glBitmap(1, 1, 0, 0, 0, 0, &blank); // records where the character starts
        glPassThrough((GLfloat)code);
        glBitmap(1, 1, 0, 0, RECORDING_ADVANCE, 0, &blank);
        glEndList();
    }
    g_fontListBase = base;
}

// Feedback tokens of GL_3D_COLOR_TEXTURE: every vertex is 11 floats.
static const int VERTEX_FLOATS = 11;

std::vector<DrawnText> CaptureDrawnText(const std::function<void()>& draw)
{
    static std::vector<GLfloat> buffer(1 << 23);
    glFeedbackBuffer((GLsizei)buffer.size(), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    GLint count = glRenderMode(GL_RENDER);

    std::vector<DrawnText> texts;
    float lastX = 0, lastY = 0, expectedX = -1e9f, expectedY = 0;
    bool haveMark = false, advanceNext = false;
    for (GLint i = 0; i < count;) {
        GLint token = (GLint)buffer[i++];
        switch (token) {
        case GL_PASS_THROUGH_TOKEN: {
            int code = (int)buffer[i++];
            if (!haveMark)
                break; // a marker of some other test drawing
            haveMark = false;
            advanceNext = true;
            // A character that continues the previous one on the same line.
            bool continues = !texts.empty() && std::fabs(lastX - expectedX) < 0.5f &&
                             std::fabs(lastY - expectedY) < 0.5f;
            if (!continues) {
                int x = (int)std::lround(lastX) + 1;
                int y = 583 - (int)std::lround(lastY);
                texts.push_back({"", x, y});
            }
            texts.back().text += (char)code;
            expectedX = lastX + RECORDING_ADVANCE;
            expectedY = lastY;
            break;
        }
        case GL_BITMAP_TOKEN:
            // The start mark comes first; the advance's own token follows the code.
            if (advanceNext) {
                advanceNext = false;
            } else {
                lastX = buffer[i];
                lastY = buffer[i + 1];
                haveMark = true;
            }
            i += VERTEX_FLOATS;
            break;
        case GL_POINT_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN:
            i += VERTEX_FLOATS;
            break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            i += 2 * VERTEX_FLOATS;
            break;
        case GL_POLYGON_TOKEN: {
            int vertices = (int)buffer[i++];
            i += vertices * VERTEX_FLOATS;
            break;
        }
        default:
            i = count;
        }
    }
    return texts;
}

bool ShowsText(const std::vector<DrawnText>& texts, const std::string& text)
{
    for (const DrawnText& drawn : texts)
        if (drawn.text == text)
            return true;
    return false;
}

bool ShowsTextAt(const std::vector<DrawnText>& texts, const std::string& text, int x, int y)
{
    for (const DrawnText& drawn : texts)
        if (drawn.text == text && drawn.x == x && drawn.y == y)
            return true;
    return false;
}
