// Pictures as the generator paints them, and writing them as BMP files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A colour with components 0 to 1 (values outside are clipped when written).
struct Colour {
    float r, g, b;
};

Colour Mix(const Colour& a, const Colour& b, float amount); // amount 0 gives a, 1 gives b
Colour Scale(const Colour& c, float factor);

// Rows are kept in the order a BMP file stores them: row 0 is the bottom of the
// picture, which is texture coordinate t = 0 once the program loads it.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels; // width * height, row after row, bottom row first

    Picture(int width_, int height_) : width(width_), height(height_), pixels(width_ * height_) {}
    Colour& At(int column, int row) { return pixels[row * width + column]; }
};

// An uncompressed 24-bit BMP with the 40-byte information header, rows
// padded to whole multiples of 4 bytes. False when the file cannot be written.
bool WriteBmpFile(const std::string& path, const Picture& picture);

// Smooth step from 0 at edge0 to 1 at edge1 (either order), clamped outside.
float SmoothStep(float edge0, float edge1, float x);
float Clamp01(float x);
