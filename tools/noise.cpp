// Gradient noise on hashed lattices, tiled in the plane and free in space.
#include "tools/noise.h"

#include <cmath>

static const float TWO_PI = 6.2831853f;

uint32_t HashPoint(int32_t x, int32_t y, int32_t z, uint32_t seed)
{
    uint32_t h = seed * 0x9E3779B9u;
    h ^= (uint32_t)x * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= (uint32_t)y * 0xC2B2AE35u;
    h = (h << 11) | (h >> 21);
    h ^= (uint32_t)z * 0x27D4EB2Fu;
    // The finaliser of MurmurHash3 spreads every input bit over the result.
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

float HashToUnit(int32_t x, int32_t y, int32_t z, uint32_t seed)
{
    return (HashPoint(x, y, z, seed) >> 8) * (1.0f / 16777216.0f);
}

// Quintic fade: zero first and second derivatives at the lattice points, so
// the noise has no creases along cell edges.
static float Fade(float t)
{
    return t * t * t * (t * (t * 6 - 15) + 10);
}

static float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

static int Wrap(int i, int period)
{
    int m = i % period;
    return m < 0 ? m + period : m;
}

// 256 unit gradients evenly round the circle, worked out once.
static const int GRADIENT_COUNT = 256;

struct GradientTable {
    float x[GRADIENT_COUNT], y[GRADIENT_COUNT];
    GradientTable()
    {
        for (int i = 0; i < GRADIENT_COUNT; ++i) {
            x[i] = std::cos(i * TWO_PI / GRADIENT_COUNT);
            y[i] = std::sin(i * TWO_PI / GRADIENT_COUNT);
        }
    }
};

static float Gradient2(int ix, int iy, float dx, float dy, uint32_t seed)
{
    static const GradientTable table;
    uint32_t i = HashPoint(ix, iy, 0, seed) >> 24;
    return table.x[i] * dx + table.y[i] * dy;
}

float TiledNoise(float x, float y, int period, uint32_t seed)
{
    int x0 = (int)std::floor(x), y0 = (int)std::floor(y);
    float fx = x - x0, fy = y - y0;
    int ax = Wrap(x0, period), bx = Wrap(x0 + 1, period);
    int ay = Wrap(y0, period), by = Wrap(y0 + 1, period);
    float n00 = Gradient2(ax, ay, fx, fy, seed);
    float n10 = Gradient2(bx, ay, fx - 1, fy, seed);
    float n01 = Gradient2(ax, by, fx, fy - 1, seed);
    float n11 = Gradient2(bx, by, fx - 1, fy - 1, seed);
    float u = Fade(fx), v = Fade(fy);
    // A unit gradient gives at most about 0.7; scale towards -1 .. 1.
    return 1.4f * Lerp(Lerp(n00, n10, u), Lerp(n01, n11, u), v);
}

float TiledFractal(float x, float y, int period, int octaves, uint32_t seed)
{
    float sum = 0, amplitude = 1, total = 0;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += amplitude * TiledNoise(x, y, period, seed + (uint32_t)octave * 101u);
        total += amplitude;
        x *= 2;
        y *= 2;
        period *= 2;
        amplitude *= 0.5f;
    }
    return sum / total;
}

// One of the twelve edge directions of a cube, a classic set of 3D gradients.
static float Gradient3(int ix, int iy, int iz, float dx, float dy, float dz, uint32_t seed)
{
    switch (HashPoint(ix, iy, iz, seed) % 12) {
    case 0: return dx + dy;
    case 1: return -dx + dy;
    case 2: return dx - dy;
    case 3: return -dx - dy;
    case 4: return dx + dz;
    case 5: return -dx + dz;
    case 6: return dx - dz;
    case 7: return -dx - dz;
    case 8: return dy + dz;
    case 9: return -dy + dz;
    case 10: return dy - dz;
    default: return -dy - dz;
    }
}

float SpaceNoise(float x, float y, float z, uint32_t seed)
{
    int x0 = (int)std::floor(x), y0 = (int)std::floor(y), z0 = (int)std::floor(z);
    float fx = x - x0, fy = y - y0, fz = z - z0;
    float u = Fade(fx), v = Fade(fy), w = Fade(fz);
    float corners[2][2][2];
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            for (int k = 0; k < 2; ++k) {
                corners[i][j][k] = Gradient3(x0 + i, y0 + j, z0 + k, fx - i, fy - j, fz - k, seed);
            }
        }
    }
    float near = Lerp(Lerp(corners[0][0][0], corners[1][0][0], u), Lerp(corners[0][1][0], corners[1][1][0], u), v);
    float far = Lerp(Lerp(corners[0][0][1], corners[1][0][1], u), Lerp(corners[0][1][1], corners[1][1][1], u), v);
    return Lerp(near, far, w);
}

float SpaceFractal(float x, float y, float z, int octaves, uint32_t seed)
{
    float sum = 0, amplitude = 1, total = 0;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += amplitude * SpaceNoise(x, y, z, seed + (uint32_t)octave * 101u);
        total += amplitude;
        x *= 2.03f; // not exactly 2, so the octaves' lattices do not line up
        y *= 2.03f;
        z *= 2.03f;
        amplitude *= 0.5f;
    }
    return sum / total;
}
