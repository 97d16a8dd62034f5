#pragma once

#include <QString>

enum class OnOff { on, off, partial, unknown };

// One reading of the security settings. The default is a reading where nothing could be read.
struct SecurityStatus {
    OnOff sip = OnOff::unknown;
    OnOff gatekeeper = OnOff::unknown;
    OnOff fileVault = OnOff::unknown;
    OnOff firewall = OnOff::unknown;
    bool mdmSigns = false; // the lock reading found traces of management
    int macOSMajor = 0;    // 0 when unknown

    // The one-line conclusion, in the interface language at the time of asking.
    QString headline() const;

    bool operator==(const SecurityStatus&) const = default;
};
