/*
 * Finds CPU temperature and fan inputs under a hardware-monitoring root and reads them through the
 * CpuSensors interface. temperatureKeys rescans chips and thermal zones on every call and returns
 * input paths with source text, in priority order; readTemperature and readFan then read single
 * inputs. The fan list is kept between readFan calls and rebuilt after repeated failures. No die
 * temperature is offered.
 */
#include "platform/cpu_sensors.h"

#include "platform/apple_smc.h"
#include "platform/hwmon.h"

namespace {

// Hardware-monitoring drivers whose temperatures are the CPU's own, with the labels to prefer.
struct CpuDriver {
    QStringView name;
    // Up to two label prefixes to put first; an empty view means none.
    QStringView preferred[2];
};
// Drivers earlier in this table come earlier in the key list. cpu_thermal has no preferred labels,
// so its inputs keep chip order.
constexpr CpuDriver cpuDrivers[] = {
    {u"coretemp", {u"Package id", {}}},
    {u"k10temp", {u"Tdie", u"Tctl"}},
    {u"zenpower", {u"Tdie", u"Tctl"}},
    {u"cpu_thermal", {{}, {}}},
};

QString sourceText(const HwmonChip& chip, const HwmonInput& t)
{
    // An unlabelled input uses its index: coretemp input 1 gives "coretemp temp1".
    return chip.name + u' ' + (t.label.isEmpty() ? QStringLiteral("temp%1").arg(t.index) : t.label);
}

// hwmon on Linux: applesmc (which names its inputs by controller key) on Mac hardware, then the
// CPU drivers, then the thermal zones that belong to the CPU.
class HwmonCpuSensors final : public CpuSensors {
public:
    explicit HwmonCpuSensors(QString root) : root_(std::move(root)) {}

    QList<TempKey> temperatureKeys(const QStringList& smcKeys) override
    {
        const QList<HwmonChip> chips = readHwmonChips(root_);
        QList<TempKey> keys;
        // SMC keys come first, in the order of smcKeys. A label shared by several applesmc inputs
        // adds one key per input.
        for (const QString& key : smcKeys) {
            for (const HwmonChip& chip : chips) {
                if (chip.name != u"applesmc")
                    continue;
                for (const HwmonInput& t : chip.temps) {
                    if (t.label == key)
                        keys.append({t.input, QStringLiteral("SMC ") + key});
                }
            }
        }
        for (const CpuDriver& driver : cpuDrivers) {
            for (const HwmonChip& chip : chips) {
                if (chip.name != driver.name)
                    continue;
                // The copy lets preferred inputs be removed as they are taken, so the rest follow
                // once in chip order.
                QList<HwmonInput> rest = chip.temps;
                for (QStringView want : driver.preferred) {
                    if (want.isEmpty())
                        continue;
                    for (auto it = rest.begin(); it != rest.end();) {
                        // Matching is by prefix, so "Package id" matches "Package id 0". For
                        // k10temp, every Tdie input comes before any Tctl input.
                        if (it->label.startsWith(want)) {
                            keys.append({it->input, sourceText(chip, *it)});
                            it = rest.erase(it);
                        } else {
                            ++it;
                        }
                    }
                }
                for (const HwmonInput& t : rest)
                    keys.append({t.input, sourceText(chip, t)});
            }
        }
        const QList<ThermalZone> zones = readThermalZones(root_);
        for (const ThermalZone& z : zones) {
            // The package zone comes first, then any other zone whose type contains "cpu" in any
            // case.
            if (z.type == u"x86_pkg_temp")
                keys.append({z.input, QStringLiteral("thermal ") + z.type});
        }
        for (const ThermalZone& z : zones) {
            if (z.type != u"x86_pkg_temp" && z.type.contains(u"cpu", Qt::CaseInsensitive))
                keys.append({z.input, QStringLiteral("thermal ") + z.type});
        }
        return keys;
    }

    std::optional<double> readTemperature(const QString& id) override { return readCelsius(id); }

    std::optional<double> readDieTemperature() override { return std::nullopt; }

    std::optional<double> readFan(const QString& smcKey) override
    {
        const auto n = smcFanIndex(smcKey);
        if (!n)
            return std::nullopt;
        // The fan list is kept; after every 30 failed reads it is looked for again.
        if (!fans_ || (failures_ > 0 && failures_ % 30 == 0))
            fans_ = listFans();
        // "F2Ac" asks for the third fan in the merged list, not for fan3 of applesmc as readSmcKey
        // would.
        if (*n < fans_->size()) {
            if (const auto rpm = readRpm(fans_->at(*n))) {
                failures_ = 0;
                return rpm;
            }
        }
        ++failures_;
        return std::nullopt;
    }

private:
    QStringList listFans() const
    {
        const QList<HwmonChip> chips = readHwmonChips(root_);
        QStringList smc;
        QStringList other;
        for (const HwmonChip& chip : chips) {
            for (const HwmonInput& f : chip.fans)
                (chip.name == u"applesmc" ? smc : other).append(f.input);
        }
        // applesmc fans come first, so a key's index lines up with that chip's fans whenever it is
        // present.
        return smc + other;
    }

    QString root_;
    // Empty until the first readFan with a fan key.
    std::optional<QStringList> fans_;
    int failures_ = 0;
};

} // namespace

std::shared_ptr<CpuSensors> machineCpuSensors(const QString& root)
{
    return std::make_shared<HwmonCpuSensors>(root);
}
