/*
 * Derives the summary's counts, subtitle, banner, result pills and printed totals from the step
 * records, recomputing everything on each call and keeping no state.
 */
#include "usedmac/summary_rules.h"

#include "foundation/lang.h"
#include "usedmac/used_step.h"

namespace SummaryRules {

Counts counts(const StepRecords& records)
{
    Counts c;
    // Walks every step rather than the records, so a step with no record lands in notDone.
    for (UsedStep step : UsedSteps::allCases()) {
        switch (AutoRules::rec(records, step).result) {
        case StepResult::pass:
            ++c.pass;
            break;
        case StepResult::fail:
            ++c.fail;
            break;
        case StepResult::skip:
            ++c.skip;
            break;
        case StepResult::none:
            ++c.notDone;
            break;
        }
    }
    return c;
}

QString subtitle(const Counts& c)
{
    return L("%@ đạt · %@ lỗi · %@ bỏ qua · %@ chưa làm", c.pass, c.fail, c.skip, c.notDone);
}

std::optional<Banner> banner(const StepRecords& records)
{
    // A failed lock step wins over any count of failed steps, so at most one banner shows.
    if (AutoRules::rec(records, UsedStep::lock).result == StepResult::fail)
        return Banner{L("Lỗi iCloud/MDM: không nên mua cho tới khi người bán gỡ xong."), Level::bad};
    const int fail = counts(records).fail;
    if (fail > 0)
        return Banner{L("Có %@ mục lỗi — dùng để thương lượng giá hoặc yêu cầu sửa trước khi mua.", fail),
                      Level::warn};
    return std::nullopt;
}

Level pillLevel(StepResult result)
{
    switch (result) {
    case StepResult::fail:
        return Level::bad;
    case StepResult::pass:
        return Level::ok;
    case StepResult::skip:
    case StepResult::none:
        break;
    }
    return Level::warn;
}

std::array<Tile, 3> totals(const StepRecords& records)
{
    const Counts c = counts(records);
    // The third tile is every step neither passed nor failed, so skipped and not-done steps count
    // together.
    return {{
        {QString::number(c.pass), L("Đạt"), Level::ok},
        {QString::number(c.fail), L("Lỗi"), c.fail > 0 ? Level::bad : Level::ok},
        {QString::number(kUsedStepCount - c.pass - c.fail), L("Bỏ qua / chưa làm"), Level::warn},
    }};
}

} // namespace SummaryRules
