#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The factory battery of one Mac model.
struct BatterySpec {
    double wh = 0;
    double volts = 0;
    int year = 0;
    QString name;
};

namespace BatteryModels {

// One row of the reference: one battery shared by several model identifiers.
struct Row {
    QStringList identifiers;
    BatterySpec spec;
};

// The rows in reference order and the table built from them, each made once.
const QList<Row>& rows();
const QHash<QString, BatterySpec>& table();

// Exact, case-sensitive lookup of a model identifier (compared in NFC).
std::optional<BatterySpec> find(const QString& model);

// wh × 1000 ÷ volts, rounded half away from zero.
std::int64_t factoryMAh(const BatterySpec& spec);

} // namespace BatteryModels
