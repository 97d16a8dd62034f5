#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// One reading of a hardware-monitoring chip: tempN_input or fanN_input with its label.
struct HwmonInput {
    int index = 0;
    QString label; // tempN_label / fanN_label; empty when the chip gives none
    QString input; // full path of the *_input file
};

// A chip under /sys/class/hwmon: its driver name ("applesmc", "coretemp", "k10temp",
// "thinkpad" ...) and its temperature and fan inputs in index order.
struct HwmonChip {
    QString dir;
    QString name;
    QList<HwmonInput> temps;
    QList<HwmonInput> fans;
};

// The chips in natural folder order (hwmon0, hwmon1, ..., hwmon10). Older kernels keep the
// attributes in the chip's device/ folder; both places are read.
QList<HwmonChip> readHwmonChips(const QString& root = QStringLiteral("/"));

// A zone under /sys/class/thermal: its type ("x86_pkg_temp", "acpitz", "cpu-thermal" ...) and
// the path of its temp file.
struct ThermalZone {
    QString type;
    QString input;
};
QList<ThermalZone> readThermalZones(const QString& root = QStringLiteral("/"));

// Millidegrees Celsius as the kernel writes them ("45000\n") → °C.
std::optional<double> parseMilliCelsius(QByteArrayView text);
std::optional<double> readCelsius(const QString& input);
// Revolutions per minute, a plain integer.
std::optional<double> readRpm(const QString& input);
