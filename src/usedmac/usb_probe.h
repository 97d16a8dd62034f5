#pragma once

#include <QString>
#include <QStringList>

// The USB devices plugged into the machine, as the ports step lists them.
namespace UsbProbe {

// The connected devices' names without the host's own hubs and controllers, sorted.
QStringList devices(const QString& root = QStringLiteral("/"));

// The names kept from a raw list: "root hub", "t2 controller" and "hub simulation" in any case are
// the host's own; the rest keep their case and are sorted.
QStringList listed(QStringList names);

// The devices present now that were not at the baseline, counted as a multiset in the order of
// now: two identical devices count twice, one unplugged and plugged back is not new.
QStringList newDevices(const QStringList& baseline, const QStringList& now);

} // namespace UsbProbe
