#pragma once

#include "health/battery_analysis.h"
#include "health/battery_facts.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace BatteryTruth {

// The whole battery analysis: a pure function of the facts, the model identifier and the clock.
BatteryAnalysis analyze(const BatteryFacts& facts, const QString& model, const QDateTime& now);

// The date of manufacture components as a calendar date; an out-of-month day rolls over.
QDate calendarDate(const DateParts& parts);

// Whole Gregorian months from `from` to `to`; negative spans give 0.
std::int64_t wholeMonths(const QDate& from, const QDate& to);

// A condition text that asks for service: it contains "service" or "replace" in any letter case.
bool asksForService(const std::optional<QString>& condition);

// The month of a date, as every battery text writes it.
QString monthText(const QDate& date);

} // namespace BatteryTruth
