#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColorSpace>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <cstdint>

// Pictures made in the tests: JPEGs carrying metadata and PNG headers claiming any size.
namespace PhotoFixtures {

inline QByteArray be16(int v)
{
    return QByteArray(1, char((v >> 8) & 0xFF)) + QByteArray(1, char(v & 0xFF));
}

inline QByteArray be32(std::uint32_t v)
{
    return be16(int(v >> 16)) + be16(int(v & 0xFFFF));
}

// An EXIF block with the orientation tag and a GPS record.
inline QByteArray exifSegment(int orientation)
{
    QByteArray tiff("MM\x00\x2A\x00\x00\x00\x08", 8);
    tiff += be16(2);
    tiff += be16(0x0112) + be16(3) + be32(1) + be16(orientation) + be16(0);
    tiff += be16(0x8825) + be16(4) + be32(1) + be32(38);
    tiff += be32(0);
    tiff += be16(1);
    tiff += be16(0x0001) + be16(2) + be32(2) + QByteArray("N\0\0\0", 4);
    tiff += be32(0);
    const QByteArray data = QByteArray("Exif\0\0", 6) + tiff;
    return QByteArray("\xFF\xE1", 2) + be16(int(data.size()) + 2) + data;
}

// A picture with a left half red and a right half blue.
inline QImage halves(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::red);
    QPainter p(&img);
    p.fillRect(w / 2, 0, w - w / 2, h, Qt::blue);
    return img;
}

inline QByteArray encode(QImage img, const char* format, int quality = 90)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(img);
    return out;
}

// A JPEG whose stored pixels are w × h, tagged with an orientation, with GPS, a comment and a
// colour profile.
inline QByteArray taggedJpeg(int w, int h, int orientation)
{
    QImage img = halves(w, h);
    img.setText(QStringLiteral("Description"), QStringLiteral("secret place"));
    img.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const QByteArray plain = encode(img, "jpeg");
    return plain.left(2) + exifSegment(orientation) + plain.mid(2);
}

inline std::uint32_t crc32(const QByteArray& bytes)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) {
        c ^= std::uint8_t(ch);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// A PNG signature and header claiming w × h pixels, and nothing after.
inline QByteArray pngHeader(std::uint32_t w, std::uint32_t h)
{
    const QByteArray body = QByteArray("IHDR") + be32(w) + be32(h) + QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + be32(13) + body + be32(crc32(body));
}

// The markers of a JPEG up to its image data.
inline QList<int> jpegMarkers(const QByteArray& jpeg)
{
    QList<int> markers;
    qsizetype i = 2;
    while (i + 4 <= jpeg.size() && std::uint8_t(jpeg[i]) == 0xFF) {
        const int marker = std::uint8_t(jpeg[i + 1]);
        markers.append(marker);
        if (marker == 0xDA)
            break;
        i += 2 + ((std::uint8_t(jpeg[i + 2]) << 8) | std::uint8_t(jpeg[i + 3]));
    }
    return markers;
}

} // namespace PhotoFixtures
