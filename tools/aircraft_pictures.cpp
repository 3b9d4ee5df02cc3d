// The aircraft's three surfaces: a bright yellow top with a red leading edge,
// orange elevons and chequered wingtips, and a dark blue underside with white
// and red chevrons, so the pilot can always tell which way up it is.
//
// How the faces use the pictures: on the nose triangles s = 0 is the leading
// edge and s = 1 the apex of the raised top; on the rear top (and the fin) s = 0
// is the centre line, s = 1 the wingtip, t = 0 the trailing edge; underneath
// s = 0 is the leading edge, s = 1 the trailing edge, t = 0 the wingtip and
// t = 1 the centre line. Only these directions are the same on both wing halves.
#include <cmath>

#include "tools/data_maker.h"
#include "tools/noise.h"

static const Colour TOP_YELLOW = {1.00f, 0.80f, 0.08f};
static const Colour ELEVON_ORANGE = {1.00f, 0.48f, 0.05f};
static const Colour LEADING_EDGE_RED = {0.86f, 0.10f, 0.08f};
static const Colour PANEL_LINE = {0.25f, 0.18f, 0.05f};
static const Colour CHEQUER_BLACK = {0.06f, 0.06f, 0.07f};
static const Colour CHEQUER_WHITE = {0.96f, 0.96f, 0.94f};
static const Colour UNDERSIDE_BLUE = {0.07f, 0.13f, 0.42f};
static const Colour CHEVRON_WHITE = {0.95f, 0.95f, 0.95f};
static const Colour CHEVRON_RED = {0.88f, 0.08f, 0.10f};

static const uint32_t SEED_FINISH = 41;

// Brightness ripple of a painted foam surface, a few percent either way.
static float Finish(int column, int row, int size)
{
    return 1 + 0.04f * SpaceFractal(column * 8.0f / size, row * 8.0f / size, 0.5f, 3, SEED_FINISH);
}

static bool Within(float v, float lo, float hi)
{
    return v >= lo && v < hi;
}

// A thin line of `width` (texture units) at v = at.
static bool OnLine(float v, float at, float width)
{
    return std::fabs(v - at) < width / 2;
}

Picture MakeAircraftFrontPicture(int size)
{
    Picture picture(size, size);
    const float line = 2.0f / size;
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            float s = (column + 0.5f) / size;
            // The nose catches the light a little more the nearer the leading edge.
            Colour colour = Scale(TOP_YELLOW, 1.06f - 0.10f * s);
            if (s < 0.11f) {
                colour = LEADING_EDGE_RED;
            } else if (OnLine(s, 0.145f, line * 1.5f)) {
                colour = CHEQUER_BLACK;
            } else if (OnLine(s, 0.62f, line)) {
                colour = PANEL_LINE; // the hatch over the battery
            }
            picture.At(column, row) = Scale(colour, Finish(column, row, size));
        }
    }
    return picture;
}

Picture MakeAircraftBackPicture(int size)
{
    Picture picture(size, size);
    const float line = 2.0f / size;
    const int chequers = 6; // squares along the wingtip band
    for (int row = 0; row < size; ++row) {
        float t = (row + 0.5f) / size;
        for (int column = 0; column < size; ++column) {
            float s = (column + 0.5f) / size;
            Colour colour = Scale(TOP_YELLOW, 0.94f);
            if (t < 0.24f) {
                colour = ELEVON_ORANGE;
            }
            if (OnLine(t, 0.24f, line) || (OnLine(s, 0.5f, line) && t < 0.24f)) {
                colour = PANEL_LINE; // elevon hinge and the gap between the elevons
            }
            if (s > 0.84f) {
                int a = (int)((s - 0.84f) / 0.16f * 2), b = (int)(t * chequers);
                colour = (a + b) % 2 == 0 ? CHEQUER_BLACK : CHEQUER_WHITE;
            }
            if (s < 0.035f) {
                colour = LEADING_EDGE_RED; // centre-line stripe, continuing the nose
            }
            picture.At(column, row) = Scale(colour, Finish(column, row, size));
        }
    }
    return picture;
}

Picture MakeAircraftBottomPicture(int size)
{
    Picture picture(size, size);
    const float line = 2.0f / size;
    for (int row = 0; row < size; ++row) {
        float t = (row + 0.5f) / size;
        for (int column = 0; column < size; ++column) {
            float s = (column + 0.5f) / size;
            // Bands of constant s run parallel to the swept leading edge on each
            // half and meet at the centre line: a chevron pointing at the nose.
            Colour colour = UNDERSIDE_BLUE;
            if (Within(s, 0.26f, 0.38f)) {
                colour = CHEVRON_WHITE;
            } else if (Within(s, 0.46f, 0.58f)) {
                colour = CHEVRON_RED;
            } else if (t < 0.09f) {
                colour = CHEVRON_WHITE; // white wingtips underneath
            } else if (OnLine(s, 0.80f, line)) {
                colour = Scale(UNDERSIDE_BLUE, 0.55f); // elevon hinge
            }
            picture.At(column, row) = Scale(colour, Finish(column, row, size));
        }
    }
    return picture;
}
