// The controller keys and die temperature on Linux: the applesmc driver publishes the controller's
// temperatures (labelled by key) and fans through hwmon, the processor drivers their die sensors.
// Machines without them give no reading.
#include "cnvme/kv_smc.h"

#include "platform/apple_smc.h"
#include "platform/die_sensors.h"
#include "platform/hwmon.h"

#include <QString>

#include <cstring>
#include <optional>

namespace {

// Process-wide, as the callers use one serial queue: 0 untried, -1 missing for good, 1 found.
int smcState = 0;
HwmonChip smcChip;
// The die sensors, looked for until some are found, then kept.
QStringList dieInputs;
QString sensorRoot = QStringLiteral("/");

} // namespace

extern "C" double kv_smc_read(const char* key, int* ok)
{
    *ok = 0;
    if (key == nullptr || std::strlen(key) != 4)
        return 0;
    if (smcState == 0) {
        smcState = -1;
        if (const auto chip = findAppleSmc(sensorRoot)) {
            smcChip = *chip;
            smcState = 1;
        }
    }
    if (smcState != 1)
        return 0;
    const std::optional<double> value = readSmcKey(smcChip, QString::fromLatin1(key));
    if (!value)
        return 0;
    *ok = 1;
    return *value;
}

extern "C" int kv_hid_cpu_temperature(double* out)
{
    if (dieInputs.isEmpty())
        dieInputs = dieTemperatureInputs(readHwmonChips(sensorRoot));
    const std::optional<double> mean = meanDieTemperature(dieInputs);
    if (!mean)
        return 0;
    *out = *mean;
    return 1;
}

extern "C" void kv_sensors_set_root(const char* root)
{
    sensorRoot = QString::fromLocal8Bit(root != nullptr && *root != 0 ? root : "/");
    smcState = 0;
    smcChip = {};
    dieInputs.clear();
}
