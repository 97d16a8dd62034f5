/*
 * Turns the combined system battery into a one-entry list of power-source fields, with capacity
 * out of 100 and time to empty in minutes. When no system battery is present, the list is empty.
 */
#include "platform/power_sources.h"

QList<QVariantMap> powerSourceDescriptions(const QList<PowerSupplyDevice>& devices)
{
    const auto battery = combineBatteries(devices);
    if (!battery)
        return {};
    QVariantMap d;
    d.insert(QStringLiteral("Type"), QStringLiteral("InternalBattery"));
    d.insert(QStringLiteral("Name"), QStringLiteral("InternalBattery-0"));
    d.insert(QStringLiteral("Is Present"), true);
    // Capacity fields appear only when a percentage could be derived.
    if (battery->percent) {
        d.insert(QStringLiteral("Current Capacity"), *battery->percent);
        d.insert(QStringLiteral("Max Capacity"), 100);
    }
    d.insert(QStringLiteral("Is Charging"), battery->charging);
    if (battery->minutesToEmpty)
        d.insert(QStringLiteral("Time to Empty"), *battery->minutesToEmpty);
    return {d};
}

QList<QVariantMap> readPowerSources(const QString& root)
{
    return powerSourceDescriptions(readPowerSupplies(root));
}
