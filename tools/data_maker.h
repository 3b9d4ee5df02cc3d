// The pieces of the data generator: each makes one kind of file the program reads.
#pragma once

#include <cstdint>
#include <vector>

#include "flight/aircraft.h"
#include "tools/picture.h"

const int MAP_SIZE = 1024; // samples along x and along z, one per foot

// Unit vector towards the sun, in the world frame (x and z horizontal, y up),
// one for each site, so that its hills' light, its trees' shadows and its
// sky's glow agree.
struct SunDirection {
    float x, y, z;
};

// A rectangle of the ground in world feet; one with x1 <= x0 is none.
struct GroundRectangle {
    float x0, x1, z0, z1;
};

// How the sky of a site looks: its colours, where its sun is and how much
// of it the clouds cover (density from cloudThin, where they start, to
// cloudThick, where they are whole).
struct SkyLook {
    SunDirection sun;
    Colour zenith, highSky, horizonHaze, sunLight, cloudLit, cloudShade;
    Colour farHills, treeLine, distantGround, deepGround;
    float cloudThin, cloudThick;
};

// What the ground of a site is painted with.
struct GroundColours {
    Colour grassMown, grassRough, grassDry, meadowHigh, forestFloor, treeCrown, hedge, rock, tarmac, paint, gravel,
        water;
};

// A flying site as the generator makes it, from a few named choices; its
// layout moves the delivered field's launch points, eye points and race
// course to where this site's ground has room for them.
struct SiteRecipe {
    const char* name;   // its folder's name, and what --site takes
    const char* about;  // one line for the list of sites
    GroundRectangle mown;     // the mown field inside its hedge
    GroundRectangle lane;     // more mown ground without a hedge, or none
    float gateX0, gateX1;     // gap in the north hedge
    GroundRectangle runway;   // laid flat at 2 ft, or none
    GroundRectangle standing; // the pilots' gravel at the delivered field's places, or none
    float bankHeight, bankRise;     // ft: the bank round the field rises this high over this run
    float hillHeight;               // ft, the hills round the field at most
    float ridgeHeight, ridgeCrest;  // ft high, ft beyond the field's south edge; height 0: no ridge
    float lakeX, lakeZ, lakeRadius; // radius 0: no lake
    bool woodsAllRound;             // forest right up to the field instead of on the hills only
    float rockFrom, rockTo;         // ft per ft: bare rock begins to show, and is all there is
    uint32_t seedShift;             // added to every seed, so each site has its own lie of the land
    GroundColours ground;
    SkyLook sky;
    SiteLayout layout;              // ft from the delivered field's places; the program reads it in Site.txt
};

extern const SiteRecipe SITE_RECIPES[];
extern const int SITE_RECIPE_COUNT;

// Ground heights in feet, row by row (z), MAP_SIZE * MAP_SIZE; element z * MAP_SIZE + x.
std::vector<float> MakeGroundHeights(const SiteRecipe& site);
// The bytes of "Terrain.raw": the heights rounded to whole feet.
std::vector<uint8_t> QuantiseHeights(const std::vector<float>& heights);
// "Terrain.bmp", one pixel per foot, lying on the ground with its top edge
// along z = 0: stored row r covers z = 1023 - r, column c covers x = c.
Picture MakeTerrainPicture(const SiteRecipe& site, const std::vector<float>& heights);

// One face of the sky box, painted from the direction each pixel is seen in.
Picture MakeSkyPicture(const SkyLook& sky, int faceIndex, int size);

// The three surfaces of the aircraft.
Picture MakeAircraftFrontPicture(int size);
Picture MakeAircraftBackPicture(int size);
Picture MakeAircraftBottomPicture(int size);
