// Colour arithmetic and the BMP writer of the generator.
#include "tools/picture.h"

#include <cmath>
#include <cstdio>

// Blends and scales float colours, and turns a finished picture into the bytes of a BMP file.
// WriteBmpFile builds the headers and then the pixel rows in one memory buffer, through
// PutLittleEndian and ToByte, and opens the file only when the buffer is complete. The order and
// width of the header fields must stay as they are, since readers find each field by its offset.
static const int FILE_HEADER_BYTES = 14;
static const int INFO_HEADER_BYTES = 40;
static const int BITS_PER_PIXEL = 24;
// 2835 pixels per metre is 72 dots per inch; readers ignore it.
static const int PIXELS_PER_METRE = 2835;

// The amount is not clamped, so a value outside 0 to 1 carries on past a or b.
Colour Mix(const Colour& a, const Colour& b, float amount)
{
    return {a.r + (b.r - a.r) * amount, a.g + (b.g - a.g) * amount, a.b + (b.b - a.b) * amount};
}

Colour Scale(const Colour& c, float factor)
{
    return {c.r * factor, c.g * factor, c.b * factor};
}

float Clamp01(float x)
{
    return x < 0 ? 0 : (x > 1 ? 1 : x);
}

// The edges must differ, as their difference is the divisor. With edges 10 and 0, x = 4 gives u =
// 0.6 and a result of 0.648.
float SmoothStep(float edge0, float edge1, float x)
{
    float u = Clamp01((x - edge0) / (edge1 - edge0));
    return u * u * (3 - 2 * u);
}

static unsigned char ToByte(float component)
{
    return (unsigned char)std::lround(Clamp01(component) * 255.0f);
}

// Shifting makes the byte order independent of the machine: 2835 in 4 bytes is 13 0B 00 00 in
// hexadecimal.
static void PutLittleEndian(std::vector<unsigned char>& bytes, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i) {
        bytes.push_back((unsigned char)(value >> (8 * i)));
    }
}

bool WriteBmpFile(const std::string& path, const Picture& picture)
{
    // Rounds up to a multiple of 4: a width of 5 needs 15 bytes and takes 16.
    const int rowBytes = (picture.width * 3 + 3) / 4 * 4;
    const uint32_t pixelBytes = (uint32_t)rowBytes * picture.height;
    const uint32_t headerBytes = FILE_HEADER_BYTES + INFO_HEADER_BYTES;

    std::vector<unsigned char> bytes;
    bytes.reserve(headerBytes + pixelBytes);
    bytes.push_back('B');
    bytes.push_back('M');
    PutLittleEndian(bytes, headerBytes + pixelBytes, 4);
    PutLittleEndian(bytes, 0, 4); // two reserved words
    PutLittleEndian(bytes, headerBytes, 4);
    PutLittleEndian(bytes, INFO_HEADER_BYTES, 4);
    PutLittleEndian(bytes, (uint32_t)picture.width, 4);
    PutLittleEndian(bytes, (uint32_t)picture.height, 4); // positive: bottom row first
    PutLittleEndian(bytes, 1, 2);                        // one colour plane
    PutLittleEndian(bytes, BITS_PER_PIXEL, 2);
    PutLittleEndian(bytes, 0, 4); // no compression
    PutLittleEndian(bytes, pixelBytes, 4);
    PutLittleEndian(bytes, PIXELS_PER_METRE, 4);
    PutLittleEndian(bytes, PIXELS_PER_METRE, 4);
    PutLittleEndian(bytes, 0, 4); // no palette
    PutLittleEndian(bytes, 0, 4);

    for (int row = 0; row < picture.height; ++row) {
        for (int column = 0; column < picture.width; ++column) {
            const Colour& c = picture.pixels[row * picture.width + column];
            bytes.push_back(ToByte(c.b)); // BMP stores blue, green, red
            bytes.push_back(ToByte(c.g));
            bytes.push_back(ToByte(c.r));
        }
        for (int pad = picture.width * 3; pad < rowBytes; ++pad) {
            bytes.push_back(0);
        }
    }

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}
