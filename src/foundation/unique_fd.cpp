/*
 * Releases the held descriptor, then closes it, returning 0 or close's errno.
 */
#include "foundation/unique_fd.h"

#include <cerrno>

int UniqueFd::close()
{
    const int fd = release();
    if (fd < 0)
        return 0;
    return ::close(fd) == 0 ? 0 : errno;
}
