#include "platform/posix/text_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"

// Folders the program makes for the user's files are the user's own, as the
// XDG base directory convention asks.
static const mode_t FOLDER_MODE = 0700;

std::string UserConfigPath(const char* fileName)
{
    const char* config = getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return std::string(config) + "/zephyr/" + fileName;
    const char* home = getenv("HOME");
    if (home && home[0])
        return std::string(home) + "/.config/zephyr/" + fileName;
    return std::string();
}

std::string TrimBlanks(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

TextFileOpened OpenTextFile(const std::string& path, FILE** file, std::string* problem)
{
    *file = OpenRegularFile(path.c_str(), "r");
    if (*file)
        return TEXT_FILE_OPENED;
    int openError = errno;
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        openError = errno;
    else if (!S_ISREG(status.st_mode)) {
        *problem = "not a regular file";
        return TEXT_FILE_UNREADABLE;
    }
    if (openError == ENOENT)
        return TEXT_FILE_MISSING;
    *problem = strerror(openError);
    return TEXT_FILE_UNREADABLE;
}

// mkdir -p for the folders above the file.
static bool MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), FOLDER_MODE) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

static bool WriteAll(int fd, const std::string& text)
{
    size_t written = 0;
    while (written < text.size()) {
        ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += (size_t)n;
    }
    return true;
}

// A crash or a full disk at any moment leaves either the old file or the new
// one, never half of one: the new one is written beside it under a name of
// its own (so that two programs saving at once cannot mix their texts),
// flushed to the disk, then renamed over it.
bool SaveTextFile(const std::string& path, const std::string& text)
{
    if (!MakeFolders(path))
        return false;
    std::string temporary = path + ".XXXXXX";
    int fd = mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0)
        return false;
    bool good = WriteAll(fd, text) && fsync(fd) == 0;
    good = close(fd) == 0 && good;
    if (good && rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    int error = errno;
    unlink(temporary.c_str());
    errno = error;
    return false;
}
