#pragma once

#include <QString>

#include <optional>

// Facts about the Mac. Default values are the placeholders shown until a scan reads better ones.
struct MachineInfo {
    QString modelIdentifier;                       // e.g. MacBookPro18,3; empty when unknown
    QString marketingName = QStringLiteral("Mac");
    QString chip;
    QString memory;                                // e.g. "16 GB"
    QString macOS;                                 // "macOS 14.5.1"; empty on other systems
    QString serialMasked = QStringLiteral("—");    // first 3 and last 4 characters around five bullets
    QString serial;
    std::optional<QString> activationLock;         // the hardware report's raw status text
    QString ssdCapacity;                           // nothing fills it
};
