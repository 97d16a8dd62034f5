/*
 * Turns a health report into the certificate page and writes it out. reportModel combines the
 * report with the latest SSD and RAM results from the store. reportView builds a ReportPage while
 * a light-palette scope is active. Each export takes a model and returns a ShownText message for
 * the user.
 */
#include "report/views/report_export.h"

#include "foundation/lang.h"
#include "platform/file_reveal.h"
#include "report/export_names.h"
#include "report/views/exporter.h"
#include "report/views/pdf_save_panel.h"
#include "report/views/report_card.h"

#include <QFileInfo>

namespace Exporter {

ReportCardModel reportModel(const HealthReport& report, const UserDefaults& store)
{
    return ReportCardModel::make(report, PerfStore::lastSSD(store), PerfStore::lastRAM(store));
}

std::unique_ptr<QWidget> reportView(const ReportCardModel& model)
{
    // The light scope lasts until this function returns, so it covers the construction of the
    // page.
    const Ink::LightScope light;
    return std::make_unique<ReportPage>(model);
}

ShownText exportPDFInteractive(QWidget* parent, const HealthReport& report, const ReportCardModel& model,
                               const AskPath& ask, const std::function<void(const QString&)>& reveal)
{
    // The page is built only when the save panel calls this factory.
    const auto page = [&model] { return reportView(model); };
    // When no ask function is given, the standard dialog is used.
    return PdfSavePanel::save(parent, fileBase(report), page, ask ? ask : PdfSavePanel::askWithDialog,
                              reveal);
}

ShownText savePNGToDesktop(const HealthReport& report, const ReportCardModel& model, const QString& desktop,
                           const std::function<void(const QString&)>& reveal)
{
    if (desktop.isEmpty())
        return {};
    const QString target = uniqueURL(desktop, fileBase(report), QStringLiteral("png"));
    const std::unique_ptr<QWidget> page = reportView(model);
    // An empty target gives a generic failure message without a reason.
    if (target.isEmpty())
        return ShownText([] { return L("Không lưu được ảnh."); });
    if (const WriteResult written = writePNG(*page, target, 2.0, true, true); !written)
        return ShownText([written] { return L("Không lưu được ảnh: %@", written.reason()); });
    // A reveal function passed in takes the place of the platform's file reveal.
    if (reveal)
        reveal(target);
    else
        FileReveal::reveal(target);
    return ShownText([name = QFileInfo(target).fileName()] { return L("Đã lưu ảnh ra Desktop: %@", name); });
}

} // namespace Exporter
