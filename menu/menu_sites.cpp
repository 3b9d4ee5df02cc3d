// The flying sites the menu offers, as the zephyr launcher lists them with
// --sites: the delivered field in the folder the launcher names in
// ZEPHYR_SHARE, and each folder of its sites/ that holds a height map. A
// site's ground and pictures are loaded at start-up, so one chosen here is
// remembered in zephyr.conf and flown from the next start.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

#include "menu/menu_local.h"
#include "replay/replay.h"

static bool HasHeightMap(const std::string& folder)
{
    struct stat status;
    return stat((folder + "/Terrain.raw").c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::vector<std::string> ListSites()
{
    std::vector<std::string> sites;
    const char* share = getenv("ZEPHYR_SHARE");
    if (!share || !*share)
        return sites;
    std::vector<std::string> others;
    if (DIR* directory = opendir((std::string(share) + "/sites").c_str())) {
        while (struct dirent* entry = readdir(directory))
            if (entry->d_name[0] != '.' && HasHeightMap(std::string(share) + "/sites/" + entry->d_name))
                others.push_back(entry->d_name);
        closedir(directory);
    }
    std::sort(others.begin(), others.end());
    sites.push_back(DELIVERED_SITE); // the launcher's name for the field's own folder
    sites.insert(sites.end(), others.begin(), others.end());
    return sites;
}
