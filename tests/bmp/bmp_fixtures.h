// Small BMP pictures written in memory, each with the RGB rows it must decode
// to. Shared by the decoder tests and the fuzz corpus generator
// (tests/fuzz/make_bmp_corpus.cpp), so the corpus files are these fixtures.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

// One stored value and the colour it stands for. For palette pictures the
// value is a palette index; otherwise the packed pixel as the file holds it
// (0xRRGGBB at 24 bits per pixel, written blue first).
struct BmpInk {
    uint32_t stored;
    uint32_t colour; // 0xRRGGBB the decoder must give
};

struct BmpFixture {
    const char* name;
    uint32_t headerBytes; // 12, 40, 52, 56, 108 or 124
    int32_t width;
    int32_t height; // negative: rows stored top row first
    uint16_t bitsPerPixel;
    uint32_t compression;
    std::vector<uint32_t> masks;   // red, green, blue[, alpha]: after a 40-byte header, else inside it
    std::vector<uint32_t> palette; // 0xRRGGBB each, written blue, green, red[, 0]
    uint32_t coloursUsed;
    std::vector<BmpInk> inks; // at most 5
};

// Which ink the pixel at (x, y from the bottom) uses: every ink appears, and
// no row of a 5 by 3 picture mirrors another, so a flipped or shifted picture shows.
inline size_t InkAt(int32_t x, int32_t y, int32_t width, size_t inkCount)
{
    size_t i = size_t(y) * size_t(width) + size_t(x);
    return (i * i + i / 4) % inkCount;
}

inline void PutU16(std::vector<unsigned char>& bytes, uint32_t value)
{
    bytes.push_back(value & 0xFF);
    bytes.push_back((value >> 8) & 0xFF);
}

inline void PutU32(std::vector<unsigned char>& bytes, uint32_t value)
{
    PutU16(bytes, value & 0xFFFF);
    PutU16(bytes, value >> 16);
}

inline uint64_t StoredRowBytes(const BmpFixture& fixture)
{
    return (uint64_t(fixture.width) * fixture.bitsPerPixel + 31) / 32 * 4;
}

// Offset of the first pixel row: headers, masks after a 40-byte header, palette.
inline uint32_t PixelOffset(const BmpFixture& fixture)
{
    uint32_t maskBytes = fixture.headerBytes == 40 ? uint32_t(4 * fixture.masks.size()) : 0;
    uint32_t entryBytes = fixture.headerBytes == 12 ? 3 : 4;
    return 14 + fixture.headerBytes + maskBytes + uint32_t(fixture.palette.size()) * entryBytes;
}

inline std::vector<unsigned char> WriteBmp(const BmpFixture& fixture)
{
    uint32_t rows = uint32_t(std::abs(fixture.height));
    uint64_t stride = StoredRowBytes(fixture);
    uint32_t offset = PixelOffset(fixture);
    std::vector<unsigned char> bytes = {'B', 'M'};
    PutU32(bytes, uint32_t(offset + stride * rows));
    PutU32(bytes, 0);
    PutU32(bytes, offset);
    if (fixture.headerBytes == 12) {
        PutU32(bytes, 12);
        PutU16(bytes, uint32_t(fixture.width));
        PutU16(bytes, uint32_t(fixture.height));
        PutU16(bytes, 1);
        PutU16(bytes, fixture.bitsPerPixel);
    } else {
        PutU32(bytes, fixture.headerBytes);
        PutU32(bytes, uint32_t(fixture.width));
        PutU32(bytes, uint32_t(fixture.height));
        PutU16(bytes, 1);
        PutU16(bytes, fixture.bitsPerPixel);
        PutU32(bytes, fixture.compression);
        PutU32(bytes, uint32_t(stride * rows));
        PutU32(bytes, 2835); // 72 dots per inch, in dots per metre
        PutU32(bytes, 2835);
        PutU32(bytes, fixture.coloursUsed);
        PutU32(bytes, 0);
        for (uint32_t mask : fixture.masks)
            PutU32(bytes, mask);
        // The rest of a larger header (colour space, profile) stays zero.
        while (fixture.headerBytes > 40 && bytes.size() < 14 + fixture.headerBytes)
            bytes.push_back(0);
    }
    for (uint32_t colour : fixture.palette) {
        bytes.push_back(colour & 0xFF);
        bytes.push_back((colour >> 8) & 0xFF);
        bytes.push_back((colour >> 16) & 0xFF);
        if (fixture.headerBytes != 12)
            bytes.push_back(0);
    }
    for (uint32_t stored = 0; stored < rows; stored++) {
        int32_t y = fixture.height < 0 ? int32_t(rows - 1 - stored) : int32_t(stored);
        std::vector<unsigned char> row(stride, 0);
        for (int32_t x = 0; x < fixture.width; x++) {
            uint32_t value = fixture.inks[InkAt(x, y, fixture.width, fixture.inks.size())].stored;
            uint32_t bits = fixture.bitsPerPixel;
            if (bits <= 8) {
                uint32_t bitAt = uint32_t(x) * bits;
                row[bitAt / 8] |= (unsigned char)(value << (8 - bits - bitAt % 8));
            } else {
                for (uint32_t byte = 0; byte < bits / 8; byte++)
                    row[size_t(x) * (bits / 8) + byte] = (value >> (8 * byte)) & 0xFF;
            }
        }
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
    return bytes;
}

// The RGB rows the fixture must decode to, bottom row first, no padding.
inline std::vector<unsigned char> ExpectedRgb(const BmpFixture& fixture)
{
    std::vector<unsigned char> rgb;
    for (int32_t y = 0; y < std::abs(fixture.height); y++) {
        for (int32_t x = 0; x < fixture.width; x++) {
            uint32_t colour = fixture.inks[InkAt(x, y, fixture.width, fixture.inks.size())].colour;
            rgb.push_back((colour >> 16) & 0xFF);
            rgb.push_back((colour >> 8) & 0xFF);
            rgb.push_back(colour & 0xFF);
        }
    }
    return rgb;
}

// The fuzz seeds: one 5 by 3 picture per layout that writers commonly make.
// The expected colours are worked out by hand from each layout's rules.
inline std::vector<BmpFixture> CorpusFixtures()
{
    const uint32_t NONE = 0, BITFIELDS = 3;
    return {
        {"bpp1.bmp", 40, 5, 3, 1, NONE, {}, {0x102030, 0xF0E0D0}, 0, {{0, 0x102030}, {1, 0xF0E0D0}}},
        {"bpp4.bmp", 40, 5, 3, 4, NONE, {}, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x808080}, 5,
         {{4, 0x808080}, {1, 0xFF0000}, {2, 0x00FF00}, {3, 0x0000FF}}},
        {"bpp4_core.bmp", 12, 5, 3, 4, NONE, {},
         {0x010203, 0x111213, 0x212223, 0x313233, 0x414243, 0x515253, 0x616263, 0x717273, 0x818283, 0x919293,
          0xA1A2A3, 0xB1B2B3, 0xC1C2C3, 0xD1D2D3, 0xE1E2E3, 0xF1F2F3},
         0, {{15, 0xF1F2F3}, {0, 0x010203}, {9, 0x919293}}},
        {"bpp8.bmp", 40, 5, 3, 8, NONE, {}, {0x112233, 0x445566, 0x778899}, 3,
         {{2, 0x778899}, {0, 0x112233}, {1, 0x445566}}},
        // 5-5-5 with the top bit set in the last ink: that bit is unused.
        {"bpp16_555.bmp", 40, 5, 3, 16, NONE, {}, {}, 0,
         {{0x7C00, 0xFF0000}, {0x03E0, 0x00FF00}, {0x001F, 0x0000FF}, {0x4210, 0x848484}, {0xFFFF, 0xFFFFFF}}},
        // 16 of 31 is 131.6, 32 of 63 is 129.5: both round up.
        {"bpp16_565.bmp", 40, 5, 3, 16, BITFIELDS, {0xF800, 0x07E0, 0x001F}, {}, 0,
         {{0xF800, 0xFF0000}, {0x07E0, 0x00FF00}, {0x001F, 0x0000FF}, {0x8410, 0x848284}}},
        // 4-4-4-4 with alpha on top; 8 of 15 is 136.
        {"bpp16_v5_4444.bmp", 124, 5, 3, 16, BITFIELDS, {0x0F00, 0x00F0, 0x000F, 0xF000}, {}, 0,
         {{0xFF00, 0xFF0000}, {0x0080, 0x008800}, {0x000F, 0x0000FF}}},
        {"bpp24.bmp", 40, 5, 3, 24, NONE, {}, {}, 0,
         {{0x123456, 0x123456}, {0xABCDEF, 0xABCDEF}, {0x00FF00, 0x00FF00}}},
        {"bpp24_topdown.bmp", 40, 5, -3, 24, NONE, {}, {}, 0,
         {{0x123456, 0x123456}, {0xABCDEF, 0xABCDEF}, {0x00FF00, 0x00FF00}, {0xFF0000, 0xFF0000}}},
        // Blue, green, red and a fourth byte that is not alpha.
        {"bpp32.bmp", 40, 5, 3, 32, NONE, {}, {}, 0, {{0xFF123456, 0x123456}, {0x00ABCDEF, 0xABCDEF}}},
        {"bpp32_v4.bmp", 108, 5, 3, 32, BITFIELDS, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, {}, 0,
         {{0x80FF0000, 0xFF0000}, {0x00000000, 0x000000}, {0xFF00FF00, 0x00FF00}}},
        // Red in the lowest byte, as some writers lay out RGBA.
        {"bpp32_v5_rgba.bmp", 124, 5, -3, 32, BITFIELDS, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}, {}, 0,
         {{0x000000FF, 0xFF0000}, {0x00FF0000, 0x0000FF}, {0x7F102030, 0x302010}}},
    };
}
