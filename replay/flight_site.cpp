// Which flying site a recording belongs to: the name in the working folder's
// Site.txt ("field", the delivered one, where there is none), and the check
// of its height map. A flight is flown again only over the ground it was
// flown over; anything else would be another flight.
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "replay/replay.h"
#include "terrain/terrain.h"

static const char* const SITE_FILE = "Site.txt";
static const char* const TERRAIN_FILE = "Terrain.raw";
static const char* const NAME_WORD = "name ";

static bool IsSiteName(const std::string& name)
{
    if (name.empty() || name.size() > (size_t)MAX_SITE_LENGTH)
        return false;
    for (char c : name)
        if (c <= ' ' || c > '~')
            return false;
    return true;
}

std::string WorkingSiteName()
{
    std::string name = DELIVERED_SITE;
    FILE* file = OpenDataFile(SITE_FILE, "r");
    if (!file)
        return name;
    char line[128];
    while (fgets(line, sizeof line, file)) {
        if (strncmp(line, NAME_WORD, strlen(NAME_WORD)) != 0)
            continue;
        std::string given(line + strlen(NAME_WORD));
        while (!given.empty() && (given.back() == '\n' || given.back() == '\r' || given.back() == ' '))
            given.pop_back();
        if (IsSiteName(given))
            name = given;
        break;
    }
    fclose(file);
    return name;
}

bool WorkingTerrainCheck(uint32_t* check)
{
    FILE* file = OpenDataFile(TERRAIN_FILE, "rb");
    if (!file)
        return false;
    // Read as LoadHeightMap reads it: a short file's missing samples are 0.
    std::vector<unsigned char> heights(HEIGHT_MAP_BYTES, 0);
    size_t read = fread(heights.data(), 1, heights.size(), file);
    (void)read;
    bool failed = ferror(file) != 0;
    fclose(file);
    if (failed)
        return false;
    *check = Fnv1a(heights.data(), heights.size());
    return true;
}

std::string OtherGroundProblem(const char* path, const FlightRecording& flight)
{
    return std::string(path) + " was flown at the " + flight.site + ", over other ground than this folder's (the " +
           WorkingSiteName() + "): zephyr --site " + flight.site + " --replay FILE flies it there";
}

bool RefuseOtherGround(const char* path, const FlightRecording& flight, uint32_t terrainCheck)
{
    if (terrainCheck == flight.terrainCheck)
        return false;
    fprintf(stderr, "zephyr: %s\n", OtherGroundProblem(path, flight).c_str());
    return true;
}
