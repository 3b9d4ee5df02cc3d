// The texture table and the loading of one BMP file into a mipmapped texture.
#include <GL/gl.h>
#include <GL/glu.h>
#include <cstdio>

#include "app/shell.h"
#include "platform/platform.h"
#include "render/scene.h"

uint32_t g_textures[TEXTURE_COUNT];

// RGB: three components per texel, as the decoder delivers them.
static const GLint TEXTURE_COMPONENTS = 3;

bool LoadTexture(uint32_t* slot, const char* fileName)
{
    if (!fileName)
        return false;
    // Only a file that cannot be opened at all is worth telling the user about;
    // one that is there but no picture fails quietly.
    FILE* file = fopen(fileName, "rb");
    if (!file) {
        ShowMessageBox(g_window, "Unable to load BMP File!", "Error", BOX_OK_ERROR);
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
    gluBuild2DMipmaps(GL_TEXTURE_2D, TEXTURE_COMPONENTS, image->width, image->height, GL_RGB,
                      GL_UNSIGNED_BYTE, image->pixels);
    // Magnification filter and wrap modes stay at their defaults (linear, repeat).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    // The frame driver replaces this with GL_REPLACE at the start of every frame.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, (GLfloat)GL_MODULATE);
    FreeRgbImage(image);
    return true;
}
