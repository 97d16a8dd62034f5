#pragma once

#include "foundation/observable.h"

#include <functional>

// The one SSD speed-test model. So far it holds the question it asks before a test starts: whether
// other disk-heavy work (a clean) runs. The test itself comes with the performance screen.
class SpeedTestModel final : public Observable {
    Q_OBJECT
public:
    static SpeedTestModel& shared();

    // Answers false until someone sets it.
    std::function<bool()> otherWork = [] { return false; };

private:
    SpeedTestModel() = default;
};
