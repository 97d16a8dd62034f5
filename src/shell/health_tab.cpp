/*
 * One table maps each tab to its raw string and its untranslated title, and every function here
 * reads through it.
 */
#include "shell/health_tab.h"

#include "foundation/lang.h"

namespace {

struct TabRow {
    HealthTab tab;
    const char* raw;
    const char* title;
};

// Rows must stay in enum order: row() indexes by the enum's value, so a row out of place would
// hand back another tab's strings.
constexpr std::array<TabRow, 4> kTabRows = {{
    {HealthTab::overview, "overview", "Tổng quan kiểm tra"},
    {HealthTab::battery, "battery", "Pin"},
    {HealthTab::ssd, "ssd", "Ổ SSD"},
    {HealthTab::perf, "perf", "Hiệu năng"},
}};

const TabRow& row(HealthTab tab)
{
    return kTabRows[static_cast<size_t>(tab)];
}

} // namespace

namespace HealthTabs {

const std::array<HealthTab, 4>& allCases()
{
    static constexpr std::array<HealthTab, 4> all = {HealthTab::overview, HealthTab::battery, HealthTab::ssd,
                                                     HealthTab::perf};
    return all;
}

QString rawValue(HealthTab tab)
{
    return QString::fromLatin1(row(tab).raw);
}

// A linear search by exact match; an unknown or differently cased string gives nullopt.
std::optional<HealthTab> fromRawValue(const QString& raw)
{
    for (const TabRow& r : kTabRows) {
        if (raw == QLatin1StringView(r.raw))
            return r.tab;
    }
    return std::nullopt;
}

QString title(HealthTab tab)
{
    // L translates the title on each call, so a change of language shows at the next read.
    return L(row(tab).title);
}

} // namespace HealthTabs
