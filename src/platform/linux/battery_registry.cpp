// Reads /sys/class/power_supply: the first battery that powers the system (not a peripheral's).
#include "platform/battery_registry.h"

#include "foundation/text_tools.h"

#include <QDir>
#include <QFile>

#include <cstdint>

namespace {

using Int = std::int64_t;

QString attribute(const QString& dir, const char* name)
{
    QFile f(dir + u'/' + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.read(4096)).trimmed();
}

std::optional<Int> number(const QString& dir, const char* name)
{
    return parseDecimal(attribute(dir, name));
}

// Micro-units to milli-units, truncated toward zero.
std::optional<Int> milli(std::optional<Int> micro)
{
    if (!micro)
        return std::nullopt;
    return *micro / 1000;
}

bool isSystemBattery(const QString& dir)
{
    return attribute(dir, "type") == u"Battery" && attribute(dir, "scope") != u"Device";
}

bool externalPowerOnline(const QStringList& supplies, const QString& base, bool& anyAdapter)
{
    bool online = false;
    for (const QString& name : supplies) {
        const QString dir = base + u'/' + name;
        const QString type = attribute(dir, "type");
        if (type != u"Mains" && !type.startsWith(u"USB"))
            continue;
        anyAdapter = true;
        if (number(dir, "online").value_or(0) == 1)
            online = true;
    }
    return online;
}

} // namespace

namespace BatteryRegistry {

std::optional<PlistValue> read(const QString& root)
{
    const QString base = QDir::cleanPath(root + QStringLiteral("/sys/class/power_supply"));
    const QStringList supplies = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QString dir;
    for (const QString& name : supplies) {
        if (isSystemBattery(base + u'/' + name)) {
            dir = base + u'/' + name;
            break;
        }
    }
    if (dir.isEmpty())
        return std::nullopt;

    PlistValue::Dict reg;
    const auto put = [&reg](const char* key, std::optional<Int> value) {
        if (value)
            reg.insert(QLatin1String(key), *value);
    };
    const auto putText = [&reg](const char* key, const QString& value) {
        if (!value.isEmpty())
            reg.insert(QLatin1String(key), value);
    };

    if (const auto present = number(dir, "present"))
        reg.insert(QStringLiteral("BatteryInstalled"), *present != 0);

    // Capacities come in µAh, or in µWh that the design voltage turns into mAh.
    const std::optional<Int> designMicroVolts = number(dir, "voltage_min_design");
    const auto capacity = [&](const char* charge, const char* energy) -> std::optional<Int> {
        if (const auto uah = number(dir, charge))
            return milli(uah);
        const auto uwh = number(dir, energy);
        if (!uwh || !designMicroVolts || *designMicroVolts <= 0)
            return std::nullopt;
        return static_cast<Int>(static_cast<double>(*uwh) / static_cast<double>(*designMicroVolts) * 1000.0);
    };
    put("DesignCapacity", capacity("charge_full_design", "energy_full_design"));
    put("AppleRawMaxCapacity", capacity("charge_full", "energy_full"));
    put("AppleRawCurrentCapacity", capacity("charge_now", "energy_now"));

    // A count of 0 means the gauge does not keep one.
    if (const auto cycles = number(dir, "cycle_count"); cycles && *cycles > 0)
        put("CycleCount", cycles);

    const QString status = attribute(dir, "status");
    const std::optional<Int> microVolts = number(dir, "voltage_now");
    put("Voltage", milli(microVolts));
    std::optional<Int> milliAmps = milli(number(dir, "current_now"));
    if (!milliAmps) {
        const auto microWatts = number(dir, "power_now");
        if (microWatts && microVolts && *microVolts > 0)
            milliAmps = static_cast<Int>(static_cast<double>(*microWatts) / static_cast<double>(*microVolts) * 1000.0);
    }
    if (milliAmps) {
        // Drivers differ in sign; the status says which way the current flows.
        const Int magnitude = *milliAmps < 0 ? -*milliAmps : *milliAmps;
        put("Amperage", status == u"Discharging" ? -magnitude : magnitude);
    }
    if (const auto tenths = number(dir, "temp"))
        put("Temperature", *tenths * 10);

    putText("Manufacturer", attribute(dir, "manufacturer"));
    putText("DeviceName", attribute(dir, "model_name"));
    putText("Serial", attribute(dir, "serial_number"));
    const auto year = number(dir, "manufacture_year");
    const auto month = number(dir, "manufacture_month");
    const auto day = number(dir, "manufacture_day");
    if (year && month && day)
        reg.insert(QStringLiteral("ManufactureDate"), QStringLiteral("%1-%2-%3").arg(*year).arg(*month).arg(*day));

    reg.insert(QStringLiteral("IsCharging"), status == u"Charging");
    reg.insert(QStringLiteral("FullyCharged"), status == u"Full");
    bool anyAdapter = false;
    const bool online = externalPowerOnline(supplies, base, anyAdapter);
    // Without an adapter entry, only a battery taking or holding charge tells that power is connected.
    const bool onPower = anyAdapter ? online
                                    : status == u"Charging" || status == u"Full" || status == u"Not charging";
    reg.insert(QStringLiteral("ExternalConnected"), onPower);
    return PlistValue(reg);
}

} // namespace BatteryRegistry
