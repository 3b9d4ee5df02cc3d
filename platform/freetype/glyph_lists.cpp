// Glyph display lists from a system font, the way the text of the scene wants
// them: fontconfig finds the font, FreeType renders each glyph one bit deep,
// and each character's list draws it with glBitmap. The only file that
// includes the FreeType and fontconfig headers.
#include <GL/gl.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <string>
#include <vector>

#include "platform/platform.h"

// Unicode code points of Windows-1252 codes 0x80..0x9F; 0 where the code is unassigned.
static const unsigned short WINDOWS_1252_HIGH_CONTROLS[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
static const int WINDOWS_1252_HIGH_FIRST = 0x80;
static const int WINDOWS_1252_HIGH_LAST = 0x9F;
// FreeType's 26.6 fixed point: 64 units per pixel.
static const int FIXED_26_6_ONE = 64;

static unsigned CodePointOfWindows1252(int code)
{
    if (code >= WINDOWS_1252_HIGH_FIRST && code <= WINDOWS_1252_HIGH_LAST)
        return WINDOWS_1252_HIGH_CONTROLS[code - WINDOWS_1252_HIGH_FIRST];
    return (unsigned)code; // the rest is Latin-1
}

// The font file fontconfig offers for the face at the weight (OpenType scale,
// 700 bold), or an empty string.
static std::string MatchFontFile(const char* faceName, int weight, int* faceIndex)
{
    std::string file;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)faceName);
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        file = (const char*)path;
        if (FcPatternGetInteger(match, FC_INDEX, 0, faceIndex) != FcResultMatch)
            *faceIndex = 0;
    }
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

// The cell height asked for is the ascent plus the descent, as Windows
// measures them (the OS/2 winAscent and winDescent where the font has them),
// so the em is cellHeight x unitsPerEm / (winAscent + winDescent): 14.32
// pixels for Liberation Sans at 16.
static bool SizeFaceToCellHeight(FT_Face face, int cellHeight)
{
    long cellUnits = 0;
    const TT_OS2* os2 = (const TT_OS2*)FT_Get_Sfnt_Table(face, FT_SFNT_OS2);
    if (os2)
        cellUnits = (long)os2->usWinAscent + os2->usWinDescent;
    if (cellUnits <= 0)
        cellUnits = face->ascender - face->descender;
    if (cellUnits <= 0 || face->units_per_EM == 0)
        return false;
    // 72 dots per inch makes one point one pixel.
    FT_F26Dot6 em = (FT_F26Dot6)(((long)cellHeight * face->units_per_EM * FIXED_26_6_ONE + cellUnits / 2) / cellUnits);
    return FT_Set_Char_Size(face, 0, em, 72, 72) == 0;
}

// FreeType gives the rows top first; glBitmap wants them bottom first, each
// padded to whole bytes (unpack alignment 1).
static std::vector<GLubyte> BottomRowFirst(const FT_Bitmap& bitmap)
{
    const unsigned rowBytes = (bitmap.width + 7) / 8;
    std::vector<GLubyte> rows((size_t)rowBytes * bitmap.rows);
    for (unsigned row = 0; row < bitmap.rows; row++) {
        const unsigned char* source = bitmap.buffer + (long)row * bitmap.pitch;
        GLubyte* destination = &rows[(size_t)(bitmap.rows - 1 - row) * rowBytes];
        for (unsigned byte = 0; byte < rowBytes; byte++)
            destination[byte] = source[byte];
    }
    return rows;
}

// A code the font has no glyph for gets an empty list: it draws nothing and
// does not move the raster position.
static void CompileGlyphList(FT_Face face, int code, unsigned list)
{
    glNewList(list, GL_COMPILE);
    unsigned codePoint = CodePointOfWindows1252(code);
    FT_UInt glyph = codePoint ? FT_Get_Char_Index(face, codePoint) : 0;
    if (glyph && FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0 &&
        face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        const FT_GlyphSlot slot = face->glyph;
        std::vector<GLubyte> rows = BottomRowFirst(slot->bitmap);
        const float advance = (float)((slot->advance.x + FIXED_26_6_ONE / 2) / FIXED_26_6_ONE);
        glBitmap((GLsizei)slot->bitmap.width, (GLsizei)slot->bitmap.rows, (GLfloat)-slot->bitmap_left,
                 (GLfloat)((int)slot->bitmap.rows - slot->bitmap_top), advance, 0,
                 rows.empty() ? nullptr : rows.data());
    }
    glEndList();
}

bool BuildGlyphLists(const char* faceName, int cellHeight, int weight, int firstChar, int count, unsigned listBase)
{
    if (!faceName)
        return false;
    int faceIndex = 0;
    std::string file = MatchFontFile(faceName, weight, &faceIndex);
    if (file.empty())
        return false;
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face;
    bool built = false;
    if (FT_New_Face(library, file.c_str(), faceIndex, &face) == 0) {
        if (SizeFaceToCellHeight(face, cellHeight)) {
            // glBitmap unpacks its rows when the list is compiled.
            glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
            for (int i = 0; i < count; i++)
                CompileGlyphList(face, firstChar + i, listBase + i);
            glPopClientAttrib();
            built = true;
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return built;
}
