#pragma once

#include "health/battery_facts.h"
#include "health/battery_model_table.h"

#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// The analysis' own three-step severity.
enum class BatteryLevel { info = 0, warn = 1, bad = 2 };
std::optional<BatteryLevel> batteryLevelFromRaw(int raw);

enum class BatteryVerdict { ok, replaced, tampered, worn, noData };

// One finding of the analysis; texts already translated.
struct BatterySignal {
    QString id;
    BatteryLevel level = BatteryLevel::info;
    bool tamper = false;
    QString title;
    QString detail;
};

// A label or key with its value, as the battery screens show them.
struct TextRow {
    QString label;
    QString value;
};

// The battery facts judged against the factory battery of the model.
struct BatteryAnalysis {
    BatteryFacts facts;
    QString model;
    std::optional<BatterySpec> spec;
    std::optional<std::int64_t> reportedPct;
    std::optional<std::int64_t> truePct;
    QList<BatterySignal> signals; // in the order the tests ran
    BatteryVerdict verdict = BatteryVerdict::noData;
    std::optional<QDate> mfgDate;
    std::optional<std::int64_t> ageMonths;

    // The factory capacity in mAh; absent without a table row.
    std::optional<std::int64_t> standardMAh() const;
    bool serviceRecommended() const;
    bool hasSignal(const QString& id) const;

    // Texts, in the interface language at the time of asking (battery_texts.cpp).
    QString headline() const;
    BatteryLevel level() const;
    QString shortLine() const;
    QString alertLine() const;
    std::optional<QString> ageText() const;
    QString chargeText() const;
    QList<TextRow> factRows() const;
    QList<TextRow> techRows() const;
    QString reportText() const;
};
