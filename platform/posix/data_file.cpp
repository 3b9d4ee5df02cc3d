// Opening the program's data files from the working directory: only regular
// files count, opening never waits, and a name that differs only in letter
// case is found when the exact one is missing: the first regular file in byte
// order of the names. Shared by both backends.
#include "platform/platform.h"
#include "platform/posix/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

// Every entry of the working directory whose name matches in any letter
// case, in byte order of the names, so that the choice among several does not
// depend on the order the file system lists them in. Pictures made on other
// systems often come as "ACFRONT.BMP".
static std::vector<std::string> FindNamesIgnoringCase(const char* fileName)
{
    std::vector<std::string> found;
    DIR* directory = opendir(".");
    if (!directory)
        return found;
    while (struct dirent* entry = readdir(directory))
        if (strcasecmp(entry->d_name, fileName) == 0)
            found.push_back(entry->d_name);
    closedir(directory);
    std::sort(found.begin(), found.end());
    return found;
}

FILE* OpenDataFile(const char* fileName, const char* mode)
{
    if (!fileName || !mode)
        return nullptr;
    FILE* file = OpenRegularFile(fileName, mode);
    if (file || strchr(fileName, '/'))
        return file;
    // Only a name that is not there at all falls back: a FIFO or a directory
    // of that very name stays refused.
    struct stat status;
    if (lstat(fileName, &status) == 0 || errno != ENOENT)
        return nullptr;
    for (const std::string& other : FindNamesIgnoringCase(fileName))
        if ((file = OpenRegularFile(other.c_str(), mode)))
            return file;
    return nullptr;
}
