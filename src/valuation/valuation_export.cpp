/*
 * Writes one valuation request to disk through the Io operations. It creates a dated folder under
 * base with the first free name, then a photo subfolder holding each photo's JPEG, then the
 * rendered sheet PNG, then the message text. Each step returns a ValError with its reason as soon
 * as it fails, and files written before the failure stay in place. On success it returns the
 * paths, the message and the mail subject.
 */
#include "valuation/valuation_export.h"

#include "foundation/lang.h"
#include "platform/file_write.h"
#include "valuation/send_method.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace ValuationExport {

namespace {

ValError failed(const WriteResult& written)
{
    // The reason is captured by value, and the text is rebuilt in whatever language is current
    // when it is shown.
    return ValError{ShownText([written] { return L("Không lưu được: %@", written.reason()); })};
}

ValError failed(int error)
{
    return ValError{ShownText([error] { return L("Không lưu được: %@", fileErrorText(error)); })};
}

int systemMakeDir(const QString& path, mode_t mode)
{
    // Gives 0 on success and errno otherwise, which is the contract Io::makeDir expects.
    return ::mkdir(QFile::encodeName(path).constData(), mode) == 0 ? 0 : errno;
}

} // namespace

Io Io::system(SheetWriter sheet)
{
    return Io{systemMakeDir, FileWrite::writeNew, FileWrite::writeReplacing, std::move(sheet)};
}

QString folderName(const QDateTime& date)
{
    // Converted to local time first, so the name carries the user's calendar day rather than the
    // UTC one.
    const QDate day = date.toLocalTime().date();
    return QStringLiteral("Kelvaro-DinhGia-") +
           QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day());
}

std::variant<ValOutput, ValError> write(const ValSummary& summary, const QList<ValPhoto>& photos,
                                        const QString& base, const Io& io)
{
    const QString name = folderName(summary.date);
    QString folder = QDir(base).filePath(name);
    int error = io.makeDir(folder, 0755);
    // Only a name collision moves on to -2, -3 and so on up to kLastNumber. If the base name and
    // -2 exist, -3 is used. Any other error, or EEXIST at 999, ends the write.
    for (int n = 2; error == EEXIST && n <= kLastNumber; ++n) {
        folder = QDir(base).filePath(name + u'-' + QString::number(n));
        error = io.makeDir(folder, 0755);
    }
    if (error != 0)
        return failed(error);

    ValOutput out;
    out.folder = folder;
    const QString photoFolder = QDir(folder).filePath(QStringLiteral("Anh"));
    if (const int e = io.makeDir(photoFolder, 0777); e != 0)
        return failed(e);
    for (qsizetype i = 0; i < photos.size(); ++i) {
        // Numbered from 1 with two digits, in list order: the third photo is anh-03.jpg.
        const QString path = QDir(photoFolder).filePath(QString::asprintf("anh-%02d.jpg", int(i + 1)));
        if (const WriteResult written = io.writeNew(path, photos.at(i).jpeg); !written)
            return failed(written);
        out.photos.append(path);
    }

    out.sheet = QDir(folder).filePath(QStringLiteral("PhieuDinhGia.png"));
    QList<QImage> thumbs;
    for (const ValPhoto& p : photos)
        thumbs.append(p.thumb);
    // An empty SheetWriter fails the write here, after the photos are already on disk.
    if (!io.sheet)
        return ValError{ShownText([] { return L("Không tạo được ảnh phiếu."); })};
    if (const WriteResult written = io.sheet(summary, thumbs, out.sheet); !written)
        return ValError{ShownText([written] { return L("Không tạo được ảnh phiếu: %@", written.reason()); })};

    out.messageFile = QDir(folder).filePath(QStringLiteral("TinNhan.txt"));
    out.message = summary.message();
    out.subject = SendMail::subject(summary.model);
    // The message is written last, through writeAtomic, so it replaces an existing file of that
    // name.
    if (const WriteResult written = io.writeAtomic(out.messageFile, out.message.toUtf8()); !written)
        return failed(written);
    return out;
}

} // namespace ValuationExport
