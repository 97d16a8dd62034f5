#include "shell/todos.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "foundation/text_tools.h"
#include "health/health_report.h"
#include "monitor/monitor.h"
#include "shell/app_state.h"
#include "tools/tools_model.h"

QStringList todoList(const HealthReport& report, const TodoInputs& in)
{
    QStringList out;
    // Triggers from 500,000,000 bytes upward.
    if (in.knownJunk > 499'999'999)
        out << L("Dọn %@ rác", fmtGB(in.knownJunk));
    const SSDInfo& ssd = report.ssd;
    if (ssd.totalBytes > 0) {
        // For example, 30 GB free of 250 GB is 0.12, under 0.15, giving "12%"; an unknown total of
        // 0 skips the check.
        const double free = double(ssd.freeBytes) / double(ssd.totalBytes);
        if (free < 0.15)
            out << L("SSD còn trống %@%", roundHalfAway(free * 100));
    }
    if (report.battery.present && report.battery.needsReplacement())
        out << L("Pin nên thay");
    // Any SMART status other than "verified" in any letter case, and other than the dash, counts
    // as an error.
    if (ssd.smartStatus.toLower() != u"verified" && ssd.smartStatus != u"—")
        out << L("SSD báo lỗi — sao lưu ngay");
    // A total of 0 becomes 1, so the division below never divides by zero.
    const double total = in.ramTotal == 0 ? 1.0 : double(in.ramTotal);
    if (double(in.ramUsed) / total > 0.9)
        out << L("RAM đang dùng nhiều");
    // No temperature reading adds nothing; 90 °C or more does.
    if (in.tempC && *in.tempC >= 90)
        out << L("Máy đang nóng");
    if (in.over1GB > 0)
        out << L("%@ file > 1 GB", in.over1GB);
    if (in.unusedApps > 0)
        out << L("%@ app lâu không dùng", in.unusedApps);
    // Only more than four of the user's own items count, so 5 is the first that shows.
    if (in.activeUserStartup > 4)
        out << L("%@ mục khởi động của bạn", in.activeUserStartup);
    return out;
}

std::int64_t knownJunk(const AppState& state)
{
    // Until a junk scan of this run has ended, the figure stored by the last scan stands.
    if (!state.junkScannedAt())
        return state.lastJunk();
    std::int64_t bytes = 0;
    // Only caches and logs are summed; other junk kinds are left out of the figure.
    for (const JunkCategory& c : state.junk())
        if (c.kind == JunkKind::caches || c.kind == JunkKind::logs)
            for (const JunkItem& item : c.items)
                bytes += item.size;
    return bytes;
}

QStringList stateTodos(const AppState& state)
{
    TodoInputs in;
    in.knownJunk = knownJunk(state);
    if (const Monitor* m = state.monitor()) {
        in.ramUsed = m->ramUsed();
        in.ramTotal = m->ramTotal();
        in.tempC = m->tempC();
    }
    if (const ToolsModel* t = state.tools()) {
        in.over1GB = t->over1GB();
        // An unknown unused-app count counts as 0, which adds no to-do.
        in.unusedApps = t->unusedAppCount().value_or(0);
        in.activeUserStartup = int(t->activeUserStartup().size());
    }
    return todoList(state.report(), in);
}
