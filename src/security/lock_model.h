#pragma once

#include "foundation/observable.h"
#include "security/lock_status.h"

#include <optional>

// The Activation Lock and MDM check: the latest reading. Its own reading and the lock screen come
// later; the inspection's automatic run publishes its reading here.
class LockModel final : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    const std::optional<LockStatus>& status() const { return status_; }
    void setStatus(std::optional<LockStatus> status)
    {
        status_ = std::move(status);
        Q_EMIT changed();
    }

private:
    std::optional<LockStatus> status_;
};
