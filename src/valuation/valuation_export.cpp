#include "valuation/valuation_export.h"

#include "foundation/lang.h"
#include "platform/file_write.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace ValuationExport {

namespace {

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

ValError failed(const QString& reason)
{
    return ValError{L("Không lưu được: %@", reason)};
}

int systemMakeDir(const QString& path, mode_t mode)
{
    return ::mkdir(QFile::encodeName(path).constData(), mode) == 0 ? 0 : errno;
}

// The system's writers: every byte reaches the disk before the file takes its name.
std::optional<QString> reason(const WriteResult& written)
{
    return written ? std::nullopt : std::optional(written.error);
}

std::optional<QString> systemWriteNew(const QString& path, const QByteArray& bytes)
{
    return reason(FileWrite::writeNew(path, bytes));
}

std::optional<QString> systemWriteAtomic(const QString& path, const QByteArray& bytes)
{
    return reason(FileWrite::writeReplacing(path, bytes));
}

} // namespace

Io Io::system(SheetWriter sheet)
{
    return Io{systemMakeDir, systemWriteNew, systemWriteAtomic, std::move(sheet)};
}

QString folderName(const QDateTime& date)
{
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
    for (int n = 2; error == EEXIST && n <= kLastNumber; ++n) {
        folder = QDir(base).filePath(name + u'-' + QString::number(n));
        error = io.makeDir(folder, 0755);
    }
    if (error != 0)
        return failed(errorText(error));

    ValOutput out;
    out.folder = folder;
    const QString photoFolder = QDir(folder).filePath(QStringLiteral("Anh"));
    if (const int e = io.makeDir(photoFolder, 0777); e != 0)
        return failed(errorText(e));
    for (qsizetype i = 0; i < photos.size(); ++i) {
        const QString path = QDir(photoFolder).filePath(QString::asprintf("anh-%02d.jpg", int(i + 1)));
        if (const std::optional<QString> e = io.writeNew(path, photos.at(i).jpeg))
            return failed(*e);
        out.photos.append(path);
    }

    out.sheet = QDir(folder).filePath(QStringLiteral("PhieuDinhGia.png"));
    QList<QImage> thumbs;
    for (const ValPhoto& p : photos)
        thumbs.append(p.thumb);
    if (!io.sheet)
        return ValError{L("Không tạo được ảnh phiếu.")};
    if (const WriteResult written = io.sheet(summary, thumbs, out.sheet); !written)
        return ValError{L("Không tạo được ảnh phiếu: %@", written.error)};

    out.messageFile = QDir(folder).filePath(QStringLiteral("TinNhan.txt"));
    if (const std::optional<QString> e = io.writeAtomic(out.messageFile, summary.message().toUtf8()))
        return failed(*e);
    return out;
}

} // namespace ValuationExport
