/*
 * Runs the PDF save flow. The name gets a .pdf suffix and the user is asked for a path starting on
 * the Desktop. The page is made only after that, then written through Exporter::writePDF and
 * revealed. Each outcome comes back as a ShownText whose message is built each time it is read.
 */
#include "report/views/pdf_save_panel.h"

#include "foundation/lang.h"
#include "kit/views/dialogs.h"
#include "platform/file_reveal.h"
#include "platform/xdg_dirs.h"
#include "report/views/exporter.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace PdfSavePanel {

QString startFolder()
{
    const QString folder = XdgDirs::forThisUser().userDirs.value(QStringLiteral("DESKTOP"));
    // A Desktop entry that is not an existing folder gives empty, so the panel starts with no
    // folder.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

QString askWithDialog(QWidget* parent, const QString& folder, const QString& name)
{
    return Dialogs::saveFile(
        parent, {L("Lưu PDF"), folder, name, QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf")});
}

ShownText save(QWidget* parent, const QString& suggestedName, const MakePage& makePage, const AskPath& ask,
               const std::function<void(const QString& path)>& reveal)
{
    QString name = suggestedName;
    // The check ignores case, so "Report.PDF" is left unchanged.
    if (!name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        name += QStringLiteral(".pdf");
    const QString path = ask(parent, startFolder(), name);
    // On cancel, nothing is made or written, and the empty text clears the status.
    if (path.isEmpty())
        return {};
    const std::unique_ptr<QWidget> page = makePage ? makePage() : nullptr;
    // A missing maker, or one that returns null, gives the plain failure message.
    if (!page)
        return ShownText([] { return L("Không lưu được PDF."); });
    if (const WriteResult written = Exporter::writePDF(*page, path); !written)
        return ShownText([written] { return L("Không lưu được PDF: %@", written.reason()); });
    if (reveal)
        reveal(path);
    else
        FileReveal::reveal(path);
    // Only the file name, not its folder, appears in the status.
    return ShownText([name = QFileInfo(path).fileName()] { return L("Đã lưu %@", name); });
}

} // namespace PdfSavePanel
