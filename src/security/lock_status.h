#pragma once

#include "security/tri_state.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The evidence of device management found on the machine.
struct MDMSignals {
    bool profilesRead = false;        // the enrolment tool answered and gave DEP or MDM
    bool recordFound = false;         // an enrolment record from Apple is on the machine
    std::optional<QString> org;       // the record's organisation, one line of at most 80 characters
    std::optional<QString> configURL; // the record's enrolment server, cleaned the same way
    std::optional<bool> isMandatory;  // absent when the record does not say
    std::optional<bool> unremovable;  // absent when the record does not say
    std::optional<bool> supervised;   // absent when the record does not say
    QStringList activationRecord;     // company activation marker files found
    QStringList hostsBlocked;         // Apple enrolment hosts redirected by the hosts file
    bool prelogin = false;            // the pre-login management trace exists
    QStringList disabledDaemons;      // management services disabled in launchd
    bool launchctlRead = false;       // the list of disabled services was read
    bool configRead = false;          // the configuration folder could be looked into (rows B, C, E)
    bool hostsRead = false;           // the hosts file was read (row D)

    // Every source of the rows B to F was read: only then can their "no sign" be believed.
    bool evidenceRead() const { return configRead && hostsRead && launchctlRead; }

    bool operator==(const MDMSignals&) const = default;
};

// The conclusion drawn from one reading, most serious first.
enum class MDMVerdict { managed, bypassed, corporateSigns, enrollmentBlocked, clean, unreadable };

// One line of evidence: state true means no sign, false a sign found, absent not read.
struct EvidenceRow {
    std::optional<bool> state;
    QString label;
    QString value;

    bool operator==(const EvidenceRow&) const = default;
};

// One reading of Activation Lock and device management, and everything said about it. The texts
// are in the interface language of the moment.
struct LockStatus {
    TriState dep = TriState::unknown;
    TriState mdm = TriState::unknown;
    bool mdmUserApproved = false;
    QString mdmRaw;         // the enrolment tool's output (and error output when it failed), trimmed
    int mdmLaunchError = 0; // errno when the enrolment tool could not start
    MDMSignals sig;
    TriState activation = TriState::unknown;
    std::optional<QString> activationRaw; // the text the Activation Lock state came from
    QDateTime checkedAt;

    MDMVerdict verdict() const;
    QString mdmTitle() const;              // the one-line conclusion
    QString mdmShort() const;              // "MDM: …" for summaries, with the organisation where it matters
    QString mdmExplain() const;            // advice for the conclusion
    QList<EvidenceRow> signalRows() const; // always six, A to F
    QString mdmReport() const;             // the plain-text report the user copies

    bool operator==(const LockStatus&) const = default;
};

// A reading shows signs of management when there is one and its verdict is neither clean nor
// unreadable.
bool showsManagement(const std::optional<LockStatus>& lock);
// There is a reading and its verdict is not unreadable: management was looked for.
bool mdmVerdictRead(const std::optional<LockStatus>& lock);
