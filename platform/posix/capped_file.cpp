// Reading the user's files by the regular-file rule: opening never waits,
// and nothing larger than the caller's limit is read.
#include "platform/posix/files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Blocks of this size are read until the limit is passed.
static const size_t READ_BLOCK = 64 * 1024;

// O_NONBLOCK keeps open() from waiting for a writer on a FIFO or for a device;
// it is taken off again once the file is known to be a regular one.
static int OpenRegularDescriptor(const char* path)
{
    int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    struct stat status;
    int flags = fcntl(descriptor, F_GETFL);
    bool regular = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    if (!regular || flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        int error = regular ? errno : EINVAL;
        close(descriptor);
        errno = error;
        return -1;
    }
    return descriptor;
}

FILE* OpenRegularFile(const char* path, const char* mode)
{
    int descriptor = OpenRegularDescriptor(path);
    if (descriptor < 0)
        return nullptr;
    FILE* file = fdopen(descriptor, mode);
    if (!file) {
        int error = errno;
        close(descriptor);
        errno = error;
    }
    return file;
}

FileRead ReadCappedFile(const std::string& path, size_t maxBytes, std::string* bytes, std::string* problem)
{
    int descriptor = OpenRegularDescriptor(path.c_str());
    if (descriptor < 0) {
        if (errno == ENOENT)
            return FILE_MISSING;
        *problem = errno == EINVAL ? "not a regular file" : strerror(errno);
        return FILE_UNREADABLE;
    }
    std::string read;
    char block[READ_BLOCK];
    int error = 0;
    while (read.size() <= maxBytes) {
        ssize_t count = ::read(descriptor, block, sizeof block);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            error = errno;
        if (count <= 0)
            break;
        read.append(block, (size_t)count);
    }
    close(descriptor);
    if (error) {
        *problem = strerror(error);
        return FILE_UNREADABLE;
    }
    if (read.size() > maxBytes)
        return FILE_TOO_LARGE;
    bytes->swap(read);
    return FILE_READ;
}
