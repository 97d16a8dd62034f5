#pragma once

#include "foundation/ink.h"
#include "health/machine_info.h"
#include "health/model_catalogs.h"
#include "security/security_status.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// What the security screen shows for a reading: the verdict card's symbol and explanation and the
// rows of its two settings cards. Pure; texts in the interface language of the moment.
namespace SecurityRules {

struct Row {
    QString icon;
    QString title;
    QString value;
    std::optional<Level> level; // none: the value is not coloured
    QString help;               // empty for none

    bool operator==(const Row&) const = default;
};

// A switch's state as the rows say it.
QString onOff(OnOff state);

// The title of the card of SIP, Gatekeeper, FileVault, the firewall and automatic updates: macOS's
// on a Mac, the system's elsewhere.
QString protectionTitle(const MachineInfo& machine);
// SIP, Gatekeeper, FileVault, the firewall and automatic updates.
QList<Row> protectionRows(const SecurityStatus& s);
// iCloud, Find My, MDM, the running system's version and, when the model is known, the newest
// macOS it runs. The version row speaks of Apple's patches only beside a macOS.
QList<Row> accountRows(const SecurityStatus& s, const std::optional<UpgradeInfo>& upgrade);

// The verdict's shield; a half-filled one without a verdict.
QString verdictIcon(const std::optional<Level>& level);
// What the verdict means. The normal-Mac line is said only when SIP and Gatekeeper were both read as on.
QString explanation(const SecurityStatus& s);

QString recheckTitle(bool reading);
QString footnote(const QDateTime& readAt);

} // namespace SecurityRules
