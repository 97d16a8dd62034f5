/*
 * Tests the exporter on a small view that paints black when the dark flag is set and white
 * otherwise. A PNG written at scale two comes out light while the interface stays dark, and a
 * second write to the same path fails without touching the first file. A PDF is one page sized to
 * the view, and a write into a missing folder fails.
 */
#include "kit/theme.h"
#include "report/views/exporter.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

namespace {

// Paints its background from the palette of the moment, like every themed view.
class Swatch : public QWidget {
public:
    QSize sizeHint() const override { return {468, 300}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Ink::dark() ? Qt::black : Qt::white);
    }
};

} // namespace

TEST(Exporter, PngAtScaleTwoIsLightAndNeverOverwrites)
{
    TempTree t;
    Swatch view;
    Ink::setDark(true);
    const QString path = t.path(QStringLiteral("card.png"));
    // Both calls pass the same path and arguments, so the second call at the end meets an existing
    // file.
    ASSERT_TRUE(Exporter::writePNG(view, path, 2.0, true, true));
    EXPECT_TRUE(Ink::dark()); // the interface keeps its palette
    Ink::setDark(false);

    const QImage image(path);
    // The view's 468-point width at scale 2.0 gives 936 pixels.
    EXPECT_EQ(image.width(), 936);
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));
    EXPECT_FALSE(Exporter::writePNG(view, path, 2.0, true, true));
    // The refused write left the first image as it was.
    EXPECT_EQ(QImage(path).width(), 936);
}

TEST(Exporter, PdfIsOnePageOfTheViewSize)
{
    TempTree t;
    Swatch view;
    const QString path = t.write(QStringLiteral("r.pdf"), "old");
    ASSERT_TRUE(Exporter::writePDF(view, path));
    const QByteArray pdf = readAll(path);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The page type is counted with each whitespace that can follow it, which excludes "/Pages"
    // and accepts exactly one page object.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1);
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 468.000000 300.000000]")) << pdf.left(2000).toStdString();
    // The parent folder does not exist, so the write must fail.
    EXPECT_FALSE(Exporter::writePDF(view, t.path(QStringLiteral("missing/r.pdf"))));
}
