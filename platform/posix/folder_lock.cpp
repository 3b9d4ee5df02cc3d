// Taking turns at a folder's files: an advisory lock on a file in the folder,
// which the system lets go of when the program ends, however it ends.
#include "platform/posix/files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

static const char* const LOCK_NAME = "/.lock";

int LockFolder(const std::string& folder)
{
    if (!MakePrivateFolders(folder))
        return -1;
    int lock = open((folder + LOCK_NAME).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (lock < 0)
        return -1;
    int taken;
    do
        taken = flock(lock, LOCK_EX);
    while (taken != 0 && errno == EINTR);
    if (taken != 0) {
        int reason = errno;
        close(lock);
        errno = reason;
        return -1;
    }
    return lock;
}

void UnlockFolder(int lock)
{
    if (lock >= 0)
        close(lock);
}
