#pragma once

#include "platform/power_supply.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// The power-source descriptions that the Mac's power-source service gives, built from
// /sys/class/power_supply: one "InternalBattery" description for the machine's batteries taken
// together (two batteries are summed), with the keys
//   "Type"             text  "InternalBattery"
//   "Name"             text  "InternalBattery-0"
//   "Is Present"       bool  true
//   "Current Capacity" int   charge in percent, only when a battery gives its level
//   "Max Capacity"     int   100, with "Current Capacity"
//   "Is Charging"      bool
//   "Time to Empty"    int   minutes, only while discharging and when the draw is known.
// Peripheral batteries (scope Device) are left out. Empty when there is no battery.
QList<QVariantMap> powerSourceDescriptions(const QList<PowerSupplyDevice>& devices);
QList<QVariantMap> readPowerSources(const QString& root = QStringLiteral("/"));
