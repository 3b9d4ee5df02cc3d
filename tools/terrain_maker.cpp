// The landscape: a low flying field with a runway, hedges and rolling hills
// that rise towards the edges of the map, as heights and as the ground picture.
#include <cmath>

#include "tools/data_maker.h"
#include "tools/noise.h"

// The mown part of the field, fenced by a hedge with a gate in its north side.
static const float MOWN_X0 = 170, MOWN_X1 = 730;
static const float MOWN_Z0 = 165, MOWN_Z1 = 485;
static const float HEDGE_WIDTH = 5;                // ft, outside the mown edge
static const float GATE_X0 = 300, GATE_X1 = 318;   // gap in the north hedge
static const float STRIPE_WIDTH = 12;              // ft, mower passes along x

// The flying field, in world feet: the mown rectangle below, its hedge and a
// strip behind the hedge. Everything the pilot flies from, looks from and
// races round lies inside it, and it stays low (6 ft at most) so that a
// landing on it counts and eyes at 12 ft see over it.
static const float FIELD_MARGIN = 6.5f;  // ft beyond the mown edge: the hedge and its wobble
static const float FIELD_X0 = MOWN_X0 - FIELD_MARGIN, FIELD_X1 = MOWN_X1 + FIELD_MARGIN;
static const float FIELD_Z0 = MOWN_Z0 - FIELD_MARGIN, FIELD_Z1 = MOWN_Z1 + FIELD_MARGIN;
static const float FIELD_BASE_HEIGHT = 2.6f;  // ft
static const float FIELD_UNDULATION = 1.6f;   // ft either way
static const float FIELD_LOWEST = 1, FIELD_HIGHEST = 4.5f;

// Beyond the field a bank rises past 13 ft within a few feet: the judgement
// counts a touchdown at 12 ft or less as in the field, so no ground outside
// may be that low.
static const float BANK_HEIGHT = 13;  // ft above the field's own height
static const float BANK_RISE = 3;     // ft from the foot of the bank to its top

// The hills: their foot wanders up to HILL_FOOT_JITTER ft out from the bank,
// they reach full height HILL_RISE ft further out and HILL_HEIGHT at most.
static const float HILL_FOOT_JITTER = 50;
static const float HILL_RISE = 280;
static const float HILL_HEIGHT = 235;
static const float GROUND_CEILING = 250;  // ft, no sample above it
static const float GAP_SOFTNESS = 60;     // ft over which the two ways round the map blend

// The runway lies along x beside the free-flight launch point (300, 36, 241).
static const float RUNWAY_X0 = 250, RUNWAY_X1 = 450;
static const float RUNWAY_Z0 = 225, RUNWAY_Z1 = 257;
static const float RUNWAY_CENTRE_Z = 241;
static const float RUNWAY_HEIGHT = 2;     // ft, laid flat
static const float RUNWAY_SHOULDER = 10;  // ft of close-mown grass round it

// The pilots' gravel standing north of the runway, where the eye points are.
static const float STANDING_X0 = 262, STANDING_X1 = 448;
static const float STANDING_Z0 = 208, STANDING_Z1 = 222;

// Mown rings round the foot of the race pylons (their columns' centres).
static const float PYLON_CENTRES[2][2] = {{270.5f, 350.5f}, {600.5f, 350.5f}};
static const float PYLON_RING_RADIUS = 7;

static const int TREE_CELL = 16;  // ft, at most one tree per cell
static const int TREE_CELLS = MAP_SIZE / TREE_CELL;

static const uint32_t SEED_FIELD = 11, SEED_FOOT = 12, SEED_HILLS = 13, SEED_FOREST = 14,
                      SEED_TREES = 15, SEED_TINT = 16, SEED_GRAIN = 17, SEED_HEDGE = 18;

static int WrapIndex(int i)
{
    return ((i % MAP_SIZE) + MAP_SIZE) % MAP_SIZE;
}

// Distance from v to the interval lo..hi going either way round the map,
// which wraps: x = 1024 is x = 0 again.
static float GapAroundMap(float v, float lo, float hi)
{
    if (v >= lo && v <= hi) {
        return 0;
    }
    float past = std::fmod(v - hi + MAP_SIZE, (float)MAP_SIZE);
    float before = std::fmod(lo - v + MAP_SIZE, (float)MAP_SIZE);
    // A soft minimum: where the two ways round are equally long the hills
    // round over instead of meeting in a straight crease.
    float softMin = -GAP_SOFTNESS * std::log(std::exp(-past / GAP_SOFTNESS) + std::exp(-before / GAP_SOFTNESS));
    return std::fmax(0.0f, softMin);
}

static float DistanceOutsideField(float x, float z)
{
    float dx = GapAroundMap(x, FIELD_X0, FIELD_X1);
    float dz = GapAroundMap(z, FIELD_Z0, FIELD_Z1);
    return std::sqrt(dx * dx + dz * dz);
}

// 0 on the field, rising smoothly to 1 where the hills reach full height.
static float HillAmount(float x, float z)
{
    float foot = HILL_FOOT_JITTER * (0.5f + 0.5f * TiledFractal(x / 128, z / 128, 8, 2, SEED_FOOT));
    float out = std::fmax(0.0f, DistanceOutsideField(x, z) - foot);
    return std::pow(SmoothStep(0, HILL_RISE, out), 1.2f);
}

static float DistanceOutsideRectangle(float x, float z, float x0, float x1, float z0, float z1)
{
    float dx = std::fmax(0.0f, std::fmax(x0 - x, x - x1));
    float dz = std::fmax(0.0f, std::fmax(z0 - z, z - z1));
    return std::sqrt(dx * dx + dz * dz);
}

std::vector<float> MakeGroundHeights()
{
    std::vector<float> heights(MAP_SIZE * MAP_SIZE);
    for (int z = 0; z < MAP_SIZE; ++z) {
        for (int x = 0; x < MAP_SIZE; ++x) {
            float field = FIELD_BASE_HEIGHT + FIELD_UNDULATION * TiledFractal(x / 128.0f, z / 128.0f, 8, 3, SEED_FIELD);
            field = std::fmin(FIELD_HIGHEST, std::fmax(FIELD_LOWEST, field));
            float runwayGap = DistanceOutsideRectangle(x, z, RUNWAY_X0 - RUNWAY_SHOULDER, RUNWAY_X1 + RUNWAY_SHOULDER,
                                                       RUNWAY_Z0 - RUNWAY_SHOULDER, RUNWAY_Z1 + RUNWAY_SHOULDER);
            field = field + (RUNWAY_HEIGHT - field) * (1 - SmoothStep(0, 15, runwayGap));

            // Broad swells with smaller knolls on them, tiling with the map.
            float shape = 0.55f + 0.45f * TiledFractal(x / 256.0f, z / 256.0f, 4, 5, SEED_HILLS);
            float hills = HILL_HEIGHT * HillAmount(x, z) * shape;
            float bank = BANK_HEIGHT * SmoothStep(0, BANK_RISE, DistanceOutsideField(x, z));
            heights[z * MAP_SIZE + x] = std::fmin(GROUND_CEILING, field + bank + hills);
        }
    }
    return heights;
}

std::vector<uint8_t> QuantiseHeights(const std::vector<float>& heights)
{
    std::vector<uint8_t> bytes(heights.size());
    for (size_t i = 0; i < heights.size(); ++i) {
        bytes[i] = (uint8_t)std::lround(std::fmin(255.0f, std::fmax(0.0f, heights[i])));
    }
    return bytes;
}

// ---- The picture.

static const Colour GRASS_MOWN = {0.34f, 0.56f, 0.21f};
static const Colour GRASS_ROUGH = {0.42f, 0.55f, 0.22f};
static const Colour GRASS_DRY = {0.56f, 0.58f, 0.30f};
static const Colour MEADOW_HIGH = {0.27f, 0.43f, 0.18f};
static const Colour FOREST_FLOOR = {0.15f, 0.27f, 0.11f};
static const Colour TREE_CROWN = {0.13f, 0.30f, 0.10f};
static const Colour HEDGE = {0.11f, 0.25f, 0.08f};
static const Colour ROCK = {0.52f, 0.49f, 0.44f};
static const Colour TARMAC = {0.31f, 0.32f, 0.33f};
static const Colour PAINT = {0.93f, 0.93f, 0.90f};
static const Colour GRAVEL = {0.63f, 0.59f, 0.51f};

static float HeightAt(const std::vector<float>& heights, int x, int z)
{
    return heights[WrapIndex(z) * MAP_SIZE + WrapIndex(x)];
}

// Brightness of the ground under the sun, 1 on level ground, from the slope
// of the height map; the program draws without lighting, so the hills'
// relief is painted in.
static float SunShade(const std::vector<float>& heights, int x, int z, float* steepness)
{
    float gx = (HeightAt(heights, x + 1, z) - HeightAt(heights, x - 1, z)) / 2;
    float gz = (HeightAt(heights, x, z + 1) - HeightAt(heights, x, z - 1)) / 2;
    float length = std::sqrt(gx * gx + 1 + gz * gz);
    float lit = (-gx * SUN.x + SUN.y - gz * SUN.z) / length;
    *steepness = std::sqrt(gx * gx + gz * gz);
    return std::fmin(1.25f, std::fmax(0.45f, 1 + 1.3f * (lit - SUN.y)));
}

static float Grain(int x, int z, uint32_t seed)
{
    return HashToUnit(x, z, 0, seed) - 0.5f;
}

static bool InRectangle(float x, float z, float x0, float x1, float z0, float z1)
{
    return x >= x0 && x < x1 && z >= z0 && z < z1;
}

// Runway paint: edge lines, a dashed centre line and a striped threshold at each end.
static bool IsRunwayPaint(float x, float z)
{
    bool edgeLine = (z >= RUNWAY_Z0 + 1 && z < RUNWAY_Z0 + 2) || (z >= RUNWAY_Z1 - 2 && z < RUNWAY_Z1 - 1);
    float along = x - (RUNWAY_X0 + 22);
    bool centreDash = std::fabs(z - RUNWAY_CENTRE_Z) < 0.6f && along >= 0 && x < RUNWAY_X1 - 22 &&
                      std::fmod(along, 20.0f) < 12;
    float fromEnd = std::fmin(x - RUNWAY_X0, RUNWAY_X1 - x);
    float across = std::fabs(z - RUNWAY_CENTRE_Z);
    bool threshold = fromEnd >= 3 && fromEnd < 13 && across > 2 && across < RUNWAY_Z1 - RUNWAY_CENTRE_Z - 4 &&
                     std::fmod(across - 2, 3.5f) < 2;
    return edgeLine || centreDash || threshold;
}

// The hedge: a band just outside the mown edge whose inner and outer lines
// wander a little, with a gate in the north side.
static float HedgeCover(float x, float z)
{
    float inMown = DistanceOutsideRectangle(x, z, MOWN_X0, MOWN_X1, MOWN_Z0, MOWN_Z1);
    if (inMown <= 0) {
        return 0;
    }
    bool atGate = z < MOWN_Z0 && x > GATE_X0 && x < GATE_X1;
    if (atGate) {
        return 0;
    }
    float wobble = 1.2f * TiledNoise(x / 8, z / 8, MAP_SIZE / 8, SEED_HEDGE);
    float outer = HEDGE_WIDTH + wobble;
    return SmoothStep(0.3f, 1.0f, inMown) * (1 - SmoothStep(outer - 0.7f, outer, inMown));
}

// 0 to 1: how much of the ground is woodland; woods grow only on the hills.
static float ForestAmount(float x, float z, float hills)
{
    return SmoothStep(-0.05f, 0.3f, TiledFractal(x / 128, z / 128, 8, 3, SEED_FOREST)) * SmoothStep(0.08f, 0.4f, hills);
}

// A tree of the tree grid: where it stands within its cell, in ft from the
// cell's low corner, and how big it is; radius 0 when the cell has none.
struct Tree {
    float x, z, radius;
};

// One entry per cell of the map, row by row (z).
static std::vector<Tree> PlantTrees()
{
    std::vector<Tree> trees(TREE_CELLS * TREE_CELLS);
    for (int cellZ = 0; cellZ < TREE_CELLS; ++cellZ) {
        for (int cellX = 0; cellX < TREE_CELLS; ++cellX) {
            float ox = (0.2f + 0.6f * HashToUnit(cellX, cellZ, 1, SEED_TREES)) * TREE_CELL;
            float oz = (0.2f + 0.6f * HashToUnit(cellX, cellZ, 2, SEED_TREES)) * TREE_CELL;
            float x = cellX * TREE_CELL + ox, z = cellZ * TREE_CELL + oz;
            float hills = HillAmount(x, z);
            float density = ForestAmount(x, z, hills) * 0.9f;
            bool inField = InRectangle(x, z, FIELD_X0 - 25, FIELD_X1 + 25, FIELD_Z0 - 25, FIELD_Z1 + 25);
            if (inField) {
                // Only a few lone trees along the hedge, none where anyone flies.
                float hedgeGap = DistanceOutsideRectangle(x, z, MOWN_X0, MOWN_X1, MOWN_Z0, MOWN_Z1);
                density = (hedgeGap > 8 && hedgeGap < 20) ? 0.25f : 0;
            } else if (hills < 0.08f) {
                density = 0.06f; // the odd tree in the rough grass
            }
            bool planted = HashToUnit(cellX, cellZ, 3, SEED_TREES) < density;
            float radius = planted ? 3.5f + 3.5f * HashToUnit(cellX, cellZ, 4, SEED_TREES) : 0;
            trees[cellZ * TREE_CELLS + cellX] = {ox, oz, radius};
        }
    }
    return trees;
}

// How a pixel is covered by tree crowns (crown > 0) or lies in a tree's
// shadow (shadow > 0); the light side of a crown is brighter. The grid wraps
// with the map, so the trees tile too.
static void TreeCover(const std::vector<Tree>& trees, float x, float z, float* crown, float* crownLight, float* shadow)
{
    *crown = 0;
    *crownLight = 0;
    *shadow = 0;
    // Shadows fall away from the sun; the sun is 40 degrees up, so a tree
    // about 20 ft tall throws its shadow about a crown's width.
    float shadowDx = -SUN.x / SUN.y * 5, shadowDz = -SUN.z / SUN.y * 5;
    int cellX = (int)std::floor(x / TREE_CELL), cellZ = (int)std::floor(z / TREE_CELL);
    for (int dz = -1; dz <= 1; ++dz) {
        for (int dx = -1; dx <= 1; ++dx) {
            int wrappedX = ((cellX + dx) % TREE_CELLS + TREE_CELLS) % TREE_CELLS;
            int wrappedZ = ((cellZ + dz) % TREE_CELLS + TREE_CELLS) % TREE_CELLS;
            const Tree& tree = trees[wrappedZ * TREE_CELLS + wrappedX];
            if (tree.radius <= 0) {
                continue;
            }
            float ox = x - ((cellX + dx) * TREE_CELL + tree.x), oz = z - ((cellZ + dz) * TREE_CELL + tree.z);
            float r = std::sqrt(ox * ox + oz * oz) / tree.radius;
            float cover = 1 - SmoothStep(0.85f, 1.05f, r);
            if (cover > *crown) {
                *crown = cover;
                // Towards the sun the crown is lit, away from it in shade.
                *crownLight = Clamp01(0.5f - 0.5f * (ox * SUN.x + oz * SUN.z) / (tree.radius * 0.8f));
            }
            float sx = ox - shadowDx, sz = oz - shadowDz;
            float rs = std::sqrt(sx * sx + sz * sz) / tree.radius;
            *shadow = std::fmax(*shadow, 1 - SmoothStep(0.8f, 1.1f, rs));
        }
    }
}

static Colour HillColour(const std::vector<float>& heights, float x, float z, int ix, int iz, float hills)
{
    float h = HeightAt(heights, ix, iz);
    float tint = TiledFractal(x / 64, z / 64, 16, 4, SEED_TINT);
    Colour meadow = Mix(GRASS_ROUGH, MEADOW_HIGH, SmoothStep(20, 150, h));
    meadow = Mix(meadow, GRASS_DRY, SmoothStep(0.15f, 0.6f, tint) * 0.55f);
    return Mix(meadow, FOREST_FLOOR, ForestAmount(x, z, hills) * 0.85f);
}

Picture MakeTerrainPicture(const std::vector<float>& heights)
{
    Picture picture(MAP_SIZE, MAP_SIZE);
    const std::vector<Tree> trees = PlantTrees();
    for (int row = 0; row < MAP_SIZE; ++row) {
        // The picture's top edge lies along z = 0 and its bottom row is stored first.
        int iz = MAP_SIZE - 1 - row;
        float z = iz + 0.5f;
        for (int column = 0; column < MAP_SIZE; ++column) {
            int ix = column;
            float x = ix + 0.5f;
            float hills = HillAmount(x, z);
            float steepness = 0;
            float shade = SunShade(heights, ix, iz, &steepness);

            Colour colour = HillColour(heights, x, z, ix, iz, hills);
            if (InRectangle(x, z, MOWN_X0, MOWN_X1, MOWN_Z0, MOWN_Z1)) {
                bool lightStripe = std::fmod(z - MOWN_Z0, 2 * STRIPE_WIDTH) < STRIPE_WIDTH;
                colour = Scale(GRASS_MOWN, lightStripe ? 1.07f : 0.93f);
                float patch = TiledFractal(x / 64, z / 64, 16, 3, SEED_TINT + 1);
                colour = Mix(colour, GRASS_DRY, SmoothStep(0.2f, 0.7f, patch) * 0.35f);
            }
            float hedge = HedgeCover(x, z);
            colour = Mix(colour, Scale(HEDGE, 0.85f + 0.5f * Grain(ix, iz, SEED_HEDGE)), hedge);

            for (const auto& pylon : PYLON_CENTRES) {
                float dx = x - pylon[0], dz = z - pylon[1];
                float ring = 1 - SmoothStep(PYLON_RING_RADIUS - 1, PYLON_RING_RADIUS, std::sqrt(dx * dx + dz * dz));
                colour = Mix(colour, Scale(GRASS_MOWN, 1.2f), ring);
            }

            float shoulderGap = DistanceOutsideRectangle(x, z, RUNWAY_X0, RUNWAY_X1, RUNWAY_Z0, RUNWAY_Z1);
            if (shoulderGap > 0 && shoulderGap < RUNWAY_SHOULDER) {
                bool lightStripe = std::fmod(x - RUNWAY_X0 + 100, 8.0f) < 4;
                colour = Scale(GRASS_MOWN, lightStripe ? 1.18f : 1.08f);
            }
            if (InRectangle(x, z, STANDING_X0, STANDING_X1, STANDING_Z0, STANDING_Z1)) {
                colour = Scale(GRAVEL, 0.9f + 0.35f * Grain(ix, iz, SEED_GRAIN + 3));
            }
            if (InRectangle(x, z, RUNWAY_X0, RUNWAY_X1, RUNWAY_Z0, RUNWAY_Z1)) {
                float wear = TiledFractal(x / 16, z / 16, 64, 3, SEED_GRAIN + 1);
                colour = Scale(TARMAC, 1 + 0.08f * wear + 0.12f * Grain(ix, iz, SEED_GRAIN + 2));
                if (IsRunwayPaint(x, z)) {
                    colour = Mix(PAINT, colour, SmoothStep(0.2f, 0.9f, wear) * 0.4f);
                }
            }

            float rock = std::fmax(SmoothStep(0.75f, 1.3f, steepness),
                                   SmoothStep(150, 230, HeightAt(heights, ix, iz)) * 0.7f);
            rock *= SmoothStep(-0.2f, 0.3f, TiledFractal(x / 32, z / 32, 32, 3, SEED_GRAIN + 4));
            // The bank behind the hedge is steep but grassed.
            rock *= SmoothStep(BANK_RISE, BANK_RISE + 4, DistanceOutsideField(x, z));
            colour = Mix(colour, Scale(ROCK, 1 + 0.3f * Grain(ix, iz, SEED_GRAIN + 5)), rock);

            float crown = 0, crownLight = 0, shadow = 0;
            TreeCover(trees, x, z, &crown, &crownLight, &shadow);
            colour = Scale(colour, 1 - 0.45f * shadow * (1 - crown));
            Colour tree = Scale(TREE_CROWN, 0.65f + 0.7f * crownLight + 0.35f * Grain(ix, iz, SEED_TREES));
            colour = Mix(colour, tree, crown);

            // Fine grain so that close up the grass does not look painted.
            colour = Scale(colour, shade * (1 + 0.10f * Grain(ix, iz, SEED_GRAIN)));
            picture.At(column, row) = colour;
        }
    }
    return picture;
}
