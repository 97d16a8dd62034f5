#include "foundation/app_bundle.h"
#include "kit/views/logo_mark.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace {

constexpr int kSide = 256;

QImage canvas()
{
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The mean difference of two pictures' channels, on the 0-255 scale.
double meanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double sum = 0;
    for (int row = 0; row < kSide; ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < kSide; ++col) {
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col])) +
                   std::abs(qBlue(p[col]) - qBlue(q[col])) + std::abs(qAlpha(p[col]) - qAlpha(q[col]));
        }
    }
    return sum / (4.0 * kSide * kSide);
}

} // namespace

// The desktop's icons are the logo the program draws: the PNG is its 256-pixel drawing (saved as
// app-icon-256.png under KELVARO_RENDER_DIR when set), the SVG the same shapes without the screen's
// soft shadow, which not every SVG renderer can blur.
TEST(AppIcon, InstalledIconsAreTheLogo)
{
    QImage logo = canvas();
    {
        QPainter p(&logo);
        LogoMark::paint(p, kSide);
    }
    const QString dir = qEnvironmentVariable("KELVARO_RENDER_DIR");
    if (!dir.isEmpty() && QDir().mkpath(dir))
        logo.save(QDir(dir).filePath(QStringLiteral("app-icon-256.png")));

    const QString base =
        QStringLiteral(KELVARO_SOURCE_DIR "/resources/desktop/") + QLatin1String(AppBundle::kId);
    const QImage png(base + QStringLiteral(".png"));
    ASSERT_EQ(png.size(), QSize(kSide, kSide));
    EXPECT_LT(meanDifference(png, logo), 0.5);

    QSvgRenderer svg(base + QStringLiteral(".svg"));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.defaultSize(), QSize(904, 904));
    QImage drawn = canvas();
    {
        QPainter p(&drawn);
        svg.render(&p);
    }
    EXPECT_LT(meanDifference(drawn, logo), 1.0);
}
