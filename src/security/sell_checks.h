#pragma once

#include "security/security_status.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The facts of the running Mac that some preparation items are checked against.
struct SellChecks {
    std::optional<QDateTime> lastBackup; // the latest Time Machine backup; none when not found
    QString backupText;            // why no backup date was found, untranslated; empty when there is one
    OnOff iCloud = OnOff::unknown; // on: an account is signed in
    OnOff findMy = OnOff::unknown;
    std::optional<int> pairedBT; // Bluetooth devices known to the Mac; none when unreadable

    bool operator==(const SellChecks&) const = default;
};
