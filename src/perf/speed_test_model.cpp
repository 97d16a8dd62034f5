#include "perf/speed_test_model.h"

namespace {

QPointer<SpeedTestModel>& installed()
{
    static QPointer<SpeedTestModel> model;
    return model;
}

} // namespace

SpeedTestModel& SpeedTestModel::shared()
{
    if (SpeedTestModel* model = installed())
        return *model;
    static SpeedTestModel standIn;
    return standIn;
}

void SpeedTestModel::setShared(SpeedTestModel* model)
{
    installed() = model;
}
