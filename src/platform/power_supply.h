#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// One device under /sys/class/power_supply with its properties, keyed by the lower-case
// attribute name ("type", "scope", "status", "capacity", "energy_now", "cycle_count" ...).
// Energies are in µWh, charges in µAh, power in µW, current in µA, voltage in µV.
struct PowerSupplyDevice {
    QString name;
    QHash<QString, QString> props;

    QString prop(const QString& key) const { return props.value(key); }
    std::optional<std::int64_t> number(const QString& key) const;
    // Type Battery and not a peripheral's (scope Device): a battery bay of the machine itself.
    bool isBatterySlot() const;
    // A battery slot that is not empty (present 0).
    bool isSystemBattery() const;
    // An external power source (type Mains, USB ...) of the machine itself.
    bool isAdapter() const;
    // Online 1 is a fixed supply, 2 a programmable one (USB Power Delivery).
    bool online() const { return number(QStringLiteral("online")).value_or(0) > 0; }
    // The full charge against the design's, from a pair in one unit: charges, else energies; no
    // voltage is needed. Absent without such a pair above 0. "capacity" is the charge level, not this.
    std::optional<double> fullOverDesign() const;
};

// The uevent file: POWER_SUPPLY_NAME=BAT0 lines, one property each.
QHash<QString, QString> parsePowerSupplyUevent(QByteArrayView text);

// Every device in natural name order. A device whose uevent holds no type (older kernels) has it
// read from its type file; a device without a uevent file has all its attribute files read.
QList<PowerSupplyDevice> readPowerSupplies(const QString& root = QStringLiteral("/"));

// The machine's batteries taken as one, as the system shows them.
struct CombinedBattery {
    std::optional<int> percent;        // charge, 0...100; absent when no battery gives a level
    bool charging = false;             // one of them is charging
    bool discharging = false;          // one of them is discharging and none is charging
    std::optional<int> minutesToEmpty; // while discharging, when the draw is reported
    int count = 0;                     // batteries taken together
};

// The charge from energies summed (µWh), else charges summed (µAh), else the mean of the capacity
// percentages; absent only without a system battery.
std::optional<CombinedBattery> combineBatteries(const QList<PowerSupplyDevice>& devices);
