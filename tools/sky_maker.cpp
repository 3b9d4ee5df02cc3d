// The sky box pictures. Every pixel's colour follows only from the direction,
// seen from the box's centre, of the point of the box it is drawn at, so the
// six faces meet without seams whatever the sky looks like.
#include <cmath>

#include "tools/data_maker.h"
#include "tools/noise.h"
#include "tools/sky_faces.h"

static const float PI = 3.14159265f;

// Angles in radians above the horizon.
static const float CLOUD_FADE_ELEVATION = 0.14f; // clouds thin out towards the horizon below this
static const float SILHOUETTE_SOFTNESS = 0.004f; // about one pixel of a 512-pixel face

static const uint32_t SEED_CLOUDS = 31, SEED_FAR_HILLS = 32, SEED_TREE_LINE = 33, SEED_GROUND = 34;

// Horizon silhouettes as a function of the compass direction: noise read
// round a circle, so the outline closes on itself after a full turn.
static float FarHillsTop(float dx, float dz)
{
    float n = SpaceFractal(dx * 2.2f, 0.5f, dz * 2.2f, 4, SEED_FAR_HILLS);
    return 0.015f + 0.085f * SmoothStep(-0.3f, 0.7f, n);
}

static float TreeLineTop(float dx, float dz)
{
    float rolling = SpaceFractal(dx * 3, 1.5f, dz * 3, 3, SEED_TREE_LINE);
    // Crowns: many small rounded bumps along the line.
    float crowns = std::fabs(SpaceNoise(dx * 70, 2.5f, dz * 70, SEED_TREE_LINE + 1));
    float gaps = SmoothStep(-0.25f, 0.05f, rolling);
    return (0.006f + 0.012f * SmoothStep(-0.4f, 0.6f, rolling) + 0.006f * (1 - crowns)) * gaps - 0.002f;
}

static Colour ClearSky(const SkyLook& sky, float elevation, float sunCosine)
{
    float up = Clamp01(elevation / (PI / 2));
    Colour colour = Mix(sky.horizonHaze, sky.highSky, SmoothStep(0, 0.35f, std::pow(up, 0.7f)));
    colour = Mix(colour, sky.zenith, SmoothStep(0.3f, 1.0f, up));
    // A wide glow round the sun and a small bright disc.
    float glow = std::pow(std::fmax(0.0f, sunCosine), 12.0f) * 0.35f;
    float disc = SmoothStep(0.9990f, 0.9996f, sunCosine);
    return Mix(colour, sky.sunLight, Clamp01(glow + disc));
}

// Soft fair-weather clouds on a flat layer overhead: the direction is carried
// out to the layer, so the clouds grow smaller and closer together towards
// the horizon as real ones do.
static Colour AddClouds(const SkyLook& sky, const Colour& clear, float dx, float dy, float dz)
{
    if (dy <= 0) {
        return clear;
    }
    float reach = 1 / (dy + 0.12f);
    float px = dx * reach * 1.3f, pz = dz * reach * 1.3f;
    float density = SpaceFractal(px, 0.3f, pz, 5, SEED_CLOUDS);
    float cover = SmoothStep(sky.cloudThin, sky.cloudThick, density);
    cover *= SmoothStep(0.0f, CLOUD_FADE_ELEVATION, dy);
    // Lit from the sun's side: compare the density a little towards the sun.
    float towardsSun = SpaceFractal(px + sky.sun.x * 0.12f, 0.3f, pz + sky.sun.z * 0.12f, 5, SEED_CLOUDS);
    float shade = SmoothStep(-0.05f, 0.25f, towardsSun - density + 0.1f);
    Colour cloud = Mix(sky.cloudLit, sky.cloudShade, shade * SmoothStep(0.1f, 0.5f, density));
    // Far clouds fade into the haze.
    cloud = Mix(sky.horizonHaze, cloud, SmoothStep(0.0f, 0.25f, dy));
    return Mix(clear, cloud, cover * 0.92f);
}

static Colour Ground(const SkyLook& sky, float elevation, float dx, float dy, float dz)
{
    float down = Clamp01(-elevation / (PI / 2));
    Colour ground = Mix(sky.distantGround, sky.deepGround, SmoothStep(0, 0.25f, down));
    float patches = SpaceFractal(dx * 6, dy * 6, dz * 6, 4, SEED_GROUND);
    ground = Scale(ground, 1 + 0.12f * patches);
    // Haze over the far ground just below the horizon.
    return Mix(Mix(sky.horizonHaze, sky.distantGround, 0.5f), ground, SmoothStep(0, 0.05f, down));
}

static Colour SkyColour(const SkyLook& sky, float dx, float dy, float dz)
{
    float elevation = std::asin(std::fmax(-1.0f, std::fmin(1.0f, dy)));
    float sunCosine = dx * sky.sun.x + dy * sky.sun.y + dz * sky.sun.z;
    float horizontal = std::sqrt(dx * dx + dz * dz);
    float hx = horizontal > 1e-6f ? dx / horizontal : 1, hz = horizontal > 1e-6f ? dz / horizontal : 0;

    Colour colour = elevation >= 0 ? AddClouds(sky, ClearSky(sky, elevation, sunCosine), dx, dy, dz)
                                   : Ground(sky, elevation, dx, dy, dz);

    // Blue distant hills first, then the darker tree line in front of them.
    float farTop = FarHillsTop(hx, hz);
    float farCover = 1 - SmoothStep(farTop - SILHOUETTE_SOFTNESS, farTop, elevation);
    float farHaze = SmoothStep(-0.02f, farTop, elevation) * 0.3f;
    farCover *= SmoothStep(-0.07f, -0.035f, elevation); // they rise out of the distant ground
    colour = Mix(colour, Mix(sky.farHills, sky.horizonHaze, farHaze), farCover);

    float treeTop = TreeLineTop(hx, hz);
    float treeCover = 1 - SmoothStep(treeTop - SILHOUETTE_SOFTNESS, treeTop, elevation);
    treeCover *= SmoothStep(-0.07f, -0.035f, elevation); // the trees stand on the distant ground
    float treeShade = 0.8f + 0.4f * SpaceNoise(hx * 120, elevation * 400, hz * 120, SEED_TREE_LINE + 2);
    colour = Mix(colour, Mix(Scale(sky.treeLine, treeShade), sky.horizonHaze, 0.25f), treeCover);
    return colour;
}

Picture MakeSkyPicture(const SkyLook& sky, int faceIndex, int size)
{
    const SkyFace& face = SKY_FACES[faceIndex];
    Picture picture(size, size);
    for (int row = 0; row < size; ++row) {
        // Bottom row first: texture coordinate t rises with the stored row.
        float t = (row + 0.5f) / size;
        for (int column = 0; column < size; ++column) {
            float s = (column + 0.5f) / size;
            BoxPoint d = DirectionTo(FacePointAt(face, s, t));
            picture.At(column, row) = SkyColour(sky, d.x, d.y, d.z);
        }
    }
    return picture;
}
