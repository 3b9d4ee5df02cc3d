// zephyr_make_data OUTPUT_DIR: writes the height map and the ten pictures the
// simulator reads from its working directory. Deterministic: the same bytes
// on every run.
#include <cstdio>
#include <string>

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

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zephyr_make_data OUTPUT_DIR\n");
        return 2;
    }
    // The folder must already exist, because fopen creates files but not directories.
    const std::string folder = std::string(argv[1]) + "/";
    bool ok = true;

    std::vector<float> heights = MakeGroundHeights();
    ok &= Report(WriteRawFile(folder + "Terrain.raw", QuantiseHeights(heights)), folder + "Terrain.raw");
    ok &= Report(WriteBmpFile(folder + "Terrain.bmp", MakeTerrainPicture(heights)), folder + "Terrain.bmp");

    for (int face = 0; face < SKY_FACE_COUNT; ++face) {
        std::string path = folder + SKY_FACES[face].fileName;
        ok &= Report(WriteBmpFile(path, MakeSkyPicture(face, SKY_PICTURE_SIZE)), path);
    }

    ok &= Report(WriteBmpFile(folder + "acfront.bmp", MakeAircraftFrontPicture(AIRCRAFT_PICTURE_SIZE)),
                 folder + "acfront.bmp");
    ok &= Report(WriteBmpFile(folder + "acback.bmp", MakeAircraftBackPicture(AIRCRAFT_PICTURE_SIZE)),
                 folder + "acback.bmp");
    ok &= Report(WriteBmpFile(folder + "acbottom.bmp", MakeAircraftBottomPicture(AIRCRAFT_PICTURE_SIZE)),
                 folder + "acbottom.bmp");
    return ok ? 0 : 1;
}
