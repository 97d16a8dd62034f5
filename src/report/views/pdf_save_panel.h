#pragma once

#include "foundation/shown_text.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

// Saving a one-page PDF where the user chooses: a save panel that starts on the Desktop with a
// suggested name, asks before replacing a file and adds ".pdf" to a name without it; the page is
// built after the panel closed and written through the exporter (light, atomically replacing).
// Used by the report certificate and the inspection sheet.
//
//   const ShownText status = PdfSavePanel::save(window(), suggestedName,
//                                               [&] { return std::make_unique<UsedMacSheet>(report, model);
//                                               });
//   statusLabel->setText(status.text()); // "Đã lưu …", "Không lưu được PDF." or "" when cancelled
namespace PdfSavePanel {

// Asks for the path to save to; empty when the user cancelled. `folder` may be empty.
using AskPath = std::function<QString(QWidget* parent, const QString& folder, const QString& name)>;
// Makes the page to print.
using MakePage = std::function<std::unique_ptr<QWidget>()>;

// The panel: a window-modal file dialog for PDF files with "pdf" as its default suffix.
QString askWithDialog(QWidget* parent, const QString& folder, const QString& name);

// The whole flow; returns the status line to show, made in the language it is read in:
// L("Đã lưu %@", file name) after a successful write (the file is then revealed),
// L("Không lưu được PDF: %@", reason) after a failed one, and none when the user cancelled (nothing
// is written, the previous status goes away).
ShownText save(QWidget* parent, const QString& suggestedName, const MakePage& makePage,
               const AskPath& ask = askWithDialog,
               const std::function<void(const QString& path)>& reveal = {});

// The Desktop folder the panel starts in; empty when the user has none.
QString startFolder();

} // namespace PdfSavePanel
