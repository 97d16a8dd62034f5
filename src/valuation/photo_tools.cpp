#include "valuation/photo_tools.h"

#include "foundation/launch_log.h"
#include "foundation/unique_fd.h"
#include "valuation/heif_canvas.h"
#include "valuation/photo_decode.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeDatabase>
#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>
#include <QtEndian>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace PhotoTools {

namespace {

QString decoderPath(const Decoder& decoder)
{
    if (!decoder.path.isEmpty())
        return decoder.path;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(PhotoDecode::kProgram));
}

} // namespace

ToolLimits decoderLimits()
{
    ToolLimits limits;
    // A 100 MP HEIF, the largest need, decodes within 0.95 GB and 9 s of processor time on the
    // development machine; the bounds leave room for deeper colour, an alpha plane and a slow machine.
#ifndef __SANITIZE_ADDRESS__
    limits.addressSpace = std::uint64_t(2) << 30;
#endif
    limits.cpuSeconds = 60;
    limits.output = PhotoDecode::kLargestAnswer;
    return limits;
}

QStringList nameFilters()
{
    return {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png"),
            QStringLiteral("*.heic")};
}

bool nameFits(const QString& path)
{
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    for (const char* name : {"image/jpeg", "image/png", "image/heif", "image/heic"})
        if (type.inherits(QString::fromLatin1(name)))
            return true;
    return false;
}

std::optional<Format> sniff(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return Format::jpeg;
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return Format::png;
    if (bytes.size() >= 12 && bytes.mid(4, 4) == "ftyp") {
        static const QByteArrayList brands{"heic", "heix", "heim", "heis", "hevc",
                                           "hevx", "hevm", "hevs", "mif1", "msf1"};
        if (brands.contains(bytes.mid(8, 4)))
            return Format::heif;
    }
    return std::nullopt;
}

QSize headerSize(const QByteArray& bytes, Format format)
{
    if (format == Format::heif) {
        const std::optional<HeifCanvas::Layout> layout = HeifCanvas::read(bytes);
        return layout ? layout->primary : QSize();
    }
    if (format == Format::png) {
        // The first chunk is the header: width and height, each below 2^31.
        if (bytes.size() < 24 || bytes.mid(12, 4) != "IHDR")
            return {};
        const std::uint32_t w = qFromBigEndian<std::uint32_t>(bytes.constData() + 16);
        const std::uint32_t h = qFromBigEndian<std::uint32_t>(bytes.constData() + 20);
        if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu)
            return {};
        return {int(w), int(h)};
    }
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, PhotoDecode::formatName(format));
    return reader.size();
}

std::variant<Source, Reject> read(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    if (::stat(name.constData(), &before) != 0 || !S_ISREG(before.st_mode))
        return Reject::notImage;
    if (!nameFits(path))
        return Reject::notImage;
    if (before.st_size > kMaxBytes)
        return Reject::tooLarge;

    // Non-blocking and no controlling terminal: a file swapped for a pipe or a device meanwhile
    // is never waited on, and it fails the identity test below.
    const UniqueFd file(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file)
        return Reject::unreadable;
    const int fd = file.get();
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != before.st_dev ||
        opened.st_ino != before.st_ino)
        return Reject::notImage;

    // At most one byte past the limit: enough to see that a growing file is too large.
    QByteArray bytes;
    const std::int64_t expected = std::min<std::int64_t>(opened.st_size, kMaxBytes) + 1;
    bytes.resize(static_cast<qsizetype>(expected));
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Reject::unreadable;
        if (n == 0)
            break;
        got += n;
        if (got == bytes.size() && got <= kMaxBytes)
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, kMaxBytes + 1));
    }
    bytes.truncate(got);
    return fromBytes(std::move(bytes));
}

std::variant<Source, Reject> fromBytes(QByteArray bytes)
{
    if (bytes.size() > kMaxBytes)
        return Reject::tooLarge;
    const std::optional<Format> format = sniff(bytes);
    if (!format)
        return Reject::unreadable;
    // A HEIF is tested on its item boxes, read by our own reader: libheif never sees them here.
    std::optional<HeifCanvas::Layout> heif;
    if (*format == Format::heif) {
        heif = HeifCanvas::read(bytes);
        if (!heif || heif->derivedFromNothing)
            return Reject::unreadable;
    }
    const QSize size = heif ? heif->primary : headerSize(bytes, *format);
    if (!size.isValid() || size.width() <= 0 || size.height() <= 0)
        return Reject::unreadable;
    if (std::int64_t(size.width()) * std::int64_t(size.height()) > kMaxPixels ||
        (heif && heif->largestCanvas > std::uint64_t(kMaxPixels)))
        return Reject::tooManyPixels;
    return Source{std::move(bytes), *format, size};
}

QImage decode(const Source& source)
{
    auto decoded = PhotoDecode::withQt(source.bytes, source.format);
    QImage* image = std::get_if<QImage>(&decoded);
    return image ? std::move(*image) : QImage();
}

std::variant<QImage, Reject> decodeApart(const Source& source, const Decoder& decoder)
{
    const QString path = decoderPath(decoder);
    // Its picture buffers on huge pages: a fresh process otherwise takes a page fault for every 4 KiB
    // of them, most of its time where faults are dear (a virtual machine).
    const ToolRun run{source.bytes,
                      decoder.timeout,
                      decoder.limits,
                      {QStringLiteral("GLIBC_TUNABLES=glibc.malloc.hugetlb=1")}};
    ToolBytes r = runToolBytes(path, {QString::fromLatin1(PhotoDecode::formatName(source.format))}, run);
    if (r.code == 0 && !r.signalled) {
        if (std::optional<QImage> image = PhotoDecode::unpack(std::move(r.out)))
            return std::move(*image);
        LaunchLog::write(QStringLiteral("photo decoder: an answer of the wrong shape"));
        return Reject::unreadable;
    }
    if (r.code == PhotoDecode::kExitTooManyPixels && !r.signalled)
        return Reject::tooManyPixels;
    // A refusal is the file's; the rest is worth a line in the log.
    if (r.code == -1)
        LaunchLog::report(
            QStringLiteral("photo decoder %1 could not start: %2").arg(path, QString::fromLocal8Bit(r.err)));
    else if (r.signalled)
        LaunchLog::write(QStringLiteral("photo decoder ended by signal %1").arg(r.code));
    else if (r.code == -2)
        LaunchLog::write(QStringLiteral("photo decoder gave no answer within %1 s").arg(decoder.timeout));
    else if (r.code == -3)
        LaunchLog::write(QStringLiteral("photo decoder answered past its bound"));
    return Reject::unreadable;
}

std::optional<QByteArray> jpeg(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    const QImage source = PhotoDecode::inSrgb(image);
    // A fresh image carries no text and no colour space, so the writer adds no comment and no
    // profile; transparent parts come out white.
    QImage fresh(source.size(), QImage::Format_RGB32);
    fresh.fill(Qt::white);
    {
        QPainter painter(&fresh);
        painter.drawImage(0, 0, source);
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kQuality);
    if (!writer.write(fresh))
        return std::nullopt;
    return out;
}

std::optional<ValPhoto> photo(QImage image)
{
    if (image.isNull())
        return std::nullopt;
    std::optional<QByteArray> data = jpeg(image);
    if (!data)
        return std::nullopt;
    return ValPhoto{QUuid::createUuid(), std::move(*data), std::move(image)};
}

std::optional<ValPhoto> process(const Source& source)
{
    return photo(decode(source));
}

namespace {

// A decoder's share of an intake's room: a HEIF is decoded whole, about 8 bytes a pixel, so a large
// one runs alone; the other formats are decoded at a reduced scale or row by row.
int share(const Source& source, int room)
{
    if (source.format != Format::heif)
        return 1;
    const std::int64_t pixels = std::int64_t(source.size.width()) * source.size.height();
    return int(std::clamp<std::int64_t>(pixels * room / kMaxPixels + 1, 1, room));
}

std::variant<ValPhoto, Reject> takeOne(const QUrl& url, const Decoder& decoder, QSemaphore& room)
{
    if (!url.isLocalFile())
        return Reject::notImage;
    const auto source = read(url.toLocalFile());
    if (const auto* reject = std::get_if<Reject>(&source))
        return *reject;
    const int units = share(std::get<Source>(source), std::max(1, decoder.atOnce));
    room.acquire(units);
    auto decoded = decodeApart(std::get<Source>(source), decoder);
    room.release(units);
    if (const auto* reject = std::get_if<Reject>(&decoded))
        return *reject;
    std::optional<ValPhoto> made = photo(std::get<QImage>(std::move(decoded)));
    if (!made)
        return Reject::unreadable;
    return std::move(*made);
}

} // namespace

Taken takeAll(const QList<QUrl>& urls, const Decoder& decoder)
{
    std::vector<std::variant<ValPhoto, Reject>> each(std::size_t(urls.size()), Reject::unreadable);
    {
        const int atOnce = std::max(1, decoder.atOnce);
        QSemaphore room(atOnce);
        QThreadPool pool;
        pool.setMaxThreadCount(atOnce);
        for (std::size_t i = 0; i < each.size(); ++i)
            pool.start([&, i] { each[i] = takeOne(urls.at(qsizetype(i)), decoder, room); });
        pool.waitForDone();
    }
    Taken taken;
    for (auto& one : each) {
        if (auto* made = std::get_if<ValPhoto>(&one))
            taken.photos.append(std::move(*made));
        else
            taken.skipped.add(std::get<Reject>(one));
    }
    return taken;
}

} // namespace PhotoTools
