// Writes uncompressed 24-bit BMP files (40-byte information header) from RGB
// rows, bottom row first, as the decoder hands them back. Header-only so the
// benchmarks can make their pictures with it too.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// File bytes of a width x height picture; `rgb` holds width * height * 3
// bytes, red first, bottom row first, no row padding.
inline std::string MakeBmpFile(int32_t width, int32_t height, const std::vector<unsigned char>& rgb)
{
    const uint32_t headerBytes = 14 + 40;
    const uint32_t rowBytes = (uint32_t(width) * 3 + 3) / 4 * 4; // rows padded to 4 bytes on disk
    const uint32_t imageBytes = rowBytes * uint32_t(height);
    std::string file;
    auto put16 = [&file](uint32_t value) {
        file += char(value & 0xFF);
        file += char((value >> 8) & 0xFF);
    };
    auto put32 = [&put16](uint32_t value) {
        put16(value & 0xFFFF);
        put16(value >> 16);
    };
    file += "BM";
    put32(headerBytes + imageBytes);
    put32(0);
    put32(headerBytes);
    put32(40);
    put32(uint32_t(width));
    put32(uint32_t(height));
    put16(1);  // planes
    put16(24); // bits per pixel
    put32(0);  // no compression
    put32(imageBytes);
    put32(2835); // 72 dots per inch, in dots per metre
    put32(2835);
    put32(0);
    put32(0);
    for (int32_t row = 0; row < height; row++) {
        for (int32_t column = 0; column < width; column++) {
            const unsigned char* pixel = &rgb[(size_t(row) * width + column) * 3];
            file += char(pixel[2]); // stored blue, green, red
            file += char(pixel[1]);
            file += char(pixel[0]);
        }
        file.append(rowBytes - uint32_t(width) * 3, '\0');
    }
    return file;
}

inline bool WriteBytesToFile(const std::string& path, const std::string& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && written;
}
