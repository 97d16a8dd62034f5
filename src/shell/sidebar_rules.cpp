/*
 * Builds the sidebar's content. SidebarFigures::read takes one snapshot of counts from the app
 * state, and entries() lists sections and rows in drawing order. badge() turns a snapshot into the
 * short text at a row's end, and lit() decides which rows are highlighted. A figure stays absent
 * while its model is missing or not loaded, and an absent figure hides its badge. SidebarFigures
 * compares member-wise, so two snapshots can be compared to skip a redraw.
 */
#include "shell/sidebar_rules.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "kit/kit_math.h"
#include "monitor/history_store.h"
#include "monitor/monitor.h"
#include "security/security_model.h"
#include "security/sell_prep_model.h"
#include "shell/app_state.h"
#include "tools/tools_model.h"

SidebarFigures SidebarFigures::read(const AppState& state)
{
    SidebarFigures f;
    // Battery presence later picks the health row's title in entries().
    f.batteryPresent = state.report().battery.present;
    // The figure stored by the last finished scan; the junk operations refine it once they run.
    f.knownJunk = state.lastJunk();
    // The sampler's figure: the sidebar redraws on the ticks that move it.
    f.cpu = state.monitor() ? state.monitor()->cpu() : 0;
    if (const ToolsModel* t = state.tools()) {
        // Until a large-file scan has finished, over1GB stays absent, so the badge hides instead
        // of showing 0.
        if (t->fileScan())
            f.over1GB = t->over1GB();
        f.unusedApps = t->unusedAppCount();
        if (t->startupItems())
            f.activeStartup = int(t->activeStartup().size());
    }
    // A reading without a verdict is no warning.
    if (const SecurityModel* security = state.security(); security && security->status()) {
        const std::optional<Level> level = security->status()->level();
        f.securityWarn = level && *level != Level::ok;
    }
    // Zero recorded days is treated as no history, so the badge hides instead of reading "0 ngày".
    if (const HistoryStore* history = state.history(); history && history->dayCount() > 0)
        f.historyDays = history->dayCount();
    if (const SellPrepModel* sellPrep = state.sellPrep())
        f.sellPrepDone = static_cast<int>(sellPrep->done().size());
    // The checklist and valuation models publish none of their figures yet: those badges
    // stay hidden.
    return f;
}

namespace SidebarRules {

QList<Entry> entries(bool batteryPresent)
{
    // Sections carry Screen::home only as filler; only an item's screen is ever read.
    const auto section = [](const QString& title, bool spaceAbove) {
        return Entry{Entry::section, title, Screen::home, spaceAbove};
    };
    const auto item = [](Screen screen, const QString& title) {
        return Entry{Entry::item, title, screen, false};
    };
    // This is drawing order, not enum order: monitor, second in the enum, comes after startup
    // here. Care has no row of its own.
    return {
        section(L("Chăm sóc"), false),
        item(Screen::home, L("Tổng quan")),
        item(Screen::clean, L("Dọn máy")),
        item(Screen::bigfiles, L("File lớn")),
        item(Screen::uninstall, L("Ứng dụng")),
        item(Screen::startup, L("Khởi động")),
        item(Screen::monitor, L("Theo dõi")),
        section(L("Sức khoẻ"), true),
        item(Screen::health, batteryPresent ? L("Pin & SSD") : L("SSD & máy")),
        item(Screen::history, L("Lịch sử")),
        item(Screen::report, L("Giấy khám")),
        item(Screen::security, L("Bảo mật")),
        section(L("Mua bán máy"), true),
        item(Screen::usedmac, L("Kiểm tra máy cũ")),
        item(Screen::lock, L("Khoá & bảo hành")),
        item(Screen::sellprep, L("Chuẩn bị bán máy")),
        section(QStringLiteral("Quenmart"), true), // the shop's name, the same in every language
        item(Screen::valuation, L("Định giá máy")),
        item(Screen::advisor, L("Nâng cấp máy")),
    };
}

std::optional<QString> badge(Screen screen, const SidebarFigures& f)
{
    const auto number = [](const std::optional<int>& n) -> std::optional<QString> {
        if (!n)
            return std::nullopt;
        return QString::number(*n);
    };
    const auto ofTotal = [](int done, int total) -> std::optional<QString> {
        if (done <= 0)
            return std::nullopt;
        return QString::number(done) + u'/' + QString::number(total);
    };
    switch (screen) {
    case Screen::clean:
        // Any known junk of at least one byte shows, formatted by fmtGB; 0 hides the badge.
        if (f.knownJunk >= 1)
            return fmtGB(f.knownJunk);
        return std::nullopt;
    case Screen::bigfiles:
        return number(f.over1GB);
    case Screen::uninstall:
        return number(f.unusedApps);
    case Screen::startup:
        return number(f.activeStartup);
    case Screen::monitor:
        // Always shows, even when the figure is 0.
        return KitMath::percentText(f.cpu);
    case Screen::history:
        if (!f.historyDays)
            return std::nullopt;
        // For example, 12 days gives "12 ngày" before translation.
        return L("%@ ngày", *f.historyDays);
    case Screen::security:
        if (f.securityWarn)
            return QStringLiteral("!");
        return std::nullopt;
    case Screen::usedmac:
        // ofTotal hides the badge until at least one step is done; 3 done out of kUsedMacSteps
        // gives "3/15".
        return ofTotal(f.usedMacDone, kUsedMacSteps);
    case Screen::sellprep:
        return ofTotal(f.sellPrepDone, kSellPrepItems);
    case Screen::valuation:
        if (f.valuationPhotos > 0)
            return QString::number(f.valuationPhotos);
        return std::nullopt;
    case Screen::home:
    case Screen::health:
    case Screen::report:
    case Screen::care:
    case Screen::lock:
    case Screen::advisor:
        // These screens never get a badge; listing them keeps the switch covering every enum
        // value.
        break;
    }
    return std::nullopt;
}

bool lit(Screen row, Screen current)
{
    // The care screen has no row, so the clean row stays highlighted while care is shown.
    return row == current || (row == Screen::clean && current == Screen::care);
}

} // namespace SidebarRules
