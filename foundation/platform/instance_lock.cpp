#include "foundation/platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

static int lockFile = -1;

bool isAnotherInstanceRunning()
{
    if (lockFile >= 0)
        return false;
    int fd = open("vemo.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // Without the lock file (a folder in its place, no rights) this copy
    // cannot prove it is alone, so it counts as the second.
    if (fd < 0)
        return true;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return true;
    }
    lockFile = fd;
    return false;
}
