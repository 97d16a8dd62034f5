/*
 * Builds one display line from the newest stored SSD and RAM records, each figure passed through
 * PerfRules and the text through L. The two parts are joined with a middle dot, and the result is
 * absent when neither record exists.
 */
#include "perf/perf_summary.h"

#include "foundation/lang.h"
#include "perf/perf_rules.h"
#include "perf/perf_store.h"

#include <QStringList>

std::optional<QString> perfSummaryLine(const UserDefaults& store)
{
    QStringList parts;
    if (const std::optional<PerfRecord> ssd = PerfStore::lastSSD(store))
        parts << L("SSD ghi %@ / đọc %@ MB/s", PerfRules::wholeSpeed(ssd->writeMBs),
                   PerfRules::wholeSpeed(ssd->readMBs));
    if (const std::optional<PerfRecord> ram = PerfStore::lastRAM(store))
        parts << L("RAM %@ lỗi (%@ GB)", PerfRules::storedCount(ram->errors),
                   PerfRules::storedGB(ram->testedGB));
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" · "));
}
