#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The program's file dialogs and questions, the only place that opens Qt's: each speaks the
// interface's language (its own titles, labels and buttons), takes the current look, and ignores a
// Return, Enter or Escape held from before it opened (HeldKeyGuard). All run modally on the main
// thread.
//
//   const QString path = Dialogs::saveFile(window(), {L("Lưu PDF"), desktop, "a.pdf", "PDF (*.pdf)", "pdf"});
//   if (Dialogs::ask(title, detail, L("Đưa vào Thùng rác"))) …
namespace Dialogs {

struct SaveFile {
    QString title;
    QString folder; // where it opens; empty for the dialog's own default
    QString name;   // the suggested file name
    QString filter; // e.g. "PDF (*.pdf)"
    QString suffix; // added to a name typed without one
};

// A window-modal save dialog; before accepting an existing file it asks whether to replace it. The
// chosen path, or empty when the user cancelled.
QString saveFile(QWidget* parent, const SaveFile& ask);

// An open dialog for one or more existing files; empty when the user cancelled.
QStringList openFiles(QWidget* parent, const QString& title, const QString& filter);

// A question titled with the product name: `title`, `text` below it (both plain text), the
// action's `button` first and default, "Huỷ" second; `critical` gives it the warning look. True only
// when the action's button was chosen. Without a parent it stands over the active window.
bool ask(const QString& title, const QString& text, const QString& button, bool critical = false,
         QWidget* parent = nullptr);

} // namespace Dialogs
