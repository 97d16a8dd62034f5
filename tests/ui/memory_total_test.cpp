// A machine whose kernel keeps part of the memory for itself: every place that names the memory
// total names the installed memory, written the same way.

#include "test_support.h"

#include "foundation/formatting.h"
#include "health/health_scanner.h"
#include "monitor/monitor.h"
#include "monitor/monitor_rules.h"
#include "perf/perf_rules.h"
#include "perf/ram_probe.h"
#include "ui/dashboard_figures.h"
#include "ui/popover_rules.h"

#include <gtest/gtest.h>

namespace {

// 24 GiB installed in 192 blocks of 128 MiB, of which the kernel reports 23.5 GiB as MemTotal.
struct KeptMemoryMachine {
    // block_size_bytes is hexadecimal, as the kernel writes it, which is how 8000000 comes to 128
    // MiB. The block count is the number of memoryN directories.
    KeptMemoryMachine()
    {
        t.write(QStringLiteral("sys/devices/system/memory/block_size_bytes"), "8000000\n");
        for (int i = 0; i < 192; ++i)
            t.mkdir(QStringLiteral("sys/devices/system/memory/memory%1").arg(i));
        t.write(QStringLiteral("proc/meminfo"), "MemTotal: 24682132 kB\nAnonPages: 4000000 kB\n");
    }
    TempTree t;
};

// Every command gives an empty result, so each figure must come from the files in the tree.
ToolResult noTool(const QString&, const QStringList&, double)
{
    return {};
}

} // namespace

TEST(MemoryTotal, ThePopoverTheMonitorThePerformanceTabAndTheReportAgree)
{
    KeptMemoryMachine pc;
    Monitor monitor(Monitor::Sources{pc.t.root(), {}, {}, {}});
    // Both languages must give the same text, 24 GB, in every place.
    for (const bool en : {false, true}) {
        EnScope lang(en);
        const QString total = u8("24 GB");
        EXPECT_EQ(fmtMemory(monitor.ramTotal()), total);

        const QList<PopoverRules::Mini> cards = PopoverRules::liveCards(LiveFigures::read(monitor));
        ASSERT_GE(cards.size(), 2);
        // The second live card ends in the total after a slash, with the used part before it.
        EXPECT_TRUE(cards[1].value.endsWith(u'/' + total)) << cards[1].value.toStdString();

        const MonitorFigures figures = MonitorFigures::read(monitor, 4);
        const QString card = MonitorRules::ramValue(figures.ramUsed, figures.ramTotal);
        EXPECT_TRUE(card.endsWith(QStringLiteral(" / ") + total)) << card.toStdString();

        // The performance tab's first RAM row is the total alone.
        const QList<DetailItem> rows = PerfRules::ramRows(RAMProbe::read(pc.t.root(), noTool));
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.first().value, total);

        ScanSources sources;
        sources.root = pc.t.root();
        sources.run = noTool;
        EXPECT_EQ(Scanner::readMachine(sources).memory, total);
    }
}

TEST(MemoryTotal, WholeGigabytesAndADashForNothingRead)
{
    constexpr std::uint64_t GiB = 1ull << 30;
    // Bytes are cut down to whole GiB, so one byte under 16 GiB is 15 GB. Zero means nothing was
    // read and shows the dash.
    const struct {
        std::uint64_t bytes;
        const char* text;
    } cases[] = {{24 * GiB, "24 GB"}, {16 * GiB - 1, "15 GB"}, {GiB, "1 GB"}, {0, "—"}};
    for (const auto& c : cases)
        EXPECT_EQ(fmtMemory(c.bytes), u8(c.text)) << c.bytes;
}
