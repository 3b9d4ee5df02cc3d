// Text read off the picture by the program's own font: each printable
// character drawn alone on black at start-up, then matched glyph by glyph
// where the screen keeps a text.
#include <GL/gl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "bench/seeing_pilot/seeing_pilot.h"
#include "render/scene.h"

struct Glyph {
    int code;
    int advance;
    std::vector<std::pair<int, int>> on, off; // pixels from the baseline origin, within its cell
};
static std::vector<Glyph> s_glyphs;
static int s_spaceAdvance = 4;

// Draws each printable character alone on black and keeps its pixels.
void LearnFont()
{
    const int X = 100, Y = 300; // text position; the baseline origin is window pixel (X - 1, 583 - Y)
    const int ox = X - 1, oy = 583 - Y, LEFT = 4, RIGHT = 24, BELOW = 6, ABOVE = 18;
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glClearColor(0, 0, 0, 1);
    std::vector<unsigned char> cell((LEFT + RIGHT) * (BELOW + ABOVE) * 3);
    for (int code = 32; code < 127; code++) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_TEXTURE_2D);
        glColor3f(1, 1, 1);
        char text[2] = {(char)code, 0};
        DrawScreenText(X, Y, "%s", text);
        GLfloat raster[4];
        glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
        glEnable(GL_TEXTURE_2D);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(ox - LEFT, oy - BELOW, LEFT + RIGHT, BELOW + ABOVE, GL_RGB, GL_UNSIGNED_BYTE, cell.data());
        Glyph glyph{code, (int)std::lround(raster[0]) - ox, {}, {}};
        auto lit = [&](int column, int row) { return cell[(row * (LEFT + RIGHT) + column) * 3] > 128; };
        int left = LEFT + RIGHT, right = -1, bottom = BELOW + ABOVE, top = -1;
        for (int row = 0; row < BELOW + ABOVE; row++)
            for (int column = 0; column < LEFT + RIGHT; column++)
                if (lit(column, row)) {
                    glyph.on.push_back({column - LEFT, row - BELOW});
                    left = std::min(left, column), right = std::max(right, column);
                    bottom = std::min(bottom, row), top = std::max(top, row);
                }
        // What must stay dark: the rest of the glyph's own box, which a
        // glyph that is part of another leaves lit.
        for (int row = bottom; row <= top; row++)
            for (int column = left; column <= right; column++)
                if (!lit(column, row))
                    glyph.off.push_back({column - LEFT, row - BELOW});
        if (code == ' ')
            s_spaceAdvance = glyph.advance;
        else if (!glyph.on.empty())
            s_glyphs.push_back(glyph);
    }
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    // The longest glyph first: a glyph that is part of another never wins over it.
    // Glyphs alike stay side by side.
    std::sort(s_glyphs.begin(), s_glyphs.end(), [](const Glyph& a, const Glyph& b) {
        return a.on.size() != b.on.size() ? a.on.size() > b.on.size() : a.on < b.on;
    });
}

static bool WhiteAt(int x, int y)
{
    if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT)
        return false;
    const unsigned char* p = &g_picture[(y * WIDTH + x) * 3];
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

// The glyph drawn with its baseline origin at window pixel (x, y), or null.
// Where two glyphs look alike (I and l), the one the text before it makes
// likelier: upper case first in a text and after a capital, else lower case.
static const Glyph* GlyphAt(int x, int y, char before = 0)
{
    const Glyph* found = nullptr;
    for (const Glyph& glyph : s_glyphs) {
        if (found && glyph.on != found->on)
            break;
        bool all = std::all_of(glyph.on.begin(), glyph.on.end(),
                               [&](const std::pair<int, int>& at) { return WhiteAt(x + at.first, y + at.second); });
        if (!all)
            continue;
        long strays = std::count_if(glyph.off.begin(), glyph.off.end(),
                                    [&](const std::pair<int, int>& at) { return WhiteAt(x + at.first, y + at.second); });
        if (strays > 1)
            continue;
        if (!found || (before && !std::isupper((unsigned char)before) && std::islower(glyph.code)))
            found = &glyph;
    }
    return found;
}

std::string ReadText(int textX, int textY)
{
    int x = textX - 1, y = 583 - textY;
    std::string text;
    for (;;) {
        char before = text.empty() ? 0 : text.back();
        const Glyph* glyph = GlyphAt(x, y, before);
        if (!glyph && !text.empty() && (glyph = GlyphAt(x + s_spaceAdvance, y, before))) {
            text += ' ';
            x += s_spaceAdvance;
        }
        if (!glyph || text.size() > 60)
            return text;
        text += (char)glyph->code;
        x += glyph->advance;
    }
}

double Reading(int x, int y)
{
    std::string text = ReadText(x, y);
    return text.empty() ? NAN : std::atof(text.c_str());
}
