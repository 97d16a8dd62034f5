#include "kit/views/dialogs.h"

#include "foundation/ink.h"
#include "foundation/lang.h"
#include "kit/views/control_look.h"
#include "kit/views/held_key_guard.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Qt's dialogs are windows of their own: they take the look and language here.
int run(QDialog& dialog)
{
    dialog.setPalette(themedPalette(Ink::dark()));
    dialog.setLocale(themedLocale(Lang::en()));
    const HeldKeyGuard guard(&dialog);
    return dialog.exec();
}

// Qt's own widget dialog (a desktop's native one would ignore the labels), in our words. A save
// dialog asks about replacing a file itself, so the question is ours too.
class FileDialog : public QFileDialog {
public:
    FileDialog(QWidget* parent, const QString& title, const QString& filter, bool save) : QFileDialog(parent)
    {
        setOption(DontUseNativeDialog);
        setWindowTitle(title);
        setNameFilter(filter);
        setAcceptMode(save ? AcceptSave : AcceptOpen);
        setFileMode(save ? AnyFile : ExistingFiles);
        setOption(DontConfirmOverwrite, true);
        setLabelText(LookIn, L("Thư mục:"));
        setLabelText(FileName, L("Tên file:"));
        setLabelText(FileType, L("Loại file:"));
        setLabelText(Accept, save ? L("Lưu") : L("Mở"));
        setLabelText(Reject, L("Huỷ"));
    }

    void accept() override
    {
        const QFileInfo target(selectedFiles().value(0));
        if (acceptMode() == AcceptSave && target.exists() && !target.isDir() &&
            !Dialogs::ask(L("“%@” đã có. Thay thế?", target.fileName()),
                          L("File đang có sẽ bị thay bằng file mới."), L("Thay thế"), true, this))
            return;
        QFileDialog::accept();
    }
};

} // namespace

namespace Dialogs {

QString saveFile(QWidget* parent, const SaveFile& ask)
{
    FileDialog dialog(parent, ask.title, ask.filter, true);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setDefaultSuffix(ask.suffix);
    if (!ask.folder.isEmpty())
        dialog.setDirectory(ask.folder);
    dialog.selectFile(ask.name);
    if (run(dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

QStringList openFiles(QWidget* parent, const QString& title, const QString& filter)
{
    FileDialog dialog(parent, title, filter, false);
    dialog.setWindowModality(Qt::WindowModal);
    if (run(dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

bool ask(const QString& title, const QString& text, const QString& button, bool critical, QWidget* parent)
{
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setIcon(critical ? QMessageBox::Warning : QMessageBox::NoIcon);
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(L("{app}"));
    box.setText(title);
    box.setInformativeText(text);
    // The informative line is drawn by a label of its own, which would read markup.
    if (auto* info = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        info->setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(button, QMessageBox::AcceptRole);
    box.addButton(L("Huỷ"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.raise();
    box.activateWindow();
    run(box);
    return box.clickedButton() == yes;
}

} // namespace Dialogs
