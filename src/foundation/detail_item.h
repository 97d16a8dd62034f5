#pragma once

#include "foundation/ink.h"

#include <QString>
#include <QUuid>

#include <optional>

// One labelled row of a detail grid: the SSD facts of the health report and the memory facts of
// the RAM test card. Texts are already translated and formatted.
struct DetailItem {
    QUuid id = QUuid::createUuid(); // a fresh identity for every row built
    QString label;
    QString value;
    std::optional<Level> level; // colours the value; absent for a neutral fact
    QString help;               // the row's tooltip
};

inline DetailItem detailItem(const QString& label, const QString& value, std::optional<Level> level,
                             const QString& help)
{
    DetailItem d;
    d.label = label;
    d.value = value;
    d.level = level;
    d.help = help;
    return d;
}
