#pragma once

#include "platform/file_write.h"
#include "report/views/pdf_save_panel.h"
#include "usedmac/views/used_mac_sheet.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class UsedMacModel;
class UserDefaults;

// Saving the inspection sheet as a PDF file.
namespace UsedMacExport {

// The sheet of the report and the inspection as they are now, with the performance tests' summary
// line when one is given.
std::unique_ptr<UsedMacSheet> sheet(const HealthReport& report, const UsedMacModel& um,
                                    const QDateTime& now = QDateTime::currentDateTime(),
                                    const std::optional<QString>& perf = std::nullopt);

// Writes the sheet as a one-page PDF at path, light whatever the look; a file already there is
// replaced only by a complete new one. A failure says why.
WriteResult writeSheet(const QString& path, const HealthReport& report, const UsedMacModel& um,
                       const std::optional<QString>& perf = std::nullopt);

// The save flow: a panel that suggests "PhieuKiemTraMayCu-<stamp>.pdf" on the Desktop, then the
// sheet built when the user confirms (with the performance results stored in store), written and
// revealed. Returns "Đã lưu <name>", "Không lưu được PDF: …", or nothing when the user cancelled
// (nothing is written), made in the language it is read in.
ShownText exportInteractive(QWidget* parent, const HealthReport& report, const UsedMacModel& um,
                            const UserDefaults& store,
                            const PdfSavePanel::AskPath& ask = PdfSavePanel::askWithDialog,
                            const std::function<void(const QString& path)>& reveal = {});

} // namespace UsedMacExport
