#pragma once

#include "foundation/observable.h"

// The Activation Lock and MDM check. Empty so far: its reader and status come with the lock screen.
class LockModel final : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;
};
