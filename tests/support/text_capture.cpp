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

// Each character leaves two bitmap marks: its start, then (after its code as
// a pass-through mark) its advance, which carries the code as its section.
std::vector<DrawnText> CaptureDrawnText(const std::function<void()>& draw)
{
    return TextsOf(CaptureFeedback(draw, 1 << 23));
}

std::vector<DrawnText> TextsOf(const FeedbackCapture& capture)
{
    std::vector<const CapturedPrimitive*> marks;
    for (const CapturedPrimitive& primitive : capture.primitives)
        if (primitive.token == GL_BITMAP_TOKEN)
            marks.push_back(&primitive);

    std::vector<DrawnText> texts;
    float expectedX = -1e9f, expectedY = 0;
    for (size_t i = 0; i + 1 < marks.size(); i += 2) {
        const CapturedVertex& start = marks[i]->vertices[0];
        // A character that continues the previous one on the same line.
        bool continues = !texts.empty() && std::fabs(start.x - expectedX) < 0.5f &&
                         std::fabs(start.y - expectedY) < 0.5f;
        if (!continues)
            texts.push_back({"", (int)std::lround(start.x) + 1, 583 - (int)std::lround(start.y)});
        texts.back().text += (char)(int)marks[i + 1]->section;
        expectedX = start.x + RECORDING_ADVANCE;
        expectedY = start.y;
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
