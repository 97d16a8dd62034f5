#pragma once

#include "foundation/ink.h"
#include "usedmac/auto_rules.h"
#include "usedmac/step_record.h"

#include <QString>

#include <array>
#include <optional>

// What the inspection's summary and its printed sheet say about the records: pure, texts in the
// interface language of the moment.
namespace SummaryRules {

struct Counts {
    int pass = 0;
    int fail = 0;
    int skip = 0;
    int notDone = 0; // no record, or a record holding only a note

    bool operator==(const Counts&) const = default;
};
Counts counts(const StepRecords& records);

// "3 đạt · 1 lỗi · 0 bỏ qua · 11 chưa làm".
QString subtitle(const Counts& counts);

// At most one banner: a failed lock step first (do not buy), else the number of failed steps.
struct Banner {
    QString text;
    Level level;

    bool operator==(const Banner&) const = default;
};
std::optional<Banner> banner(const StepRecords& records);

// The pill of a step's result: fail bad, pass ok, skip and none warn.
Level pillLevel(StepResult result);

// The sheet's three totals: passed, failed, skipped or not done.
struct Tile {
    QString value;
    QString label;
    Level level;

    bool operator==(const Tile&) const = default;
};
std::array<Tile, 3> totals(const StepRecords& records);

} // namespace SummaryRules
