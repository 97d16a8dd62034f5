#pragma once

#include "foundation/observable.h"

#include <QPointer>

#include <functional>

// The SSD speed-test model. So far it holds the question it asks before a test starts: whether
// other disk-heavy work (a clean) runs. The test itself comes with the performance screen. The
// application state owns the program's one.
class SpeedTestModel final : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    // The program's model, installed by the composition root; a stand-in that answers for nothing
    // before one is installed or once it is gone.
    static SpeedTestModel& shared();
    static void setShared(SpeedTestModel* model);

    // Answers false until someone sets it.
    std::function<bool()> otherWork = [] { return false; };
};
