// Bitmap text: the font's display lists and text placed by window pixels.
#include <GL/gl.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "render/scene.h"

uint32_t g_fontListBase;

// Lists are reserved for all 256 codes; glyphs are built for 0..254 and the
// list of code 255 stays empty.
static const int FONT_LIST_COUNT = 256;
static const int FONT_GLYPH_COUNT = 255;
static const int FONT_WEIGHT_BOLD = 700;
// One formatted text: 255 characters and the terminating zero.
static const int TEXT_BUFFER_BYTES = 256;
// Text rows count down from this window row (rows from the bottom edge).
static const int TEXT_TOP_ROW = 583;

uint32_t MakeTextFont(const char* faceName, int height)
{
    GLuint base = glGenLists(FONT_LIST_COUNT);
    // No font leaves the lists empty: the program runs and draws no text.
    BuildGlyphLists(faceName, height, FONT_WEIGHT_BOLD, 0, FONT_GLYPH_COUNT, base);
    return base;
}

// Through a viewport of no size whose origin is the wanted pixel, the clip
// origin lands exactly on that pixel and the raster position is always valid,
// whatever the window's size or the current view.
void SetTextRasterPos(int x, int y)
{
    glPushAttrib(GL_TRANSFORM_BIT | GL_VIEWPORT_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(x - 1, (TEXT_TOP_ROW + 1 - y) - 1, 0, 0);
    glRasterPos4f(0, 0, 0, 1);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}

void DrawScreenText(int x, int y, const char* format, ...)
{
    if (!format)
        return;
    char text[TEXT_BUFFER_BYTES];
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf cuts a longer text at 255 characters and always ends it.
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);

    SetTextRasterPos(x, y);
    glPushAttrib(GL_LIST_BIT);
    glListBase(g_fontListBase);
    glCallLists((GLsizei)strlen(text), GL_UNSIGNED_BYTE, text);
    glPopAttrib();
}
