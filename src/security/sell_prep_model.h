#pragma once

#include "foundation/observable.h"

// The seller's preparation checklist. Empty so far: its items come with the sell-preparation screen.
class SellPrepModel final : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;
};
