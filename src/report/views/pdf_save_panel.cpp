#include "report/views/pdf_save_panel.h"

#include "foundation/lang.h"
#include "platform/file_reveal.h"
#include "platform/xdg_dirs.h"
#include "report/views/exporter.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

namespace PdfSavePanel {

QString startFolder()
{
    const QString folder = XdgDirs::forThisUser().userDirs.value(QStringLiteral("DESKTOP"));
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

QString askWithDialog(QWidget* parent, const QString& folder, const QString& name)
{
    QFileDialog dialog(parent);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // The dialog asks before replacing a file (ConfirmOverwrite is on by default).
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

QString save(QWidget* parent, const QString& suggestedName, const MakePage& makePage, const AskPath& ask,
             const std::function<void(const QString& path)>& reveal)
{
    QString name = suggestedName;
    if (!name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        name += QStringLiteral(".pdf");
    const QString path = ask(parent, startFolder(), name);
    if (path.isEmpty())
        return {};
    const std::unique_ptr<QWidget> page = makePage ? makePage() : nullptr;
    if (!page || !Exporter::writePDF(*page, path))
        return L("Không lưu được PDF.");
    if (reveal)
        reveal(path);
    else
        FileReveal::reveal(path);
    return L("Đã lưu %@", QFileInfo(path).fileName());
}

} // namespace PdfSavePanel
