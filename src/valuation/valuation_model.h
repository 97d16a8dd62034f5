#pragma once

#include "foundation/observable.h"

// The valuation request. Empty so far: its choices, photos and sending come with the valuation wizard.
class ValuationModel final : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;
};
