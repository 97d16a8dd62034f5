#pragma once

#include "platform/system_version.h"

#include <QString>

#include <optional>

// Facts about the Mac. Default values are the placeholders shown until a scan reads better ones.
struct MachineInfo {
    QString modelIdentifier; // e.g. MacBookPro18,3; empty when unknown
    // The name the hardware report gave ("MacBook Pro"); "Mac" before any scan; empty when the
    // scan found none.
    QString givenName = QStringLiteral("Mac");
    QString chip;
    QString memory; // e.g. "16 GB"
    QString macOS;  // "macOS 14.5.1"; empty on other systems
    QString system; // the running system's name as every text shows it (systemName); empty until read
    QString serialMasked = QStringLiteral("—"); // first 3 and last 4 characters around five bullets
    QString serial;
    std::optional<QString> activationLock; // the hardware report's raw status text
    QString ssdCapacity;                   // nothing fills it

    // The serial as shown: its first 3 and last 4 characters around five bullets; shorter than
    // 8 characters it is kept whole; "—" when there is none. Characters as the user sees them.
    static QString maskSerial(const QString& serial);
    // "macOS 14.5.1": the patch number only when it is at least 1.
    static QString macOSText(int major, int minor, int patch);
    // Whether a model identifier names a Mac ("MacBookPro18,3", "iMac20,1", "Mac14,2").
    static bool isMacModel(const QString& modelIdentifier);
    // Whether this machine is known to be a Mac: texts that send the user to a Mac's own tools,
    // keys or settings are shown only then.
    bool isMac() const { return isMacModel(modelIdentifier); }
    // The name shown: the one the machine gave, else placeholderName, made in the interface
    // language of the moment it is read.
    QString marketingName() const;
    // Whether the running system is macOS: texts about what macOS itself does (its permission
    // questions) are said only then.
    bool runsMacOS() const { return !macOS.isEmpty(); }
    // The name shown when the machine gives none: "Mac" for a Mac model, otherwise a neutral word in
    // the interface language.
    static QString placeholderName(const QString& modelIdentifier);
    // The running system's name: the macOS text on a Mac, else the distribution's own name on one
    // short line.
    static QString systemName(const SystemVersion& version);
    // The label of the row that shows systemName, whatever system runs.
    static QString systemLabel();
};
