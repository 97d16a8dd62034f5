#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdint>
#include <optional>

// The mount an entry lies on: its mount id where the kernel gives one, else its device.
struct MountKey {
    std::uint64_t dev = 0;
    std::optional<std::uint64_t> id;

    // From attributes read with STATX_MNT_ID asked for.
    static MountKey of(const struct statx& sx)
    {
        MountKey k;
        k.dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
        if (sx.stx_mask & STATX_MNT_ID)
            k.id = sx.stx_mnt_id;
        return k;
    }

    // Same device, and the same mount id when both have one.
    bool sameAs(const MountKey& o) const { return dev == o.dev && (!id || !o.id || *id == *o.id); }
};
