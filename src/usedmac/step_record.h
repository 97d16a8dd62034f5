#pragma once

#include <QString>

#include <optional>

// The outcome of one inspection step, in this order; raw values "none", "pass", "fail", "skip".
enum class StepResult { none, pass, fail, skip };

QString rawValue(StepResult result);
std::optional<StepResult> stepResultFromRaw(const QString& raw);
// "—" for none (never translated); "Đạt", "Lỗi", "Bỏ qua" in the interface language.
QString label(StepResult result);

// One step's result and the user's free-text note. A step without a record reads as the default.
struct StepRecord {
    StepResult result = StepResult::none;
    QString note;

    bool operator==(const StepRecord&) const = default;
};
