/*
 * Picks the per-die temperature inputs out of the hwmon chips and averages their readings. For
 * coretemp chips, inputs labelled "Core …" are used; for k10temp or zenpower, the Tccd inputs are
 * used.
 */
#include "platform/die_sensors.h"

QStringList dieTemperatureInputs(const QList<HwmonChip>& chips)
{
    QStringList out;
    for (const HwmonChip& chip : chips) {
        if (chip.name == u"coretemp") {
            for (const HwmonInput& t : chip.temps) {
                if (t.label.startsWith(u"Core "))
                    out.append(t.input);
            }
        } else if (chip.name == u"k10temp" || chip.name == u"zenpower") {
            QStringList dies;
            QString tdie;
            for (const HwmonInput& t : chip.temps) {
                if (t.label.startsWith(u"Tccd"))
                    dies.append(t.input);
                else if (t.label == u"Tdie")
                    tdie = t.input;
            }
            // Tdie is used only when the chip showed no Tccd label, so one chip never adds both
            // kinds.
            if (dies.isEmpty() && !tdie.isEmpty())
                dies.append(tdie);
            out += dies;
        }
    }
    return out;
}

std::optional<double> meanDieTemperature(const QStringList& inputs)
{
    double sum = 0;
    int count = 0;
    for (const QString& input : inputs) {
        const auto c = readCelsius(input);
        // Readings at or below 0 or at or above 130 are skipped. For example, 45, 0 and 55 give
        // (45 + 55) / 2 = 50.
        if (c && *c > 0 && *c < 130) {
            sum += *c;
            ++count;
        }
    }
    // With no usable reading the result is nullopt, not a division by zero.
    if (count == 0)
        return std::nullopt;
    return sum / count;
}
