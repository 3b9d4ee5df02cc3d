// Saving a file whole or not at all.
#include "platform/posix/files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static const mode_t FOLDER_MODE = 0700;
// NEW_FILE gives up after this many names are taken: something is wrong.
static const int MOST_NUMBERED_NAMES = 1000;

bool MakePrivateFolders(const std::string& folder)
{
    for (size_t slash = 1; slash <= folder.size(); ++slash) {
        if (slash < folder.size() && folder[slash] != '/')
            continue;
        std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), FOLDER_MODE) != 0 && errno != EEXIST)
            return false;
    }
    struct stat status;
    if (stat(folder.c_str(), &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

static bool WriteAll(int descriptor, const void* data, size_t size)
{
    size_t written = 0;
    while (written < size) {
        ssize_t count = write(descriptor, (const char*)data + written, size - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0) {
            errno = ENOSPC;
            return false;
        }
        written += (size_t)count;
    }
    return true;
}

// The rename of a new file's, which fails with EEXIST when the name is
// taken. A file system without renameat2's flag gets a hard link, which has
// the same rule.
static bool RenameOntoFreeName(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (link(from.c_str(), to.c_str()) != 0)
        return false;
    unlink(from.c_str());
    return true;
}

// "flights/a.zflight" as "flights/a-2.zflight" for n = 2.
static std::string NumberedName(const std::string& path, int n)
{
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        dot = path.size();
    return path.substr(0, dot) + "-" + std::to_string(n) + path.substr(dot);
}

// The folder the file is in, flushed so that the rename itself survives a
// power cut; a file system that cannot is no reason to fail.
static void FlushFolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}

bool SaveWholeFile(const std::string& path, const void* data, size_t size, SaveRule rule, std::string* saved)
{
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakePrivateFolders(path.substr(0, slash)))
        return false;
    // mkostemp creates the name exclusively: no other program, and nothing
    // already lying there (a FIFO), can be written through.
    std::string temporary = path + ".XXXXXX";
    int descriptor = mkostemp(&temporary[0], O_CLOEXEC);
    if (descriptor < 0)
        return false;
    bool good = WriteAll(descriptor, data, size) && fsync(descriptor) == 0;
    int error = errno;
    if (close(descriptor) != 0 && good) {
        good = false;
        error = errno;
    }
    std::string target = path;
    if (good && rule == REPLACE_FILE) {
        good = rename(temporary.c_str(), target.c_str()) == 0;
        error = errno;
    } else if (good) {
        good = RenameOntoFreeName(temporary, target);
        for (int n = 2; !good && errno == EEXIST && n <= MOST_NUMBERED_NAMES; ++n)
            good = RenameOntoFreeName(temporary, target = NumberedName(path, n));
        error = errno;
    }
    if (!good) {
        unlink(temporary.c_str());
        errno = error;
        return false;
    }
    FlushFolderOf(target);
    if (saved)
        *saved = target;
    return true;
}
