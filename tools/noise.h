// Deterministic noise for the generator: integer hashing only, no library
// random numbers, so every run writes the same bytes.
#pragma once

#include <cstdint>

// A well-mixed 32-bit value for a lattice point and a seed.
uint32_t HashPoint(int32_t x, int32_t y, int32_t z, uint32_t seed);
// The same as a float in 0 .. 1.
float HashToUnit(int32_t x, int32_t y, int32_t z, uint32_t seed);

// Gradient noise in about -1 .. 1, one lattice cell per unit of x and y.
// The lattice repeats every `period` cells, so the result tiles with that period.
float TiledNoise(float x, float y, int period, uint32_t seed);
// Octaves of TiledNoise, each twice the frequency and half the amplitude of the
// one before; still tiles with `period` cells of the first octave. About -1 .. 1.
float TiledFractal(float x, float y, int period, int octaves, uint32_t seed);

// Gradient noise in three dimensions, about -1 .. 1, not tiled.
float SpaceNoise(float x, float y, float z, uint32_t seed);
float SpaceFractal(float x, float y, float z, int octaves, uint32_t seed);
