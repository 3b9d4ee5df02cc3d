// Our own BMP decoder: pictures of the working folder, or bytes in memory,
// as packed 24-bit RGB rows. A file format, not an operating-system service:
// it reads through the platform's OpenDataFile.
#pragma once

#include <cstdint>

// 24-bit RGB rows, bottom row first, no row padding.
struct RgbImage {
    int32_t width;
    int32_t height;
    unsigned char* pixels; // width * height * 3 bytes, owned by the receiver (delete[])
};

// A data file of the working folder; nullptr when the file cannot be read or
// is no picture the decoder knows.
RgbImage* LoadBmpImage(const char* fileName);
// The same on bytes already in memory, for fuzzing and tests.
RgbImage* DecodeBmpImage(const unsigned char* data, uint64_t size);
void FreeRgbImage(RgbImage* image); // pixel block first, then the record
