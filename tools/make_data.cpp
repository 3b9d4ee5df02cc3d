// zephyr_make_data OUTPUT_DIR: writes the height map and the ten pictures the
// simulator reads from its working directory, for the delivered field, and
// for every other site the height map, the seven pictures of its ground and
// sky in OUTPUT_DIR/sites/NAME (the aircraft is the same everywhere). Each
// folder also gets Site.txt, which names the site and says where its field
// lies. Deterministic: the same bytes on every run. Each site is made on a
// thread of its own: the sites share nothing but their recipes' constants,
// and a build on two cores waits for the slowest site, not for all of them.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tools/data_maker.h"
#include "tools/sky_faces.h"

// The ground heights are made once and feed both the height map and the terrain picture, so the
// two describe the same ground; the sky and aircraft pictures need no heights. Each output passes
// from its maker to a file writer, whose success flag goes through Report, which names a failed
// path on stderr. A failed write does not end the run: the remaining files are still attempted.
static const int SKY_PICTURE_SIZE = 512;
static const int AIRCRAFT_PICTURE_SIZE = 256;

static bool WriteRawFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing comes first in the test so that it happens even after a short write; it also flushes
    // buffered bytes, so its own failure counts as a failed write.
    return std::fclose(file) == 0 && written;
}

static bool Report(bool written, const std::string& path)
{
    if (!written) {
        std::fprintf(stderr, "zephyr_make_data: cannot write %s\n", path.c_str());
    }
    return written;
}

static bool MakeFolder(const std::string& path)
{
    return Report(mkdir(path.c_str(), 0755) == 0 || errno == EEXIST, path);
}

static void PrintRectangle(FILE* file, const char* word, const GroundRectangle& r)
{
    if (r.x1 > r.x0) {
        std::fprintf(file, "%s %g %g %g %g\n", word, r.x0, r.x1, r.z0, r.z1);
    }
}

// One "word values" line each: the name and the line --sites shows, then the
// mown ground (x from, x to, z from, z to, in ft), the runway and the lake,
// and last the moves of the free-flight places (x, y, z) and the race's
// (x, z) from where the delivered field has them, in whole feet.
static bool WriteSiteFile(const std::string& path, const SiteRecipe& site)
{
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        return false;
    }
    std::fprintf(file, "name %s\nabout %s\n", site.name, site.about);
    PrintRectangle(file, "field", site.mown);
    PrintRectangle(file, "field", site.lane);
    PrintRectangle(file, "runway", site.runway);
    if (site.lakeRadius > 0) {
        std::fprintf(file, "lake %g %g %g\n", site.lakeX, site.lakeZ, site.lakeRadius);
    }
    const SiteLayout& layout = site.layout;
    std::fprintf(file, "free-flight-offset %d %d %d\nrace-offset %d %d\n", layout.freeFlightX, layout.freeFlightY,
                 layout.freeFlightZ, layout.raceX, layout.raceZ);
    bool written = !std::ferror(file);
    return std::fclose(file) == 0 && written;
}

static bool WriteSite(const std::string& folder, const SiteRecipe& site)
{
    bool ok = true;
    std::vector<float> heights = MakeGroundHeights(site);
    ok &= Report(WriteRawFile(folder + "Terrain.raw", QuantiseHeights(heights)), folder + "Terrain.raw");
    ok &= Report(WriteBmpFile(folder + "Terrain.bmp", MakeTerrainPicture(site, heights)), folder + "Terrain.bmp");
    for (int face = 0; face < SKY_FACE_COUNT; ++face) {
        std::string path = folder + SKY_FACES[face].fileName;
        ok &= Report(WriteBmpFile(path, MakeSkyPicture(site.sky, face, SKY_PICTURE_SIZE)), path);
    }
    ok &= Report(WriteSiteFile(folder + "Site.txt", site), folder + "Site.txt");
    return ok;
}

// The delivered field in the folder itself, with the aircraft's pictures,
// which every site shares.
static bool WriteDeliveredField(const std::string& folder)
{
    bool ok = WriteSite(folder, SITE_RECIPES[0]);
    ok &= Report(WriteBmpFile(folder + "acfront.bmp", MakeAircraftFrontPicture(AIRCRAFT_PICTURE_SIZE)),
                 folder + "acfront.bmp");
    ok &= Report(WriteBmpFile(folder + "acback.bmp", MakeAircraftBackPicture(AIRCRAFT_PICTURE_SIZE)),
                 folder + "acback.bmp");
    ok &= Report(WriteBmpFile(folder + "acbottom.bmp", MakeAircraftBottomPicture(AIRCRAFT_PICTURE_SIZE)),
                 folder + "acbottom.bmp");
    return ok;
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zephyr_make_data OUTPUT_DIR\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    // One flag a site, written only by its own thread; plain bools next to
    // each other in a vector<bool> would share bytes.
    std::vector<char> written(SITE_RECIPE_COUNT, 0);
    std::vector<std::thread> makers;
    makers.emplace_back([&] { written[0] = WriteDeliveredField(folder); });
    bool ok = MakeFolder(folder + "sites");
    for (int i = 1; i < SITE_RECIPE_COUNT; ++i) {
        const std::string siteFolder = folder + "sites/" + SITE_RECIPES[i].name;
        if (!MakeFolder(siteFolder)) {
            ok = false;
            continue;
        }
        makers.emplace_back([&written, i, siteFolder] { written[i] = WriteSite(siteFolder + "/", SITE_RECIPES[i]); });
    }
    for (std::thread& maker : makers) {
        maker.join();
    }
    for (char siteWritten : written) {
        ok &= siteWritten != 0;
    }
    return ok ? 0 : 1;
}
