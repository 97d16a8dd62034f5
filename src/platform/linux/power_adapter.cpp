/*
 * Describes the power adapter from the power-supply devices read under a root. It reports the
 * adapter's name, its voltage and current converted from micro to milli units, and its rounded
 * wattage. readAdapterDetails reads the devices, then adapterDetails picks the adapter.
 */
#include "platform/power_adapter.h"

#include "foundation/text_tools.h"

#include <cstdint>

std::optional<PlistValue> adapterDetails(const QList<PowerSupplyDevice>& devices)
{
    // The first online adapter that reports anything.
    for (const PowerSupplyDevice& d : devices) {
        if (!d.isAdapter() || !d.online())
            continue;
        PlistValue::Dict details;
        if (const QString name = d.prop(QStringLiteral("model_name")).trimmed(); !name.isEmpty())
            details.insert(QStringLiteral("Name"), name);
        const auto microVolts = d.number(QStringLiteral("voltage_now"));
        const auto microAmps = d.number(QStringLiteral("current_max"));
        if (microVolts && *microVolts > 0)
            details.insert(QStringLiteral("AdapterVoltage"), *microVolts / 1000);
        if (microAmps && *microAmps > 0)
            details.insert(QStringLiteral("Current"), *microAmps / 1000);
        if (microVolts && microAmps && *microVolts > 0 && *microAmps > 0) {
            // Both factors are micro units, hence the 1e12; e.g. 20,000,000 × 3,250,000 / 1e12 =
            // 65 watts.
            const double watts = static_cast<double>(*microVolts) * static_cast<double>(*microAmps) / 1e12;
            details.insert(QStringLiteral("Watts"), roundHalfAway(watts));
        }
        // A plain mains entry often stands beside the USB-C port that really says something.
        if (!details.isEmpty())
            return PlistValue(details);
    }
    // No device at all, or no online adapter with a usable name or positive reading, gives no
    // value.
    return std::nullopt;
}

std::optional<PlistValue> readAdapterDetails(const QString& root)
{
    return adapterDetails(readPowerSupplies(root));
}
