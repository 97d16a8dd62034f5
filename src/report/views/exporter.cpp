/*
 * Turns a widget into PNG or PDF bytes and hands them to FileWrite. Both paths first lay the view
 * out at its ideal size in the interface locale. They then paint it with its children onto an
 * image or onto a single PDF page of the same size. The light palette is held during the render
 * when asked for, and always for PDF. An empty layout size, or a painter or encoder that fails,
 * yields the "could not draw page" reason instead of a file.
 */
#include "report/views/exporter.h"

#include "foundation/lang.h"
#include "kit/theme.h"
#include "platform/file_write.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QLayout>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QWidget>

#include <optional>

namespace {

QLocale interfaceLocale()
{
    // The locale is English when Lang::en() holds, and Vietnamese otherwise.
    return Lang::en() ? QLocale(QLocale::English, QLocale::UnitedStates)
                      : QLocale(QLocale::Vietnamese, QLocale::Vietnam);
}

// Lays the view out at its own ideal size in the interface locale.
QSize prepare(QWidget& view)
{
    view.setLocale(interfaceLocale());
    view.ensurePolished();
    // Activating first makes the size hints reflect the current contents.
    if (QLayout* layout = view.layout())
        layout->activate();
    QSize size = view.sizeHint().expandedTo(view.minimumSizeHint());
    // For a height-for-width layout, the height is recomputed for the hinted width, for example
    // when wrapped text needs more lines.
    if (view.hasHeightForWidth())
        size.setHeight(view.heightForWidth(size.width()));
    view.resize(size);
    // A second activation places the children for the final size.
    if (QLayout* layout = view.layout())
        layout->activate();
    return view.size();
}

std::optional<QByteArray> renderPNG(QWidget& view, qreal scale)
{
    const QSize size = prepare(view);
    if (size.isEmpty())
        return std::nullopt;
    // The image is sized in device pixels: a 400×300 view at scale 2 gives an 800×600 image, which
    // the pixel ratio maps back to 400×300 logical units.
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // The transparent fill keeps any area the view does not paint see-through.
    image.fill(Qt::transparent);
    {
        // The painter's scope closes before encoding, so all drawing on the image is finished.
        QPainter painter(&image);
        view.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> renderPDF(QWidget& view)
{
    const QSize size = prepare(view);
    if (size.isEmpty())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(72); // one device unit per point
        pdf.setPageLayout(
            QPageLayout(QPageSize(QSizeF(size), QPageSize::Point, QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF()));
        pdf.setCreator(QStringLiteral("Kelvaro"));
        QPainter painter;
        if (!painter.begin(&pdf))
            return std::nullopt;
        view.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.end();
    }
    return bytes;
}

QString notDrawn()
{
    return L("không vẽ được trang");
}

} // namespace

namespace Exporter {

WriteResult writePNG(QWidget& view, const QString& path, qreal scale, bool forceLight, bool noOverwrite)
{
    // Held only when asked for, and released when the function returns.
    std::optional<Ink::LightScope> light;
    if (forceLight)
        light.emplace();
    const std::optional<QByteArray> png = renderPNG(view, scale);
    if (!png)
        return WriteResult::failed(notDrawn());
    // writeNew fails when the path already exists; writeReplacing overwrites it.
    return noOverwrite ? FileWrite::writeNew(path, *png) : FileWrite::writeReplacing(path, *png);
}

WriteResult writePDF(QWidget& view, const QString& path)
{
    Ink::LightScope light;
    const std::optional<QByteArray> pdf = renderPDF(view);
    if (!pdf)
        return WriteResult::failed(notDrawn());
    return FileWrite::writeReplacing(path, *pdf);
}

} // namespace Exporter
