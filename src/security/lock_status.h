#pragma once

#include <QString>

#include <optional>

enum class TriState { yes, no, unknown };

// What the Activation Lock and MDM reading concludes, in this order.
enum class MDMVerdict { managed, bypassed, corporateSigns, enrollmentBlocked, clean, unreadable };

// The traces of a management enrolment; so far only the organisation the record names.
struct MDMSignals {
    std::optional<QString> org;

    bool operator==(const MDMSignals&) const = default;
};

// One reading of Activation Lock and MDM. The default is a reading where nothing could be read.
struct LockStatus {
    TriState activation = TriState::unknown;
    MDMVerdict verdict = MDMVerdict::unreadable;
    MDMSignals sig;

    // "MDM: CÓ (Org)", "MDM: không" ... in the interface language at the time of asking.
    QString mdmShort() const;

    bool operator==(const LockStatus&) const = default;
};
