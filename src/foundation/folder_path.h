#pragma once

#include "foundation/unique_fd.h"

#include <sys/types.h>

#include <cstddef>
#include <vector>

// The folders on the way from the top of a tree down to the one being worked on, without one open
// descriptor per level: the first levels stay open, deeper ones are closed on the way down and
// opened again through ".." on the way up, where they must still have the device and inode they
// had. So neither the descriptors nor the stack of a walk grow with the depth of the tree.
class FolderPath {
public:
    // Takes the descriptor; at most `heldLevels` levels stay open.
    explicit FolderPath(int topFd, std::size_t heldLevels = kHeldLevels);
    FolderPath(const FolderPath&) = delete;
    FolderPath& operator=(const FolderPath&) = delete;

    // False when the top could not be read; nothing else may be called then.
    bool ok() const { return !levels_.empty(); }
    // The folder being worked on, and how deep it lies (1 at the top).
    int fd() const { return levels_.back().fd.get(); }
    std::size_t depth() const { return levels_.size(); }

    // Goes into a sub-folder opened from fd() (takes the descriptor); false, with errno set and
    // the descriptor closed, when it cannot be read.
    bool down(int subFd);
    // The same, for a sub-folder whose device and inode were just read from its entry.
    void down(int subFd, dev_t dev, ino_t ino);
    // Back to the folder above; false when that folder can no longer be found for certain (the
    // one being left was moved meanwhile): stop the walk then.
    bool up();

    static constexpr std::size_t kHeldLevels = 64;

private:
    struct Level {
        UniqueFd fd; // closed for the deeper levels
        dev_t dev;
        ino_t ino;
    };
    std::vector<Level> levels_;
    std::size_t held_;
};
