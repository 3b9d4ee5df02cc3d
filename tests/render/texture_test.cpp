// LoadTexture against real OpenGL: what lands in the texture, the messages
// about missing files and the quiet failure on files that are no pictures.
#include <GL/gl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include "bmp_writer.h"
#include "gl_capture.h"
#include "platform/scripted/scripted.h"
#include "program_state.h"
#include "render/scene.h"

// Writes small BMP files into a temporary working folder, loads them by bare name through
// LoadTexture, and reads the results back from OpenGL. Successful loads are checked through
// texels, mipmap sizes, texture parameters and, in one case, drawn pixels. Failed loads are
// checked through a false return, a texture slot still at 0 and the recorded message boxes, which
// separate a missing file from one that cannot be used. Texture queries act on the bound texture,
// so the tests bind the loaded name before reading.
static int s_windowStandIn;
// The address only serves as a distinct, non-null handle to compare with the message box's owner.
// Nothing here reads through it.
static const WindowHandle MAIN_WINDOW = reinterpret_cast<WindowHandle>(&s_windowStandIn);

class TextureTest : public HeadlessGlTest {
protected:
    // GoogleTest builds a new fixture for each test, so every test gets its own folder object.
    TemporaryWorkingFolder folder;
    void SetUp() override
    {
        ResetProgramState();
        HeadlessGlTest::SetUp();
    }
    // The bytes are RGB triples without row padding, bottom row first. A failed assertion leaves
    // only this helper, not the calling test.
    void WritePicture(const char* name, int width, int height, const std::vector<unsigned char>& rgb)
    {
        ASSERT_TRUE(WriteBytesToFile(folder.path + "/" + name, MakeBmpFile(width, height, rgb)));
    }
};

static std::vector<unsigned char> SolidPicture(int width, int height, unsigned char r, unsigned char g, unsigned char b)
{
    std::vector<unsigned char> rgb;
    for (int i = 0; i < width * height; i++)
        rgb.insert(rgb.end(), {r, g, b});
    return rgb;
}

// Reads a side of the texture now bound to GL_TEXTURE_2D, so the caller must bind it first. A
// level that was never defined reports 0.
static GLint LevelSide(GLint level, GLenum side)
{
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, side, &value);
    return value;
}

TEST_F(TextureTest, PowerOfTwoPictureIsLevelZeroTexelForTexel)
{
    // 4 wide: 12-byte rows; 2 wide would read as the same under alignment 4.
    const std::vector<unsigned char> rgb = {
        255, 0,  0,  0,  255, 0,  0,  0,  255, 10, 20, 30,   // bottom row
        40,  50, 60, 70, 80,  90, 1,  2,  3,   4,  5,  6,    // second row
        7,   8,  9,  11, 12,  13, 14, 15, 16,  17, 18, 19,   // third
        21,  22, 23, 24, 25,  26, 27, 28, 29,  31, 32, 33};  // top
    WritePicture("Four.bmp", 4, 4, rgb);
    ASSERT_TRUE(LoadTexture(nullptr, &g_textures[TEX_TERRAIN], "Four.bmp"));
    ASSERT_NE(0u, g_textures[TEX_TERRAIN]);
    glBindTexture(GL_TEXTURE_2D, g_textures[TEX_TERRAIN]);
    // Both sides are already powers of two, so level 0 must keep the picture's size and can be
    // compared byte for byte.
    ASSERT_EQ(4, LevelSide(0, GL_TEXTURE_WIDTH));
    ASSERT_EQ(4, LevelSide(0, GL_TEXTURE_HEIGHT));
    std::vector<unsigned char> texels(rgb.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_EQ(rgb, texels);
}

// 18 bytes, two rows of 9: read with any alignment but 1, the second row
// would start 3 bytes late. GLU scales the width to 4; every row keeps its colour.
TEST_F(TextureTest, ThreeByTwoPictureKeepsBothRows)
{
    const std::vector<unsigned char> rgb = {200, 10, 20, 200, 10, 20, 200, 10, 20,
                                            30, 40, 250, 30, 40, 250, 30, 40, 250};
    WritePicture("Small.bmp", 3, 2, rgb);
    ASSERT_TRUE(LoadTexture(nullptr, &g_textures[TEX_AC_FRONT], "Small.bmp"));
    glBindTexture(GL_TEXTURE_2D, g_textures[TEX_AC_FRONT]);
    ASSERT_EQ(4, LevelSide(0, GL_TEXTURE_WIDTH));
    ASSERT_EQ(2, LevelSide(0, GL_TEXTURE_HEIGHT));
    unsigned char texels[4 * 2 * 3];
    // Packing without padding makes the read-back layout match the tightly packed array.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    // Each source row has one colour, so its first pixel is the reference for all four scaled
    // columns. Source rows are 9 bytes long, texture rows 12. The tolerance of 1 allows for
    // rounding in the scaling.
    for (int row = 0; row < 2; row++)
        for (int column = 0; column < 4; column++)
            for (int channel = 0; channel < 3; channel++)
                EXPECT_NEAR(rgb[row * 9 + channel], texels[(row * 4 + column) * 3 + channel], 1)
                    << "row " << row << " column " << column << " channel " << channel;
}

TEST_F(TextureTest, OddSizedPictureGetsCompleteMipmapChainAndDrawsTextured)
{
    WritePicture("Odd.bmp", 100, 60, SolidPicture(100, 60, 200, 100, 50));
    // 100 x 60 is no power of two, so the picture is scaled to 128 x 64 before the mipmaps are
    // made.
    ASSERT_TRUE(LoadTexture(nullptr, &g_textures[TEX_SKY_TOP], "Odd.bmp"));
    glBindTexture(GL_TEXTURE_2D, g_textures[TEX_SKY_TOP]);
    // 128 x 64 down to 1 x 1: eight levels.
    for (GLint level = 0, width = 128, height = 64; level < 8; level++) {
        EXPECT_EQ(width, LevelSide(level, GL_TEXTURE_WIDTH)) << "level " << level;
        EXPECT_EQ(height, LevelSide(level, GL_TEXTURE_HEIGHT)) << "level " << level;
        // The shorter side reaches 1 first and stays there: level 6 is 2 x 1 and level 7 is 1 x 1.
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
    }
    GLint minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    EXPECT_EQ(GL_LINEAR_MIPMAP_NEAREST, minFilter);
    EXPECT_EQ(GL_LINEAR, magFilter);
    EXPECT_EQ(GL_REPEAT, wrapS);
    EXPECT_EQ(GL_REPEAT, wrapT);
    // The environment mode belongs to the context and not to the texture, and must be read before
    // the drawing below changes it.
    GLint environment = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
    EXPECT_EQ(GL_MODULATE, environment);

    // Minified onto 10 x 6 pixels, so the small levels are sampled; an
    // incomplete chain would sample black.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit per pixel, so the quadrilateral's vertices are window pixels.
    glOrtho(0, WINDOW_WIDTH, 0, WINDOW_HEIGHT, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    // With GL_REPLACE the current colour has no part in the result, and the pixels can be compared
    // with the picture's own colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex2f(100, 100);
    glTexCoord2f(1, 0), glVertex2f(110, 100);
    glTexCoord2f(1, 1), glVertex2f(110, 106);
    glTexCoord2f(0, 1), glVertex2f(100, 106);
    glEnd();
    // About 12.8 texels of the width fall on one pixel, so a level near 4, which is 8 x 4, is
    // sampled. The count covers exactly the drawn rectangle.
    EXPECT_EQ(0, CountPixelsUnlike(100, 100, 10, 6, Rgba{200, 100, 50, 255}, 2));
}

TEST_F(TextureTest, MissingFileShowsOneBoxOwnedByTheMainWindow)
{
    EXPECT_FALSE(LoadTexture(MAIN_WINDOW, &g_textures[TEX_SKY_TOP], "Top.bmp"));
    EXPECT_EQ(0u, g_textures[TEX_SKY_TOP]);
    // This must be an assertion, since the first entry is read next.
    ASSERT_EQ(1u, ShownMessageBoxes().size());
    const ShownMessageBox& box = ShownMessageBoxes()[0];
    EXPECT_EQ("Unable to load BMP File!", box.text);
    EXPECT_EQ("Error", box.caption);
    EXPECT_EQ(BOX_OK_ERROR, box.kind);
    EXPECT_EQ(MAIN_WINDOW, box.owner);
}

TEST_F(TextureTest, FifoInPlaceOfAPictureCountsAsMissing)
{
    // Opening a FIFO for reading normally waits until someone opens it for writing, so a loader
    // that simply opened the file would hang here.
    ASSERT_EQ(0, mkfifo("Top.bmp", 0644));
    EXPECT_FALSE(LoadTexture(nullptr, &g_textures[TEX_SKY_TOP], "Top.bmp"));
    EXPECT_EQ(0u, g_textures[TEX_SKY_TOP]);
    ASSERT_EQ(1u, ShownMessageBoxes().size());
    EXPECT_EQ("Unable to load BMP File!", ShownMessageBoxes()[0].text);
}

// Picture sets made on other systems often name their files in capitals.
TEST_F(TextureTest, NameInOtherLetterCaseIsFoundWhenTheExactOneIsMissing)
{
    WritePicture("ACFRONT.BMP", 2, 2, SolidPicture(2, 2, 10, 20, 30));
    EXPECT_TRUE(LoadTexture(nullptr, &g_textures[TEX_AC_FRONT], "acfront.bmp"));
    EXPECT_NE(0u, g_textures[TEX_AC_FRONT]);
    // The failed lookup of the exact name must not raise a box when the other spelling is found.
    EXPECT_TRUE(ShownMessageBoxes().empty());
}

TEST_F(TextureTest, FileThatIsNoPictureFailsQuietly)
{
    // The file exists but does not begin with a bitmap's "BM" signature. The box is for missing
    // files, so only the return value reports this.
    folder.Write("Top.bmp", "this is not a bitmap, only some text");
    EXPECT_FALSE(LoadTexture(nullptr, &g_textures[TEX_SKY_TOP], "Top.bmp"));
    EXPECT_EQ(0u, g_textures[TEX_SKY_TOP]);
    EXPECT_TRUE(ShownMessageBoxes().empty());
}

TEST_F(TextureTest, NullNameFailsWithoutABox)
{
    // A null name is treated like an unusable file: false, the slot left at 0 and no message.
    EXPECT_FALSE(LoadTexture(nullptr, &g_textures[TEX_TERRAIN], nullptr));
    EXPECT_EQ(0u, g_textures[TEX_TERRAIN]);
    EXPECT_TRUE(ShownMessageBoxes().empty());
}

TEST_F(TextureTest, UnpackAlignmentStaysOneAfterLoading)
{
    WritePicture("Odd.bmp", 5, 3, SolidPicture(5, 3, 1, 2, 3));
    // Set to 4, OpenGL's default, so that a 1 afterwards must come from LoadTexture. Rows of 5
    // pixels take 15 bytes, which alignment 4 would read as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    ASSERT_TRUE(LoadTexture(nullptr, &g_textures[TEX_TERRAIN], "Odd.bmp"));
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(1, alignment);
}
