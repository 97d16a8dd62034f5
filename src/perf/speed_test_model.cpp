#include "perf/speed_test_model.h"

SpeedTestModel& SpeedTestModel::shared()
{
    // Lives for the whole process.
    static SpeedTestModel* const model = new SpeedTestModel;
    return *model;
}
