#pragma once

#include "foundation/ink.h"
#include "health/machine_info.h"
#include "security/lock_status.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// What the lock screen shows for a lock reading: levels, headlines, button titles and the fixed
// texts. Pure; texts in the interface language of the moment.
namespace LockRules {

// Apple's public warranty and coverage-check page.
const QUrl& coverageURL();
QString coverageButtonTitle();
// The page is offered only on a Mac model and for a serial that was read: it checks Apple's
// serials only, and without one it has nothing to check.
bool coverageOffered(const MachineInfo& machine);

// The MDM card: warn before a reading; managed and bypassed bad; clean ok; the rest warn.
Level mdmLevel(const std::optional<LockStatus>& status);
// The reading's conclusion; before one, "Đang đọc…" while loading, else "—".
QString mdmHeadline(const std::optional<LockStatus>& status, bool loading);

// A status card of a yes-or-no fact: ok when it is the good state, warn when unknown, else bad.
Level stateLevel(TriState state, TriState good);
// The Activation Lock card; unknown before a reading.
TriState activationState(const std::optional<LockStatus>& status);
QString activationValue(const std::optional<LockStatus>& status, bool loading);
QString activationExplain(const std::optional<LockStatus>& status);

// The symbol of an evidence row's state.
QString evidenceIcon(const std::optional<bool>& state);

QString reportButtonTitle(bool reportCopied);
QString serialButtonTitle(bool copied);
QString recheckTitle(bool loading);
QString serialLine(const QString& masked);

// The warranty card's title: Apple's warranty on a Mac, a warranty on another machine.
QString warrantyTitle(const MachineInfo& machine);
// What to do about the warranty with what the card offers: the copy button needs a serial that was
// read, the coverage page a Mac's.
QString warrantyText(const MachineInfo& machine);
// The buyer's reminders; those about Apple's company enrolment, reinstalling macOS and the Mac's
// settings only on a Mac.
QStringList reminders(const MachineInfo& machine);

// The system settings panes the reminders card offers.
struct Pane {
    QString title;
    QString id;
};
QList<Pane> panes();

} // namespace LockRules
