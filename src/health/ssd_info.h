#pragma once

#include "cnvme/kv_nvme_smart.h"

#include <QString>

#include <cstdint>
#include <optional>

// Facts about the internal drive beyond the S.M.A.R.T. record; absent = not read.
struct SSDExtra {
    std::optional<QString> firmware;
    std::optional<QString> interconnect;
    std::optional<QString> protocolName; // "NVMe" when the drive is known to speak it
    std::optional<QString> linkSpeed;
    std::optional<QString> linkWidth;
    std::optional<std::int64_t> capacityBytes;
    std::optional<QString> fileSystem; // in capitals, e.g. "APFS"
    std::optional<bool> encrypted;
    std::optional<bool> fileVault;
    std::optional<bool> trim;
};

// The internal SSD and the start-up volume; the default value is the placeholder.
struct SSDInfo {
    QString model = QStringLiteral("—");
    QString smartStatus = QStringLiteral("—"); // as read: "Verified", "Failing", or "—"
    std::int64_t totalBytes = 0;               // of "/"
    std::int64_t freeBytes = 0;                // available for important use on "/"
    kv_nvme_smart smart{};
    SSDExtra extra;

    // Any status other than "—" and "verified" in any letter case.
    bool smartFailed() const;
};
