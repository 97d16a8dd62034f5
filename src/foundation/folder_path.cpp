/*
 * Tracks one Level per folder on the path; down pushes it, closing the one being left once held_
 * levels exist, and up reopens a closed parent through ".." and checks its device and inode.
 */
#include "foundation/folder_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

FolderPath::FolderPath(int topFd, std::size_t heldLevels) : held_(heldLevels < 1 ? 1 : heldLevels)
{
    down(topFd);
}

bool FolderPath::down(int subFd)
{
    struct stat st {};
    if (subFd < 0)
        return false;
    if (fstat(subFd, &st) != 0) {
        // Saved because closing the descriptor may overwrite errno.
        const int err = errno;
        UniqueFd(subFd).reset();
        errno = err;
        return false;
    }
    down(subFd, st.st_dev, st.st_ino);
    return true;
}

void FolderPath::down(int subFd, dev_t dev, ino_t ino)
{
    // With held_ 2: the top stays open and every deeper parent is closed, so two descriptors stay
    // open, the top and the current folder.
    if (levels_.size() >= held_)
        levels_.back().fd.reset();
    levels_.push_back({UniqueFd(subFd), dev, ino});
}

bool FolderPath::up()
{
    if (levels_.size() < 2)
        return false;
    Level& above = levels_[levels_.size() - 2];
    if (!above.fd) {
        UniqueFd fd(openat(levels_.back().fd.get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat st {};
        if (!fd || fstat(fd.get(), &st) != 0 || st.st_dev != above.dev || st.st_ino != above.ino)
            return false;
        above.fd = std::move(fd);
    }
    levels_.pop_back();
    return true;
}
