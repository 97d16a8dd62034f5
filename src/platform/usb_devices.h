#pragma once

#include <QString>
#include <QStringList>

// The names of the connected USB devices as the host tells them, in no set order: a device's
// product name, else its "vendor:product" ids. Root hubs and the interfaces of a device are not
// devices; a device that goes away while it is read is left out. Empty when nothing can be read.
QStringList usbDeviceNames(const QString& root = QStringLiteral("/"));
