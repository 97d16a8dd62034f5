/*
 * Tests SymbolImage against the Symbols table. Every name in the table must yield an image. The
 * SVG files under the :/icons resource must match the table's files exactly, with none missing and
 * none extra. A drawn symbol must use only the requested colour where it is opaque. Unknown names,
 * non-positive or huge sizes and empty rectangles must draw nothing.
 */
#include "kit/symbols.h"
#include "kit/views/symbol_image.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSet>

TEST(SymbolImage, EveryTableEntryHasItsShippedImage)
{
    for (const QString& name : Symbols::names()) {
        EXPECT_TRUE(SymbolImage::exists(name)) << name.toStdString();
        EXPECT_FALSE(SymbolImage::pixmap(name, 16, Qt::black, 1).isNull()) << name.toStdString();
    }
    // Nothing is shipped that the table does not use.
    const QStringList shipped = QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.svg")});
    QSet<QString> wanted;
    // Table files carry no extension, so ".svg" is appended. Comparing as sets ignores order and
    // catches both missing and unused files.
    for (const QString& file : Symbols::files())
        wanted.insert(file + QStringLiteral(".svg"));
    EXPECT_EQ(QSet<QString>(shipped.begin(), shipped.end()), wanted);
}

TEST(SymbolImage, DrawsInTheRequestedColourOnly)
{
    const QPixmap pm =
        SymbolImage::pixmap(QStringLiteral("checkmark.circle.fill"), 20, QColor(10, 143, 60), 2);
    ASSERT_FALSE(pm.isNull());
    // The size argument is in device-independent units, whatever the pixel scale passed after the
    // colour.
    EXPECT_EQ(pm.deviceIndependentSize(), QSizeF(20, 20));
    const QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            // Partly transparent edge pixels are left out, so only the fully opaque body is held
            // to the exact colour.
            if (qAlpha(px) == 255) {
                ++opaque;
                EXPECT_EQ(qRgb(qRed(px), qGreen(px), qBlue(px)), qRgb(10, 143, 60));
            }
        }
    }
    // Requiring over 100 opaque pixels stops the colour loop from passing on an empty image.
    EXPECT_GT(opaque, 100);
}

TEST(SymbolImage, UnknownNamesAndOddSizesDrawNothing)
{
    EXPECT_TRUE(SymbolImage::pixmap(QStringLiteral("no.such"), 16, Qt::black, 1).isNull());
    EXPECT_TRUE(SymbolImage::pixmap(QStringLiteral("circle"), 0, Qt::black, 1).isNull());
    EXPECT_TRUE(SymbolImage::pixmap(QStringLiteral("circle"), -5, Qt::black, 1).isNull());
    EXPECT_TRUE(SymbolImage::pixmap(QStringLiteral("circle"), 1e9, Qt::black, 1).isNull());
    QImage canvas(20, 20, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    SymbolImage::paint(p, QRectF(0, 0, 20, 20), QStringLiteral("no.such"), Qt::black);
    SymbolImage::paint(p, QRectF(), QStringLiteral("circle"), Qt::black);
    p.end();
    // A fully transparent centre pixel shows that neither paint call drew anything.
    EXPECT_EQ(canvas.pixel(10, 10), 0u);
}
