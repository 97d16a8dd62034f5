/*
 * Builds and saves the inspection sheet. sheet copies the report and the model's records, serial
 * choice, lock and security results into a Content and makes the sheet widget from it. writeSheet
 * stamps the sheet with the current time and writes it through Exporter. exportInteractive gives
 * PdfSavePanel a builder, so the sheet is made only after a path is chosen.
 */
#include "usedmac/views/used_mac_export.h"

#include "perf/perf_summary.h"
#include "report/views/exporter.h"
#include "usedmac/sheet_rules.h"
#include "usedmac/used_mac_model.h"

namespace UsedMacExport {

std::unique_ptr<UsedMacSheet> sheet(const HealthReport& report, const UsedMacModel& um, const QDateTime& now,
                                    const std::optional<QString>& perf)
{
    UsedMacSheet::Content c;
    c.r = report;
    c.records = um.records();
    c.fullSerial = um.fullSerialInSheet();
    c.lock = um.lockAuto();
    c.security = um.securityAuto();
    c.printedAt = now;
    c.perf = perf;
    return std::make_unique<UsedMacSheet>(c);
}

WriteResult writeSheet(const QString& path, const HealthReport& report, const UsedMacModel& um,
                       const std::optional<QString>& perf)
{
    const std::unique_ptr<UsedMacSheet> page = sheet(report, um, QDateTime::currentDateTime(), perf);
    return Exporter::writePDF(*page, path);
}

// The builder captures report, um and store by reference, so save must call it before returning.
// The file name uses the time the panel opens; the sheet uses the time it is built.
ShownText exportInteractive(QWidget* parent, const HealthReport& report, const UsedMacModel& um,
                            const UserDefaults& store, const PdfSavePanel::AskPath& ask,
                            const std::function<void(const QString& path)>& reveal)
{
    // The sheet is built from the report and the records as they are once the user confirms.
    return PdfSavePanel::save(
        parent, SheetRules::fileName(QDateTime::currentDateTime()),
        [&] { return sheet(report, um, QDateTime::currentDateTime(), perfSummaryLine(store)); }, ask, reveal);
}

} // namespace UsedMacExport
