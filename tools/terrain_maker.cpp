// A site's landscape: a low flying field with hedges, mostly a runway, and
// round it hills, a ridge or woods and a lake, as heights and as the ground
// picture. The recipe says which; everything here is the same for every site.
#include <cmath>

#include "tools/data_maker.h"
#include "tools/noise.h"

// The mown part of the field is fenced by a hedge with a gate in its north side.
static const float HEDGE_WIDTH = 5;                // ft, outside the mown edge
static const float STRIPE_WIDTH = 12;              // ft, mower passes along x

// The flying field, in world feet: the mown rectangle, its hedge and a strip
// behind the hedge, and the mown lane where there is one. Everything the
// pilot flies from, looks from and races round lies inside it, and it stays
// low (6 ft at most) so that a landing on it counts and eyes at 12 ft see over it.
static const float FIELD_MARGIN = 6.5f;  // ft beyond the mown edge: the hedge and its wobble
static const float FIELD_BASE_HEIGHT = 2.6f;  // ft
static const float FIELD_UNDULATION = 1.6f;   // ft either way
static const float FIELD_LOWEST = 1, FIELD_HIGHEST = 4.5f;

// Beyond the field a bank rises past 13 ft within a few feet (the recipe's
// bank): the judgement counts a touchdown at 12 ft or less as in the field,
// so no ground outside may be that low.

// The hills: their foot wanders up to HILL_FOOT_JITTER ft out from the bank,
// they reach full height HILL_RISE ft further out and the recipe's height at most.
static const float HILL_FOOT_JITTER = 50;
static const float HILL_RISE = 280;
static const float GROUND_CEILING = 250;  // ft, no sample above it
static const float GAP_SOFTNESS = 60;     // ft over which the two ways round the map blend

// The runway lies along x beside the free-flight launch point (300, 36, 241).
static const float RUNWAY_HEIGHT = 2;     // ft, laid flat
static const float RUNWAY_SHOULDER = 10;  // ft of close-mown grass round it

// A lake lies flat 2 ft above the top of the bank, so that a touchdown on it
// is never a landing, inside a shore that rises to the ground round it.
static const float LAKE_ABOVE_BANK = 2;
static const float LAKE_SHORE = 30;  // ft

// Mown rings round the foot of the race pylons (their columns' centres at
// the delivered field; the site's layout moves them).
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

static bool IsNone(const GroundRectangle& r)
{
    return r.x1 <= r.x0;
}

static float DistanceOutsideGrounds(float x, float z, const GroundRectangle& r)
{
    float dx = GapAroundMap(x, r.x0 - FIELD_MARGIN, r.x1 + FIELD_MARGIN);
    float dz = GapAroundMap(z, r.z0 - FIELD_MARGIN, r.z1 + FIELD_MARGIN);
    return std::sqrt(dx * dx + dz * dz);
}

static float DistanceOutsideField(const SiteRecipe& site, float x, float z)
{
    float distance = DistanceOutsideGrounds(x, z, site.mown);
    if (!IsNone(site.lane)) {
        distance = std::fmin(distance, DistanceOutsideGrounds(x, z, site.lane));
    }
    return distance;
}

// 0 on the field, rising smoothly to 1 where the hills reach full height.
static float HillAmount(const SiteRecipe& site, float x, float z)
{
    float foot = HILL_FOOT_JITTER * (0.5f + 0.5f * TiledFractal(x / 128, z / 128, 8, 2, SEED_FOOT + site.seedShift));
    float out = std::fmax(0.0f, DistanceOutsideField(site, x, z) - foot);
    return std::pow(SmoothStep(0, HILL_RISE, out), 1.2f);
}

// The ridge south of the field: its face rises from the hedge to the crest,
// and its back falls away over the rest of the way round the map to the
// field's north side, with spurs and saddles along it.
static float RidgeHeight(const SiteRecipe& site, float x, float z)
{
    float fieldSouth = site.mown.z1 + FIELD_MARGIN, fieldNorth = site.mown.z0 - FIELD_MARGIN;
    float beyond = std::fmod(z - fieldSouth + MAP_SIZE, (float)MAP_SIZE);
    float backLength = MAP_SIZE - (fieldSouth - fieldNorth) - site.ridgeCrest;
    float profile = beyond < site.ridgeCrest ? SmoothStep(0, site.ridgeCrest, beyond)
                                             : 1 - SmoothStep(0, backLength, beyond - site.ridgeCrest);
    float spurs = 0.85f + 0.15f * TiledFractal(x / 256, z / 256, 4, 4, SEED_HILLS + site.seedShift + 1);
    return site.ridgeHeight * std::pow(profile, 1.4f) * spurs;
}

static float DistanceToLake(const SiteRecipe& site, float x, float z)
{
    float dx = x - site.lakeX, dz = z - site.lakeZ;
    return std::sqrt(dx * dx + dz * dz) - site.lakeRadius;
}

static float DistanceOutsideRectangle(float x, float z, float x0, float x1, float z0, float z1)
{
    float dx = std::fmax(0.0f, std::fmax(x0 - x, x - x1));
    float dz = std::fmax(0.0f, std::fmax(z0 - z, z - z1));
    return std::sqrt(dx * dx + dz * dz);
}

std::vector<float> MakeGroundHeights(const SiteRecipe& site)
{
    const GroundRectangle& runway = site.runway;
    std::vector<float> heights(MAP_SIZE * MAP_SIZE);
    for (int z = 0; z < MAP_SIZE; ++z) {
        for (int x = 0; x < MAP_SIZE; ++x) {
            float field = FIELD_BASE_HEIGHT +
                          FIELD_UNDULATION * TiledFractal(x / 128.0f, z / 128.0f, 8, 3, SEED_FIELD + site.seedShift);
            field = std::fmin(FIELD_HIGHEST, std::fmax(FIELD_LOWEST, field));
            if (!IsNone(runway)) {
                float runwayGap = DistanceOutsideRectangle(x, z, runway.x0 - RUNWAY_SHOULDER, runway.x1 + RUNWAY_SHOULDER,
                                                           runway.z0 - RUNWAY_SHOULDER, runway.z1 + RUNWAY_SHOULDER);
                field = field + (RUNWAY_HEIGHT - field) * (1 - SmoothStep(0, 15, runwayGap));
            }

            // Broad swells with smaller knolls on them, tiling with the map.
            float shape = 0.55f + 0.45f * TiledFractal(x / 256.0f, z / 256.0f, 4, 5, SEED_HILLS + site.seedShift);
            float hills = site.hillHeight * HillAmount(site, x, z) * shape;
            if (site.ridgeHeight > 0) {
                hills = std::fmax(hills, RidgeHeight(site, x, z));
            }
            float bank = site.bankHeight * SmoothStep(0, site.bankRise, DistanceOutsideField(site, x, z));
            float height = field + bank + hills;
            if (site.lakeRadius > 0 && DistanceToLake(site, x, z) < LAKE_SHORE) {
                float lakeLevel = FIELD_HIGHEST + site.bankHeight + LAKE_ABOVE_BANK;
                float shore = SmoothStep(0, LAKE_SHORE, DistanceToLake(site, x, z));
                height = lakeLevel + (std::fmax(lakeLevel, height) - lakeLevel) * shore;
            }
            heights[z * MAP_SIZE + x] = std::fmin(GROUND_CEILING, height);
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

static float HeightAt(const std::vector<float>& heights, int x, int z)
{
    return heights[WrapIndex(z) * MAP_SIZE + WrapIndex(x)];
}

// Brightness of the ground under the sun, 1 on level ground, from the slope
// of the height map; the program draws without lighting, so the hills'
// relief is painted in.
static float SunShade(const SunDirection& sun, const std::vector<float>& heights, int x, int z, float* steepness)
{
    float gx = (HeightAt(heights, x + 1, z) - HeightAt(heights, x - 1, z)) / 2;
    float gz = (HeightAt(heights, x, z + 1) - HeightAt(heights, x, z - 1)) / 2;
    float length = std::sqrt(gx * gx + 1 + gz * gz);
    float lit = (-gx * sun.x + sun.y - gz * sun.z) / length;
    *steepness = std::sqrt(gx * gx + gz * gz);
    return std::fmin(1.25f, std::fmax(0.45f, 1 + 1.3f * (lit - sun.y)));
}

static float Grain(int x, int z, uint32_t seed)
{
    return HashToUnit(x, z, 0, seed) - 0.5f;
}

static bool InRectangle(float x, float z, float x0, float x1, float z0, float z1)
{
    return x >= x0 && x < x1 && z >= z0 && z < z1;
}

static bool InRectangle(float x, float z, const GroundRectangle& r)
{
    return InRectangle(x, z, r.x0, r.x1, r.z0, r.z1);
}

// Runway paint: edge lines, a dashed centre line and a striped threshold at each end.
static bool IsRunwayPaint(const GroundRectangle& runway, float x, float z)
{
    float centreZ = (runway.z0 + runway.z1) / 2;
    bool edgeLine = (z >= runway.z0 + 1 && z < runway.z0 + 2) || (z >= runway.z1 - 2 && z < runway.z1 - 1);
    float along = x - (runway.x0 + 22);
    bool centreDash = std::fabs(z - centreZ) < 0.6f && along >= 0 && x < runway.x1 - 22 &&
                      std::fmod(along, 20.0f) < 12;
    float fromEnd = std::fmin(x - runway.x0, runway.x1 - x);
    float across = std::fabs(z - centreZ);
    bool threshold = fromEnd >= 3 && fromEnd < 13 && across > 2 && across < runway.z1 - centreZ - 4 &&
                     std::fmod(across - 2, 3.5f) < 2;
    return edgeLine || centreDash || threshold;
}

// The hedge: a band just outside the mown edge whose inner and outer lines
// wander a little, with a gate in the north side.
static float HedgeCover(const SiteRecipe& site, float x, float z)
{
    const GroundRectangle& mown = site.mown;
    float inMown = DistanceOutsideRectangle(x, z, mown.x0, mown.x1, mown.z0, mown.z1);
    if (inMown <= 0) {
        return 0;
    }
    bool atGate = z < mown.z0 && x > site.gateX0 && x < site.gateX1;
    bool intoLane = !IsNone(site.lane) && DistanceOutsideRectangle(x, z, site.lane.x0, site.lane.x1, site.lane.z0,
                                                                   site.lane.z1) <= 0;
    if (atGate || intoLane) {
        return 0;
    }
    float wobble = 1.2f * TiledNoise(x / 8, z / 8, MAP_SIZE / 8, SEED_HEDGE + site.seedShift);
    float outer = HEDGE_WIDTH + wobble;
    return SmoothStep(0.3f, 1.0f, inMown) * (1 - SmoothStep(outer - 0.7f, outer, inMown));
}

// 0 to 1: how much of the ground is woodland; woods grow only on the hills,
// or at a woodland site everywhere beyond the bank and the lake's shore.
static float ForestAmount(const SiteRecipe& site, float x, float z, float hills)
{
    float patches = TiledFractal(x / 128, z / 128, 8, 3, SEED_FOREST + site.seedShift);
    if (site.woodsAllRound) {
        float open = std::fmin(DistanceOutsideField(site, x, z) - site.bankRise,
                               site.lakeRadius > 0 ? DistanceToLake(site, x, z) - 4 : MAP_SIZE);
        return SmoothStep(-0.6f, -0.2f, patches) * SmoothStep(0, 3, open);
    }
    return SmoothStep(-0.05f, 0.3f, patches) * SmoothStep(0.08f, 0.4f, hills);
}

// A tree of the tree grid: where it stands within its cell, in ft from the
// cell's low corner, and how big it is; radius 0 when the cell has none.
struct Tree {
    float x, z, radius;
};

// One entry per cell of the map, row by row (z).
static std::vector<Tree> PlantTrees(const SiteRecipe& site)
{
    const GroundRectangle& mown = site.mown;
    const uint32_t seed = SEED_TREES + site.seedShift;
    std::vector<Tree> trees(TREE_CELLS * TREE_CELLS);
    for (int cellZ = 0; cellZ < TREE_CELLS; ++cellZ) {
        for (int cellX = 0; cellX < TREE_CELLS; ++cellX) {
            float ox = (0.2f + 0.6f * HashToUnit(cellX, cellZ, 1, seed)) * TREE_CELL;
            float oz = (0.2f + 0.6f * HashToUnit(cellX, cellZ, 2, seed)) * TREE_CELL;
            float x = cellX * TREE_CELL + ox, z = cellZ * TREE_CELL + oz;
            float hills = HillAmount(site, x, z);
            float density = ForestAmount(site, x, z, hills) * 0.9f;
            bool inField = InRectangle(x, z, mown.x0 - FIELD_MARGIN - 25, mown.x1 + FIELD_MARGIN + 25,
                                       mown.z0 - FIELD_MARGIN - 25, mown.z1 + FIELD_MARGIN + 25);
            if (site.woodsAllRound) {
                // The wood stands right at the bank; its crowns keep off the field and the water.
                density = ForestAmount(site, x, z, hills) * 0.95f;
            } else if (inField) {
                // Only a few lone trees along the hedge, none where anyone flies.
                float hedgeGap = DistanceOutsideRectangle(x, z, mown.x0, mown.x1, mown.z0, mown.z1);
                density = (hedgeGap > 8 && hedgeGap < 20) ? 0.25f : 0;
            } else if (hills < 0.08f) {
                density = 0.06f; // the odd tree in the rough grass
            }
            bool planted = HashToUnit(cellX, cellZ, 3, seed) < density;
            float radius = planted ? 3.5f + 3.5f * HashToUnit(cellX, cellZ, 4, seed) : 0;
            trees[cellZ * TREE_CELLS + cellX] = {ox, oz, radius};
        }
    }
    return trees;
}

// How a pixel is covered by tree crowns (crown > 0) or lies in a tree's
// shadow (shadow > 0); the light side of a crown is brighter. The grid wraps
// with the map, so the trees tile too.
static void TreeCover(const SunDirection& sun, const std::vector<Tree>& trees, float x, float z, float* crown,
                      float* crownLight, float* shadow)
{
    *crown = 0;
    *crownLight = 0;
    *shadow = 0;
    // Shadows fall away from the sun; a tree about 20 ft tall throws its
    // shadow about a crown's width when the sun is 40 degrees up, and longer
    // when it is lower.
    float shadowDx = -sun.x / sun.y * 5, shadowDz = -sun.z / sun.y * 5;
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
                *crownLight = Clamp01(0.5f - 0.5f * (ox * sun.x + oz * sun.z) / (tree.radius * 0.8f));
            }
            float sx = ox - shadowDx, sz = oz - shadowDz;
            float rs = std::sqrt(sx * sx + sz * sz) / tree.radius;
            *shadow = std::fmax(*shadow, 1 - SmoothStep(0.8f, 1.1f, rs));
        }
    }
}

static Colour HillColour(const SiteRecipe& site, const std::vector<float>& heights, float x, float z, int ix, int iz,
                         float hills)
{
    const GroundColours& g = site.ground;
    float h = HeightAt(heights, ix, iz);
    float tint = TiledFractal(x / 64, z / 64, 16, 4, SEED_TINT + site.seedShift);
    Colour meadow = Mix(g.grassRough, g.meadowHigh, SmoothStep(20, 150, h));
    meadow = Mix(meadow, g.grassDry, SmoothStep(0.15f, 0.6f, tint) * 0.55f);
    return Mix(meadow, g.forestFloor, ForestAmount(site, x, z, hills) * 0.85f);
}

// Open water darkening towards the middle, with a light ripple and a pale
// beach at its edge; 0 to 1 how much of the pixel is water.
static float WaterCover(const SiteRecipe& site, float x, float z)
{
    if (site.lakeRadius <= 0) {
        return 0;
    }
    return 1 - SmoothStep(-1.5f, 0, DistanceToLake(site, x, z));
}

Picture MakeTerrainPicture(const SiteRecipe& site, const std::vector<float>& heights)
{
    const GroundColours& g = site.ground;
    const SunDirection& sun = site.sky.sun;
    const uint32_t shift = site.seedShift;
    Picture picture(MAP_SIZE, MAP_SIZE);
    const std::vector<Tree> trees = PlantTrees(site);
    for (int row = 0; row < MAP_SIZE; ++row) {
        // The picture's top edge lies along z = 0 and its bottom row is stored first.
        int iz = MAP_SIZE - 1 - row;
        float z = iz + 0.5f;
        for (int column = 0; column < MAP_SIZE; ++column) {
            int ix = column;
            float x = ix + 0.5f;
            float hills = HillAmount(site, x, z);
            float steepness = 0;
            float shade = SunShade(sun, heights, ix, iz, &steepness);

            Colour colour = HillColour(site, heights, x, z, ix, iz, hills);
            if (InRectangle(x, z, site.mown) || (!IsNone(site.lane) && InRectangle(x, z, site.lane))) {
                bool lightStripe = std::fmod(z - site.mown.z0, 2 * STRIPE_WIDTH) < STRIPE_WIDTH;
                colour = Scale(g.grassMown, lightStripe ? 1.07f : 0.93f);
                float patch = TiledFractal(x / 64, z / 64, 16, 3, SEED_TINT + 1 + shift);
                colour = Mix(colour, g.grassDry, SmoothStep(0.2f, 0.7f, patch) * 0.35f);
            }
            float hedge = HedgeCover(site, x, z);
            colour = Mix(colour, Scale(g.hedge, 0.85f + 0.5f * Grain(ix, iz, SEED_HEDGE + shift)), hedge);

            for (const auto& pylon : PYLON_CENTRES) {
                float dx = x - (pylon[0] + site.layout.raceX), dz = z - (pylon[1] + site.layout.raceZ);
                float ring = 1 - SmoothStep(PYLON_RING_RADIUS - 1, PYLON_RING_RADIUS, std::sqrt(dx * dx + dz * dz));
                colour = Mix(colour, Scale(g.grassMown, 1.2f), ring);
            }

            const GroundRectangle& runway = site.runway;
            if (!IsNone(runway)) {
                float shoulderGap = DistanceOutsideRectangle(x, z, runway.x0, runway.x1, runway.z0, runway.z1);
                if (shoulderGap > 0 && shoulderGap < RUNWAY_SHOULDER) {
                    bool lightStripe = std::fmod(x - runway.x0 + 100, 8.0f) < 4;
                    colour = Scale(g.grassMown, lightStripe ? 1.18f : 1.08f);
                }
            }
            if (!IsNone(site.standing) && InRectangle(x - site.layout.freeFlightX, z - site.layout.freeFlightZ, site.standing)) {
                colour = Scale(g.gravel, 0.9f + 0.35f * Grain(ix, iz, SEED_GRAIN + 3 + shift));
            }
            if (!IsNone(runway) && InRectangle(x, z, runway)) {
                float wear = TiledFractal(x / 16, z / 16, 64, 3, SEED_GRAIN + 1 + shift);
                colour = Scale(g.tarmac, 1 + 0.08f * wear + 0.12f * Grain(ix, iz, SEED_GRAIN + 2 + shift));
                if (IsRunwayPaint(runway, x, z)) {
                    colour = Mix(g.paint, colour, SmoothStep(0.2f, 0.9f, wear) * 0.4f);
                }
            }

            float rock = std::fmax(SmoothStep(site.rockFrom, site.rockTo, steepness),
                                   SmoothStep(150, 230, HeightAt(heights, ix, iz)) * 0.7f);
            rock *= SmoothStep(-0.2f, 0.3f, TiledFractal(x / 32, z / 32, 32, 3, SEED_GRAIN + 4 + shift));
            // The bank behind the hedge is steep but grassed.
            rock *= SmoothStep(site.bankRise, site.bankRise + 4, DistanceOutsideField(site, x, z));
            colour = Mix(colour, Scale(g.rock, 1 + 0.3f * Grain(ix, iz, SEED_GRAIN + 5 + shift)), rock);

            float water = WaterCover(site, x, z);
            if (water > 0) {
                float depth = SmoothStep(0, site.lakeRadius * 0.7f, -DistanceToLake(site, x, z));
                float ripple = TiledFractal(x / 8, z / 8, MAP_SIZE / 8, 2, SEED_GRAIN + 6 + shift);
                Colour lake = Scale(g.water, (1.15f - 0.35f * depth) * (1 + 0.06f * ripple));
                Colour beach = Mix(g.gravel, g.grassDry, SmoothStep(0, 5, DistanceToLake(site, x, z)));
                colour = Mix(Mix(colour, beach, SmoothStep(-3, 6, 6 - DistanceToLake(site, x, z)) * 0.8f), lake, water);
            }

            float crown = 0, crownLight = 0, shadow = 0;
            TreeCover(sun, trees, x, z, &crown, &crownLight, &shadow);
            colour = Scale(colour, 1 - 0.45f * shadow * (1 - crown));
            Colour tree = Scale(g.treeCrown, 0.65f + 0.7f * crownLight + 0.35f * Grain(ix, iz, SEED_TREES + shift));
            colour = Mix(colour, tree, crown);

            // Fine grain so that close up the grass does not look painted.
            colour = Scale(colour, shade * (1 + 0.10f * Grain(ix, iz, SEED_GRAIN + shift)));
            picture.At(column, row) = colour;
        }
    }
    return picture;
}
