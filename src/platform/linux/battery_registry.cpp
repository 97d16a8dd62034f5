// Built from /sys/class/power_supply: the first battery that powers the system (not a peripheral's).
#include "platform/battery_registry.h"

#include <cstdint>

namespace {

using Int = std::int64_t;

// Micro-units to milli-units, truncated toward zero.
std::optional<Int> milli(std::optional<Int> micro)
{
    if (!micro)
        return std::nullopt;
    return *micro / 1000;
}

} // namespace

namespace BatteryRegistry {

const PowerSupplyDevice* battery(const QList<PowerSupplyDevice>& devices)
{
    for (const PowerSupplyDevice& d : devices) {
        if (d.isSystemBattery())
            return &d;
    }
    for (const PowerSupplyDevice& d : devices) {
        if (d.isBatterySlot())
            return &d;
    }
    return nullptr;
}

std::optional<PlistValue> fromDevices(const QList<PowerSupplyDevice>& devices)
{
    const PowerSupplyDevice* chosen = battery(devices);
    if (!chosen)
        return std::nullopt;
    const PowerSupplyDevice& dev = *chosen;
    const auto number = [&dev](const char* key) { return dev.number(QLatin1String(key)); };
    const auto text = [&dev](const char* key) { return dev.prop(QLatin1String(key)).trimmed(); };

    PlistValue::Dict reg;
    const auto put = [&reg](const char* key, std::optional<Int> value) {
        if (value)
            reg.insert(QLatin1String(key), *value);
    };
    const auto putText = [&reg](const char* key, const QString& value) {
        if (!value.isEmpty())
            reg.insert(QLatin1String(key), value);
    };

    if (const auto present = number("present"))
        reg.insert(QStringLiteral("BatteryInstalled"), *present != 0);

    // Capacities come in µAh, or in µWh that the design voltage turns into mAh. Without that voltage
    // there is no mAh figure; the power report still gives full against design.
    const std::optional<Int> designMicroVolts = number("voltage_min_design");
    const auto capacity = [&](const char* charge, const char* energy) -> std::optional<Int> {
        if (const auto uah = number(charge))
            return milli(uah);
        const auto uwh = number(energy);
        if (!uwh || !designMicroVolts || *designMicroVolts <= 0)
            return std::nullopt;
        return static_cast<Int>(static_cast<double>(*uwh) / static_cast<double>(*designMicroVolts) * 1000.0);
    };
    put("DesignCapacity", capacity("charge_full_design", "energy_full_design"));
    put("AppleRawMaxCapacity", capacity("charge_full", "energy_full"));
    put("AppleRawCurrentCapacity", capacity("charge_now", "energy_now"));

    // A count of 0 means the gauge does not keep one.
    if (const auto cycles = number("cycle_count"); cycles && *cycles > 0)
        put("CycleCount", cycles);

    const QString status = text("status");
    const std::optional<Int> microVolts = number("voltage_now");
    put("Voltage", milli(microVolts));
    std::optional<Int> milliAmps = milli(number("current_now"));
    if (!milliAmps) {
        const auto microWatts = number("power_now");
        if (microWatts && microVolts && *microVolts > 0)
            milliAmps = static_cast<Int>(static_cast<double>(*microWatts) / static_cast<double>(*microVolts) *
                                         1000.0);
    }
    if (milliAmps) {
        // Drivers differ in sign; the status says which way the current flows.
        const Int magnitude = *milliAmps < 0 ? -*milliAmps : *milliAmps;
        put("Amperage", status == u"Discharging" ? -magnitude : magnitude);
    }
    if (const auto tenths = number("temp"))
        put("Temperature", *tenths * 10);

    putText("Manufacturer", text("manufacturer"));
    putText("DeviceName", text("model_name"));
    putText("Serial", text("serial_number"));
    const auto year = number("manufacture_year");
    const auto month = number("manufacture_month");
    const auto day = number("manufacture_day");
    if (year && month && day)
        reg.insert(QStringLiteral("ManufactureDate"),
                   QStringLiteral("%1-%2-%3").arg(*year).arg(*month).arg(*day));

    reg.insert(QStringLiteral("IsCharging"), status == u"Charging");
    reg.insert(QStringLiteral("FullyCharged"), status == u"Full");
    bool anyAdapter = false;
    bool online = false;
    for (const PowerSupplyDevice& d : devices) {
        if (d.isAdapter()) {
            anyAdapter = true;
            online = online || d.online();
        }
    }
    // Without an adapter entry, only a battery taking or holding charge tells that power is connected.
    const bool onPower =
        anyAdapter ? online : status == u"Charging" || status == u"Full" || status == u"Not charging";
    reg.insert(QStringLiteral("ExternalConnected"), onPower);
    return PlistValue(reg);
}

std::optional<PlistValue> read(const QString& root)
{
    return fromDevices(readPowerSupplies(root));
}

} // namespace BatteryRegistry
