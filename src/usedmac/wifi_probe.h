#pragma once

#include "usedmac/wireless_reading.h"

#include <QString>

// The Wi‑Fi reading of the wireless step: the default interface's power and name. A fast read of
// a few system files, made on the main thread.
namespace WifiProbe {

WifiReading read(const QString& root = QStringLiteral("/"));

} // namespace WifiProbe
