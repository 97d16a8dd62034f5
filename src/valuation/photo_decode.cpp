/*
 * Decodes JPEG and PNG photos through Qt within a pixel cap and a side limit, and moves pictures
 * as answers. An answer is a kAnswerHeader-byte header whose first eight bytes hold width and
 * height as little-endian four-byte numbers, followed by RGBA8888 rows. withQt rejects HEIF,
 * checks the stored size before decoding and scales oversized pictures down to the side limit.
 * answerPixels and answerHeader build an answer's two parts from an image. unpack checks the
 * header against the byte count and wraps the pixels without copying them.
 */
#include "valuation/photo_decode.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QtEndian>

namespace PhotoDecode {

using PhotoTools::Format;
using PhotoTools::Reject;

namespace {

// What 100 MP at 4 bytes a pixel needs, in the reader's megabytes.
constexpr int kAllocationLimitMB = int((PhotoTools::kMaxPixels * 4 + (1 << 20) - 1) >> 20);

struct Named {
    Format format;
    const char* name;
};
// Both lookups walk this one table, so a format and its reader name stay paired.
constexpr Named kNames[] = {{Format::jpeg, "jpeg"}, {Format::png, "png"}, {Format::heif, "heif"}};

} // namespace

const char* formatName(Format format)
{
    for (const Named& n : kNames)
        if (n.format == format)
            return n.name;
    return "";
}

std::optional<Format> formatNamed(const char* name)
{
    for (const Named& n : kNames)
        if (std::strcmp(n.name, name) == 0)
            return n.format;
    return std::nullopt;
}

QSize fitted(QSize size)
{
    const int side = PhotoTools::kMaxSide;
    if (size.width() <= side && size.height() <= side)
        return size;
    // Example: with side limit L, 8000 × 6000 becomes L × 3L/4.
    QSize s = size.scaled(side, side, Qt::KeepAspectRatio);
    // A very long, thin picture could round one side to zero; this keeps both sides at least 1.
    return s.expandedTo(QSize(1, 1));
}

QImage inSrgb(QImage image)
{
    const QColorSpace srgb(QColorSpace::SRgb);
    // An image with no valid colour space is left as it is; only a known, different space is
    // converted.
    if (image.colorSpace().isValid() && image.colorSpace() != srgb)
        image.convertToColorSpace(srgb);
    return image;
}

std::variant<QImage, Reject> withQt(const QByteArray& bytes, Format format)
{
    if (format == Format::heif)
        return Reject::unreadable;
    // The JPEG decoder pads a cut file with grey instead of failing: the image data must end.
    if (format == Format::jpeg) {
        const qsizetype scan = bytes.lastIndexOf("\xFF\xDA");
        // The end is searched for from the last scan start, so a file cut inside its final scan is
        // refused.
        if (scan < 0 || bytes.indexOf("\xFF\xD9", scan) < 0)
            return Reject::unreadable;
    }
    // QBuffer needs a non-const array to wrap, hence the local copy of the const input.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, formatName(format));
    reader.setAutoTransform(true);
    // Qt refuses any decode that would need more than the cap's worth of pixels at four bytes
    // each.
    reader.setAllocationLimit(kAllocationLimitMB);
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty())
        return Reject::unreadable;
    // The product is computed in 64 bits, so two large sides cannot overflow before the
    // comparison.
    if (std::int64_t(stored.width()) * stored.height() > PhotoTools::kMaxPixels)
        return Reject::tooManyPixels;
    // The longest side does not change with the rotation, so the stored size can be scaled.
    const QSize target = fitted(stored);
    if (target != stored)
        reader.setScaledSize(target);
    QImage image = reader.read();
    if (image.isNull())
        return Reject::unreadable;
    // Fitted again on the decoded size, in case the reader did not honour the scaled size.
    const QSize upright = fitted(image.size());
    if (upright != image.size())
        image = image.scaled(upright, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage answerPixels(QImage image)
{
    image = inSrgb(std::move(image));
    image.convertTo(QImage::Format_RGBA8888); // in place where Qt can
    // If the conversion fails, the format is left unchanged; an empty image tells the caller so.
    if (image.format() != QImage::Format_RGBA8888)
        return {};
    return image;
}

QByteArray answerHeader(const QImage& pixels)
{
    QByteArray header(kAnswerHeader, Qt::Uninitialized);
    qToLittleEndian<quint32>(quint32(pixels.width()), header.data());
    qToLittleEndian<quint32>(quint32(pixels.height()), header.data() + 4);
    return header;
}

std::optional<QImage> unpack(QByteArray answer)
{
    if (answer.size() < kAnswerHeader)
        return std::nullopt;
    const auto w = qFromLittleEndian<quint32>(answer.constData());
    const auto h = qFromLittleEndian<quint32>(answer.constData() + 4);
    const auto side = quint32(PhotoTools::kMaxSide);
    // Example: a 2 × 3 picture must be exactly kAnswerHeader + 24 bytes; a zero side or a side
    // above the limit is refused too.
    if (w == 0 || h == 0 || w > side || h > side || answer.size() != kAnswerHeader + qsizetype(w) * h * 4)
        return std::nullopt;
    // The picture keeps the answer alive and reads its pixels in place (a change would copy them).
    auto* kept = new QByteArray(std::move(answer));
    // The cleanup function owns kept and deletes the answer when the last copy of the picture
    // goes.
    QImage image(
        reinterpret_cast<const uchar*>(kept->constData() + kAnswerHeader), int(w), int(h), qsizetype(w) * 4,
        QImage::Format_RGBA8888, [](void* bytes) { delete static_cast<QByteArray*>(bytes); }, kept);
    if (image.isNull()) {
        // A null image does not keep the bytes, so they are freed here instead.
        delete kept;
        return std::nullopt;
    }
    image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    return image;
}

} // namespace PhotoDecode
