#pragma once

// Small file-system helpers for tests that plant dated, linked, unreadable or mounted entries.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

#include "test_support.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <thread>

inline QByteArray fsName(const QString& path)
{
    return QFile::encodeName(path);
}

// Sets the access and modification times of an entry (of a link itself, not its target).
inline bool setModified(const QString& path, const QDateTime& when)
{
    const qint64 ms = when.toMSecsSinceEpoch();
    const struct timespec t {
        static_cast<time_t>(ms / 1000), static_cast<long>((ms % 1000) * 1'000'000)
    };
    const struct timespec times[2] = {t, t};
    return utimensat(AT_FDCWD, fsName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

inline bool makeLink(const QString& target, const QString& link)
{
    return ::symlink(fsName(target).constData(), fsName(link).constData()) == 0;
}

inline bool exists(const QString& path)
{
    struct stat st {};
    return lstat(fsName(path).constData(), &st) == 0;
}

inline ino_t inodeOf(const QString& path)
{
    struct stat st {};
    return lstat(fsName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Runs fn with the permission bits enforced even for root: on a thread of its own that drops the
// capabilities which bypass them (capabilities belong to a thread on Linux).
inline void withoutAccessOverride(const std::function<void()>& fn)
{
    std::thread worker([&] {
        if (geteuid() == 0) {
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            __user_cap_data_struct data[2]{};
            if (syscall(SYS_capget, &header, data) == 0) {
                data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
                syscall(SYS_capset, &header, data);
            }
        }
        fn();
    });
    worker.join();
}

// A bind mount that lasts as long as the object; only root can make one.
class BindMount {
public:
    BindMount(const QString& source, const QString& target) : target_(fsName(target))
    {
        ok_ = ::mount(fsName(source).constData(), target_.constData(), nullptr, MS_BIND, nullptr) == 0;
    }
    ~BindMount()
    {
        if (ok_)
            ::umount2(target_.constData(), MNT_DETACH);
    }
    bool ok() const { return ok_; }
    // The mount travels with its folder when that is renamed.
    void movedTo(const QString& target) { target_ = fsName(target); }

private:
    QByteArray target_;
    bool ok_ = false;
};

// A file system of 64 KiB mounted on an empty folder for as long as the object lasts; only root
// can mount one. fill() then leaves it with no room for another byte.
class SmallDisk {
public:
    explicit SmallDisk(const QString& folder) : folder_(folder)
    {
        ok_ = ::mount("kelvaro-test", fsName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                      "size=64k,mode=0755") == 0;
    }
    ~SmallDisk()
    {
        if (ok_)
            ::umount2(fsName(folder_).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool ok() const { return ok_; }
    QString path(const QString& rel) const { return folder_ + u'/' + rel; }

    // Writes a file "filler" until the system says the disk is full; whether it did.
    bool fill() const
    {
        const int fd = ::open(fsName(path(QStringLiteral("filler"))).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray page(4096, 'f');
        ssize_t n = 0;
        while ((n = ::write(fd, page.constData(), static_cast<size_t>(page.size()))) > 0) {
        }
        const bool full = n < 0 && errno == ENOSPC;
        // A last partial page may still have had room for a few bytes.
        while (::write(fd, "f", 1) == 1) {
        }
        ::close(fd);
        return full;
    }

private:
    QString folder_;
    bool ok_ = false;
};

// Makes `depth` nested folders "d" below an existing folder, each beside a file "f" and an empty
// folder "side"; false when the system refused.
inline bool makeDeepTree(const QString& top, int depth)
{
    int fd = open(fsName(top).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < depth && fd >= 0; ++i) {
        const int file = openat(fd, "f", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (file >= 0)
            close(file);
        mkdirat(fd, "side", 0700);
        mkdirat(fd, "d", 0700);
        const int next = openat(fd, "d", O_PATH | O_DIRECTORY | O_CLOEXEC);
        close(fd);
        fd = next;
    }
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

// Lowers the open-descriptor limit of the process for as long as the object lasts.
class FewDescriptors {
public:
    explicit FewDescriptors(rlim_t limit)
    {
        ok_ = getrlimit(RLIMIT_NOFILE, &saved_) == 0;
        struct rlimit few = saved_;
        few.rlim_cur = limit;
        ok_ = ok_ && setrlimit(RLIMIT_NOFILE, &few) == 0;
    }
    ~FewDescriptors()
    {
        if (ok_)
            setrlimit(RLIMIT_NOFILE, &saved_);
    }
    bool ok() const { return ok_; }

private:
    struct rlimit saved_ {};
    bool ok_ = false;
};
