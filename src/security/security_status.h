#pragma once

#include "foundation/ink.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One setting's state; partial is a custom or incomplete configuration.
enum class OnOff { on, off, partial, unknown };

// One reading of the security settings, and its verdict.
struct SecurityStatus {
    OnOff sip = OnOff::unknown;
    OnOff gatekeeper = OnOff::unknown;
    OnOff fileVault = OnOff::unknown;
    OnOff firewall = OnOff::unknown;
    OnOff findMy = OnOff::unknown;
    OnOff iCloud = OnOff::unknown; // on: an account is signed in
    OnOff autoUpdate = OnOff::unknown;
    int macOSMajor = 0;    // 0 when the running system is no macOS
    QString macOS;         // "macOS 14.5"; elsewhere the running system's name
    bool mdmSigns = false; // the caller's finding, carried along
    bool mdmRead = false;  // the caller had a lock verdict to find it from (not unreadable)
    QDateTime readAt;

    // ok, warn or bad: SIP off, then Gatekeeper off, then an old macOS; none when neither SIP nor
    // Gatekeeper was read and nothing else speaks.
    std::optional<Level> level() const;
    // The one-line verdict of the same cases.
    QString headline() const;
    // "Bảo mật: headline (SIP … · Gatekeeper … · FileVault … · Tường lửa …)", for printed sheets.
    QString sheetLine() const;
    // A state as one short word; unknown is "—".
    static QString word(OnOff state);

    bool operator==(const SecurityStatus&) const = default;
};
