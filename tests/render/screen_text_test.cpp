// Bitmap text with the real font (Liberation Sans Bold standing in for
// Arial): where the text lands, how far it advances, what the glyphs look
// like and the GL state a text call leaves behind.
#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

#include "gl_capture.h"
#include "platform/platform.h"
#include "program_state.h"
#include "render/scene.h"

// Draws strings through DrawScreenText and checks them in three ways: feedback capture gives the
// window position of each glyph, the raster position left after a call gives the advance, and
// pixels read back give the shape and colour of the ink. The tests share the font lists that SetUp
// leaves in g_fontListBase. Text at x, y starts in window column x - 1 and row 583 - y counted
// from the bottom, and the expected numbers below build on that.
class ScreenTextTest : public HeadlessGlTest {
protected:
    void SetUp() override
    {
        ResetProgramState();
        HeadlessGlTest::SetUp();
        // Display lists belong to a GL context, so the font can be built once the base SetUp has
        // run and not before.
        g_fontListBase = MakeTextFont("Arial", 16);
        // 0 is no valid display list name. A fatal failure in SetUp also keeps the test body from
        // running.
        ASSERT_NE(0u, g_fontListBase);
        // A 3D view like the frame's, which text placement must not depend on.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45, 800.0 / 600.0, 4, 4000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(100, 50, 100, 300, 36, 241, 0, 1, 0);
        glDisable(GL_TEXTURE_2D);
        // A black background lets InkOf take a red value above 0 as ink.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Window positions of the glyphs drawn, in order (one per glBitmap).
    static std::vector<CapturedVertex> GlyphOrigins(const std::function<void()>& draw)
    {
        // Feedback mode writes no pixels, so this tells positions but leaves nothing for InkOf to
        // see.
        FeedbackCapture capture = CaptureFeedback(draw);
        EXPECT_FALSE(capture.overflowed);
        std::vector<CapturedVertex> origins;
        for (const CapturedPrimitive& primitive : capture.primitives)
            if (primitive.token == GL_BITMAP_TOKEN)
                origins.push_back(primitive.vertices[0]);
        return origins;
    }
    // The raster position is in window pixels, and each glBitmap moves it on by the advance of its
    // glyph.
    static float RasterX()
    {
        GLfloat position[4];
        glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
        return position[0];
    }
    // How far the text moves the raster position.
    static float AdvanceOf(const std::string& text)
    {
        // x = 1 is window column 0, so the raster column after the call is the advance itself,
        // with no start to subtract.
        DrawScreenText(1, 300, "%s", text.c_str());
        return RasterX();
    }

    // Rows and columns count from the bottom left. Text without ink leaves count at 0 and the four
    // bounds at their start values, so test count before using them.
    struct InkBounds {
        int count = 0;
        int left = 1 << 30, right = -1, bottom = 1 << 30, top = -1;
        int bottomRowWidth = 0, topRowWidth = 0;
    };
    // Red alone decides what is ink, so the current colour must contain red, as the yellow and
    // white used here do.
    InkBounds InkOf(const std::string& text, int x, int y)
    {
        // Ink from an earlier call would otherwise be counted again.
        glClear(GL_COLOR_BUFFER_BIT);
        DrawScreenText(x, y, "%s", text.c_str());
        std::vector<Rgba> pixels = ReadRgbaPixels(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT);
        InkBounds ink;
        for (int row = 0; row < WINDOW_HEIGHT; row++)
            for (int column = 0; column < WINDOW_WIDTH; column++)
                if (pixels[row * WINDOW_WIDTH + column].r > 0) {
                    ink.count++;
                    ink.left = std::min(ink.left, column), ink.right = std::max(ink.right, column);
                    ink.bottom = std::min(ink.bottom, row), ink.top = std::max(ink.top, row);
                }
        // Without ink, bottom is still 1 << 30 and would index far outside the image; the test of
        // count skips the loop.
        for (int column = 0; ink.count && column < WINDOW_WIDTH; column++) {
            // Adds 1 for each inked pixel, so gaps within the row do not count towards its width.
            ink.bottomRowWidth += pixels[ink.bottom * WINDOW_WIDTH + column].r > 0;
            ink.topRowWidth += pixels[ink.top * WINDOW_WIDTH + column].r > 0;
        }
        return ink;
    }
};

TEST_F(ScreenTextTest, TextPositionsAreWindowPixelsFromRow583Down)
{
    struct Case {
        int x, y;
        float column, row; // from the bottom left
    };
    // For example x 300, y 90 gives column 300 - 1 = 299 and row 583 - 90 = 493.
    const Case cases[] = {{1, 583, 0, 0}, {300, 90, 299, 493}, {50, 500, 49, 83}, {1, 0, 0, 583}};
    for (const Case& c : cases) {
        std::vector<CapturedVertex> origins = GlyphOrigins([&] { DrawScreenText(c.x, c.y, "A"); });
        ASSERT_EQ(1u, origins.size()) << c.x << ", " << c.y;
        EXPECT_EQ(c.column, origins[0].x) << c.x << ", " << c.y;
        EXPECT_EQ(c.row, origins[0].y) << c.x << ", " << c.y;
        // 0.5 is the middle of the default depth range from 0 to 1.
        EXPECT_FLOAT_EQ(0.5f, origins[0].z) << "text depth";
    }
}

TEST_F(ScreenTextTest, LaunchPromptIs206PixelsWideOnItsBaseline)
{
    EXPECT_EQ(206, AdvanceOf("Press L to launch or continue"));
    glColor3f(1, 1, 0);
    InkBounds ink = InkOf("Press L to launch or continue", 300, 90);
    EXPECT_GE(ink.left, 299);
    // The text takes up columns 299 to 504; 299 + 206 = 505 is where a following glyph would
    // start.
    EXPECT_LT(ink.right, 299 + 206);
    EXPECT_EQ(493, ink.bottom); // no descenders: the lowest ink sits on the baseline
    EXPECT_LE(ink.top, 493 + 16);
    // Every inked pixel has the current colour.
    int yellow = 0, other = 0;
    // The bounds are inclusive, hence the + 1 in both sizes.
    for (const Rgba& p : ReadRgbaPixels(ink.left, ink.bottom, ink.right - ink.left + 1, ink.top - ink.bottom + 1)) {
        if (p.r == 255 && p.g == 255 && p.b == 0)
            yellow++;
        else if (p.r || p.g || p.b)
            other++;
    }
    // InkOf counted by red alone. Equal counts prove those pixels pure yellow, and other would
    // catch a pixel with just green or blue in it.
    EXPECT_EQ(ink.count, yellow);
    EXPECT_EQ(0, other);
}

// glBitmap wants the bottom row first: an L is widest at its foot, a T at its
// head, and only a p reaches below the baseline.
TEST_F(ScreenTextTest, GlyphsStandUprightOnTheBaseline)
{
    // Row 383 from the bottom, for the y of 200 passed to InkOf below.
    const int baseline = 583 - 200;
    struct Case {
        const char* text;
        int footWiderThanHead; // +1 yes, -1 the head is wider, 0 either
        bool descends;
    };
    const Case cases[] = {{"L", 1, false}, {"T", -1, false}, {"p", 0, true}, {"d", 0, false}};
    glColor3f(1, 1, 1);
    for (const Case& c : cases) {
        InkBounds ink = InkOf(c.text, 101, 200);
        ASSERT_GT(ink.count, 0) << c.text;
        if (c.footWiderThanHead != 0) {
            EXPECT_EQ(c.footWiderThanHead > 0, ink.bottomRowWidth > ink.topRowWidth) << c.text;
        }
        if (c.descends) {
            EXPECT_LT(ink.bottom, baseline) << c.text;
        } else {
            EXPECT_EQ(baseline, ink.bottom) << c.text;
        }
        // x 101 is column 100, so no glyph may put ink left of its starting point.
        EXPECT_GE(ink.left, 100) << c.text;
    }
}

// Character codes are Windows-1252.
TEST_F(ScreenTextTest, CodesAboveAsciiAreWindows1252)
{
    struct Case {
        const char* text;
        bool inked;
        bool advances;
    };
    const Case cases[] = {
        {"\x80", true, true},  // euro sign
        {"\x85", true, true},  // ellipsis
        {"\xE9", true, true},  // e acute
        {"\x81", false, false}, // unassigned: an empty list
        {" ", false, true},
    };
    glColor3f(1, 1, 1);
    for (const Case& c : cases) {
        // The cast makes a failure print the code as 128 and not as a negative number where char
        // is signed.
        EXPECT_EQ(c.inked, InkOf(c.text, 101, 200).count > 0) << (int)(unsigned char)c.text[0];
        EXPECT_EQ(c.advances, AdvanceOf(c.text) > 0) << (int)(unsigned char)c.text[0];
    }
    // The accent must not change the width.
    EXPECT_EQ(AdvanceOf("e"), AdvanceOf("\xE9"));
}

TEST_F(ScreenTextTest, LongTextIsCutAt255Characters)
{
    const std::string text(300, 'x');
    const float advance = AdvanceOf("x");
    ASSERT_GT(advance, 0);
    // Glyphs past the right edge still count: glBitmap keeps the raster position valid when it
    // moves out of the window.
    std::vector<CapturedVertex> origins = GlyphOrigins([&] { DrawScreenText(1, 300, "%s", text.c_str()); });
    EXPECT_EQ(255u, origins.size());
    EXPECT_EQ(255 * advance, AdvanceOf(text));
}

TEST_F(ScreenTextTest, Byte255DrawsNothingAndDoesNotMove)
{
    EXPECT_EQ(1u, GlyphOrigins([] { DrawScreenText(1, 300, "A\xFF"); }).size());
    EXPECT_EQ(AdvanceOf("A"), AdvanceOf("A\xFF"));
    // The literal is split because a hex escape takes in every hex digit that follows, and B is
    // one.
    EXPECT_EQ(AdvanceOf("AB"), AdvanceOf("A\xFF" "B"));
}

TEST_F(ScreenTextTest, FormatsLikePrintf)
{
    EXPECT_EQ(2u, GlyphOrigins([] { DrawScreenText(1, 300, "%d", 42); }).size());
    DrawScreenText(1, 300, "%d", 42);
    EXPECT_EQ(AdvanceOf("42"), RasterX());
}

TEST_F(ScreenTextTest, NullFormatDrawsNothingAndLeavesTheRasterPosition)
{
    // Puts the raster position at column 124 - 1 = 123. Had the null call placed its text at x =
    // 1, column 0 would be found instead.
    SetTextRasterPos(124, 100);
    const char* none = nullptr;
    EXPECT_TRUE(GlyphOrigins([&] { DrawScreenText(1, 300, none); }).empty());
    DrawScreenText(1, 300, none);
    EXPECT_EQ(123, RasterX());
}

TEST_F(ScreenTextTest, LeavesViewportMatricesModeListBaseColourAndTexturingAsFound)
{
    // These values differ from the GL defaults, so a text call that resets state instead of
    // restoring it is noticed.
    glViewport(10, 20, 300, 200);
    glMatrixMode(GL_TEXTURE);
    glListBase(77);
    glColor3f(0.5f, 0.25f, 1);
    struct Snapshot {
        GLint viewport[4], matrixMode, listBase;
        GLfloat projection[16], modelview[16], colour[4];
        GLboolean texturing;
    };
    auto take = [] {
        Snapshot s;
        glGetIntegerv(GL_VIEWPORT, s.viewport);
        glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
        glGetIntegerv(GL_LIST_BASE, &s.listBase);
        glGetFloatv(GL_PROJECTION_MATRIX, s.projection);
        glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview);
        glGetFloatv(GL_CURRENT_COLOR, s.colour);
        s.texturing = glIsEnabled(GL_TEXTURE_2D);
        return s;
    };
    const Snapshot before = take();
    DrawScreenText(300, 90, "Press L to launch or continue");
    const Snapshot after = take();
    EXPECT_TRUE(std::equal(before.viewport, before.viewport + 4, after.viewport));
    EXPECT_EQ(GL_TEXTURE, after.matrixMode);
    EXPECT_EQ(77, after.listBase);
    EXPECT_TRUE(std::equal(before.projection, before.projection + 16, after.projection));
    EXPECT_TRUE(std::equal(before.modelview, before.modelview + 16, after.modelview));
    EXPECT_TRUE(std::equal(before.colour, before.colour + 4, after.colour));
    EXPECT_EQ(before.texturing, after.texturing);
    EXPECT_EQ(GL_NO_ERROR, glGetError());
}

TEST_F(ScreenTextTest, NoFaceNameBuildsNothing)
{
    // glGenLists makes four empty lists, so calling one that was not filled is legal and draws
    // nothing.
    const GLuint base = glGenLists(4);
    EXPECT_FALSE(BuildGlyphLists(nullptr, 16, 700, 65, 4, base));
    std::vector<CapturedVertex> origins = GlyphOrigins([&] {
        // A valid raster position is needed here, since a bitmap at an invalid one is dropped and
        // the test would pass for the wrong reason.
        SetTextRasterPos(1, 300);
        glCallList(base);
    });
    EXPECT_TRUE(origins.empty());
}
