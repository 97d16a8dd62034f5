#include "valuation/photo_tools.h"

#include "foundation/unique_fd.h"
#include "valuation/heif_canvas.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeDatabase>
#include <QPainter>
#include <QtEndian>

#include <libheif/heif.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PhotoTools {

namespace {

// What 100 MP at 4 bytes a pixel needs, in the reader's megabytes.
constexpr int kAllocationLimitMB = int((kMaxPixels * 4 + (1 << 20) - 1) >> 20);
// libheif's own limit on a side, behind the pixel test.
constexpr int kHeifSideLimit = 32768;

const char* qtFormat(Format format)
{
    return format == Format::png ? "png" : "jpeg";
}

QSize fitted(QSize size)
{
    if (size.width() <= kMaxSide && size.height() <= kMaxSide)
        return size;
    QSize s = size.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio);
    return s.expandedTo(QSize(1, 1));
}

struct HeifContext {
    heif_context* ctx = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    HeifContext() = default;
    HeifContext(const HeifContext&) = delete;
    HeifContext& operator=(const HeifContext&) = delete;
    ~HeifContext()
    {
        if (image)
            heif_image_release(image);
        if (handle)
            heif_image_handle_release(handle);
        heif_context_free(ctx);
    }
    bool open(const QByteArray& bytes)
    {
        if (!ctx)
            return false;
        heif_context_set_maximum_image_size_limit(ctx, kHeifSideLimit);
        if (heif_context_read_from_memory_without_copy(ctx, bytes.constData(), size_t(bytes.size()), nullptr)
                .code != heif_error_Ok)
            return false;
        return heif_context_get_primary_image_handle(ctx, &handle).code == heif_error_Ok;
    }
};

// Why a HEIF's grid or overlay may not be built: libheif builds it at the size its own data gives,
// whatever size the file reports for the image.
std::optional<Reject> heifCanvasProblem(const QByteArray& bytes)
{
    const std::optional<std::uint64_t> pixels = HeifCanvas::largestPixels(bytes);
    if (!pixels)
        return Reject::unreadable;
    if (*pixels > std::uint64_t(kMaxPixels))
        return Reject::tooManyPixels;
    return std::nullopt;
}

QImage decodeHeif(const QByteArray& bytes)
{
    HeifContext heif;
    if (heifCanvasProblem(bytes) || !heif.open(bytes))
        return {};
    // Default options apply the stored rotation and mirroring.
    if (heif_decode_image(heif.handle, &heif.image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA,
                          nullptr)
            .code != heif_error_Ok)
        return {};
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(heif.image, heif_channel_interleaved, &stride);
    const int w = heif_image_get_width(heif.image, heif_channel_interleaved);
    const int h = heif_image_get_height(heif.image, heif_channel_interleaved);
    if (!plane || w <= 0 || h <= 0)
        return {};
    const QImage view(plane, w, h, stride, QImage::Format_RGBA8888);
    const QSize target = fitted(view.size());
    // scaled and copy both detach from libheif's buffer before it is released.
    return target == view.size() ? view.copy()
                                 : view.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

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
        HeifContext heif;
        if (!heif.open(bytes))
            return {};
        return {heif_image_handle_get_width(heif.handle), heif_image_handle_get_height(heif.handle)};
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
    QImageReader reader(&buffer, qtFormat(format));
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
    const QSize size = headerSize(bytes, *format);
    if (!size.isValid() || size.width() <= 0 || size.height() <= 0)
        return Reject::unreadable;
    if (std::int64_t(size.width()) * std::int64_t(size.height()) > kMaxPixels)
        return Reject::tooManyPixels;
    if (*format == Format::heif) {
        if (const std::optional<Reject> problem = heifCanvasProblem(bytes))
            return *problem;
    }
    return Source{std::move(bytes), *format, size};
}

QImage decode(const Source& source)
{
    if (source.format == Format::heif)
        return decodeHeif(source.bytes);
    // The JPEG decoder pads a cut file with grey instead of failing: the image data must end.
    if (source.format == Format::jpeg) {
        const qsizetype scan = source.bytes.lastIndexOf("\xFF\xDA");
        if (scan < 0 || source.bytes.indexOf("\xFF\xD9", scan) < 0)
            return {};
    }
    QByteArray data = source.bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, qtFormat(source.format));
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kAllocationLimitMB);
    const QSize stored = reader.size();
    if (!stored.isValid())
        return {};
    // The longest side does not change with the rotation, so the stored size can be scaled.
    const QSize target = fitted(stored);
    if (target != stored)
        reader.setScaledSize(target);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    const QSize upright = fitted(image.size());
    if (upright != image.size())
        image = image.scaled(upright, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

std::optional<QByteArray> jpeg(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    QImage source = image;
    if (source.colorSpace().isValid() && source.colorSpace() != QColorSpace(QColorSpace::SRgb))
        source = source.convertedToColorSpace(QColorSpace(QColorSpace::SRgb));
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

std::optional<ValPhoto> process(const Source& source)
{
    QImage image = decode(source);
    if (image.isNull())
        return std::nullopt;
    std::optional<QByteArray> data = jpeg(image);
    if (!data)
        return std::nullopt;
    return ValPhoto{QUuid::createUuid(), std::move(*data), std::move(image)};
}

} // namespace PhotoTools
