#include "foundation/folder_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

FolderPath::FolderPath(int topFd, std::size_t heldLevels) : held_(heldLevels < 1 ? 1 : heldLevels)
{
    down(topFd);
}

FolderPath::~FolderPath()
{
    for (const Level& level : levels_) {
        if (level.fd >= 0)
            ::close(level.fd);
    }
}

bool FolderPath::down(int subFd)
{
    struct stat st {};
    if (subFd < 0)
        return false;
    if (fstat(subFd, &st) != 0) {
        const int err = errno;
        ::close(subFd);
        errno = err;
        return false;
    }
    down(subFd, st.st_dev, st.st_ino);
    return true;
}

void FolderPath::down(int subFd, dev_t dev, ino_t ino)
{
    if (levels_.size() >= held_) {
        ::close(levels_.back().fd);
        levels_.back().fd = -1;
    }
    levels_.push_back({subFd, dev, ino});
}

bool FolderPath::up()
{
    if (levels_.size() < 2)
        return false;
    Level& above = levels_[levels_.size() - 2];
    if (above.fd < 0) {
        const int fd = openat(levels_.back().fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || fstat(fd, &st) != 0 || st.st_dev != above.dev || st.st_ino != above.ino) {
            if (fd >= 0)
                ::close(fd);
            return false;
        }
        above.fd = fd;
    }
    ::close(levels_.back().fd);
    levels_.pop_back();
    return true;
}
