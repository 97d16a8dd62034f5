#pragma once

#include "foundation/observable.h"
#include "security/security_status.h"
#include "usedmac/used_step.h"

#include <functional>

// The used-Mac inspection, one per process, owned by the application state. So far it holds the
// current step and the security hook; the records, the hands-on tests and what `leave` stops come
// with the inspection screens.
class UsedMacModel final : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    UsedStep step() const { return step_; }

    // Stops everything a step may have started (event monitors, timer, tone, microphone, camera).
    // Nothing can run yet.
    void leave(UsedStep step) { Q_UNUSED(step); }

    // Called with the security reading of the automatic check; set once by the application state.
    std::function<void(const SecurityStatus&)> onSecurity;

private:
    UsedStep step_ = UsedStep::info;
};
