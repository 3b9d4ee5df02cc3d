// The weather's one noise source: a counter hashed, so any number of it can
// be had again from the seed and its place alone.
#include "weather/weather.h"

// SplitMix64's finaliser: every input bit reaches every output bit.
static uint64_t Mix(uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

uint64_t SeededBits(uint32_t seed, uint32_t stream, uint32_t index)
{
    uint64_t key = ((uint64_t)seed << 32 | stream) * 0x9e3779b97f4a7c15ull;
    return Mix(Mix(key) ^ index);
}
