#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;

// Saving a one-page PDF where the user chooses: a save panel that starts on the Desktop with a
// suggested name, asks before replacing a file and adds ".pdf" to a name without it; the page is
// built after the panel closed and written through the exporter (light, atomically replacing).
// Used by the report certificate and the inspection sheet.
//
//   const QString status = PdfSavePanel::save(window(), suggestedName,
//                                             [&] { return std::make_unique<UsedMacSheet>(report, model); });
//   statusLabel->setText(status); // "Đã lưu …", "Không lưu được PDF." or "" when cancelled
namespace PdfSavePanel {

// Asks for the path to save to; empty when the user cancelled. `folder` may be empty.
using AskPath = std::function<QString(QWidget* parent, const QString& folder, const QString& name)>;
// Makes the page to print.
using MakePage = std::function<std::unique_ptr<QWidget>()>;

// The panel: a window-modal file dialog for PDF files with "pdf" as its default suffix.
QString askWithDialog(QWidget* parent, const QString& folder, const QString& name);

// The whole flow; returns the status text to show: L("Đã lưu %@", file name) after a successful
// write (the file is then revealed), L("Không lưu được PDF.") after a failed one, and an empty
// text when the user cancelled (nothing is written, the previous status goes away).
QString save(QWidget* parent, const QString& suggestedName, const MakePage& makePage,
             const AskPath& ask = askWithDialog, const std::function<void(const QString& path)>& reveal = {});

// The Desktop folder the panel starts in; empty when the user has none.
QString startFolder();

} // namespace PdfSavePanel
