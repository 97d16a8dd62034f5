#pragma once

#include "foundation/shown_text.h"
#include "report/report_card_model.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;
class UserDefaults;

// The two exports of the health certificate: a PDF where the user chooses and a PNG on the
// Desktop. Both render the page light, in the interface language, on the main thread.
namespace Exporter {

// The latest speed and RAM tests in store, as the certificate shows them.
ReportCardModel reportModel(const HealthReport& report, const UserDefaults& store);

// The printable page: the certificate on a grey margin, 468 points wide; built in the light
// palette.
std::unique_ptr<QWidget> reportView(const ReportCardModel& model);

// Asks where to save (a dialog on the Desktop with fileBase + ".pdf"), writes the page and reveals
// it. Returns "Đã lưu …", "Không lưu được PDF: …" or nothing when the user cancelled, made in the
// language it is read in. ask and reveal stand in for the dialog and the file manager in tests.
using AskPath = std::function<QString(QWidget* parent, const QString& folder, const QString& name)>;
ShownText exportPDFInteractive(QWidget* parent, const HealthReport& report, const ReportCardModel& model,
                               const AskPath& ask = {},
                               const std::function<void(const QString&)>& reveal = {});

// Writes the page at scale 2 under a new name in desktop (fileBase.png, else numbered) and reveals
// it. Returns "Đã lưu ảnh ra Desktop: …", "Không lưu được ảnh: …" or nothing without a Desktop, made
// in the language it is read in.
ShownText savePNGToDesktop(const HealthReport& report, const ReportCardModel& model, const QString& desktop,
                           const std::function<void(const QString&)>& reveal = {});

} // namespace Exporter
