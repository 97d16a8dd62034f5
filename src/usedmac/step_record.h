#pragma once

#include "foundation/shown_text.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The outcome of one inspection step, in this order; raw values "none", "pass", "fail", "skip".
enum class StepResult { none, pass, fail, skip };

QString rawValue(StepResult result);
std::optional<StepResult> stepResultFromRaw(const QString& raw);
// "—" for none (never translated); "Đạt", "Lỗi", "Bỏ qua" in the interface language.
QString label(StepResult result);

// One step's result, the user's free-text note and what the checks noted beside it. A step without
// a record reads as the default.
struct StepRecord {
    StepRecord(StepResult result = StepResult::none, QString note = {})
        : result(result), note(std::move(note))
    {
    }

    StepResult result;
    QString note;           // the user's words, kept as typed
    QList<ShownText> added; // the checks' notes, each made in the language it is read in

    // The checks' notes, joined by " · ".
    QString addedText() const;
    // The note as the summary and the sheet show it: the checks' notes, then the user's words.
    QString shownNote() const;

    // Equal when the result, the user's words and the checks' notes as read now are.
    bool operator==(const StepRecord& other) const;
};
