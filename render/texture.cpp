// The texture table and the loading of one BMP file into a mipmapped texture.
#include <GL/gl.h>
#include <GL/glu.h>
#include <cstdio>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "platform/platform.h"
#include "render/scene.h"

uint32_t g_textures[TEXTURE_COUNT];

// RGB: three components per texel, as the decoder delivers them.
static const GLint TEXTURE_COMPONENTS = 3;

// The power of two gluBuild2DMipmaps would scale a side to: the nearer one,
// halfway values (3, 6, 12, ...) rounding up.
static int NearestPowerOfTwo(int side)
{
    int power = 1;
    while (power <= side / 2)
        power *= 2;
    return 2 * side >= 3 * power ? 2 * power : power;
}

static bool IsPowerOfTwo(int side)
{
    return side > 0 && (side & (side - 1)) == 0;
}

// gluBuild2DMipmaps's own rescaling loses the last row when only one side
// needs scaling (a 3 x 2 picture comes out with its top row black), so
// pictures whose sides are not powers of two are scaled first, with
// gluScaleImage, to the sizes it would have chosen.
static void BuildMipmaps(const RgbImage& image)
{
    if (IsPowerOfTwo(image.width) && IsPowerOfTwo(image.height)) {
        gluBuild2DMipmaps(GL_TEXTURE_2D, TEXTURE_COMPONENTS, image.width, image.height, GL_RGB,
                          GL_UNSIGNED_BYTE, image.pixels);
        return;
    }
    const int width = NearestPowerOfTwo(image.width);
    const int height = NearestPowerOfTwo(image.height);
    std::vector<unsigned char> scaled((size_t)width * height * 3);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1); // the scaled rows are packed too
    gluScaleImage(GL_RGB, image.width, image.height, GL_UNSIGNED_BYTE, image.pixels, width, height,
                  GL_UNSIGNED_BYTE, scaled.data());
    glPopClientAttrib();
    gluBuild2DMipmaps(GL_TEXTURE_2D, TEXTURE_COMPONENTS, width, height, GL_RGB, GL_UNSIGNED_BYTE,
                      scaled.data());
}

bool LoadTexture(WindowHandle owner, uint32_t* slot, const char* fileName)
{
    if (!fileName)
        return false;
    // Only a file that cannot be opened at all is worth telling the user about;
    // one that is there but no picture fails quietly.
    FILE* file = OpenDataFile(fileName, "rb");
    if (!file) {
        ShowMessageBox(owner, "Unable to load BMP File!", "Error", BOX_OK_ERROR);
        return false;
    }
    fclose(file);

    RgbImage* image = LoadBmpImage(fileName);
    if (!image)
        return false;

    glGenTextures(1, slot);
    // Rows are packed with no padding; this stays in force for the rest of the run.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, *slot);
    BuildMipmaps(*image);
    // Magnification filter and wrap modes stay at their defaults (linear, repeat).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    // The frame driver replaces this with GL_REPLACE at the start of every frame.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, (GLfloat)GL_MODULATE);
    FreeRgbImage(image);
    return true;
}
