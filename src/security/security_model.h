#pragma once

#include "foundation/observable.h"
#include "security/security_status.h"

#include <optional>

// The security screen's model: the latest reading, and whether a reading runs. Its reader comes
// with the security screen.
class SecurityModel final : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    const std::optional<SecurityStatus>& status() const { return status_; }
    void setStatus(std::optional<SecurityStatus> status)
    {
        status_ = std::move(status);
        Q_EMIT changed();
    }

    bool reading() const { return reading_; }

private:
    std::optional<SecurityStatus> status_;
    bool reading_ = false;
};
