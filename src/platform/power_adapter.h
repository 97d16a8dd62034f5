#pragma once

#include "foundation/plist_value.h"
#include "platform/power_supply.h"

#include <QList>
#include <QString>

#include <optional>

// The connected external power adapter's details in the shape the Mac's power-source service gives
// them, with only what the adapter reports:
//   "Name"            text  its model name
//   "AdapterVoltage"  int   mV, the voltage it supplies now (a USB Power Delivery contract's)
//   "Current"         int   mA, the most current it offers at that voltage
//   "Watts"           int   W, voltage × current rounded, when both are known
// Absent when no adapter is online or none online reports any of these (a plain mains entry).
std::optional<PlistValue> adapterDetails(const QList<PowerSupplyDevice>& devices);
std::optional<PlistValue> readAdapterDetails(const QString& root = QStringLiteral("/"));
