#include "kit/views/kit_text.h"

#include <QGuiApplication>
#include <QWidget>

#include <algorithm>

namespace KitText {

QFont font(qreal size, QFont::Weight weight)
{
    QFont f = QGuiApplication::font();
    f.setFamilies({QStringLiteral("Noto Sans"), QGuiApplication::font().family()});
    // Qt 6 keeps the logical resolution at 96 dpi and carries display scaling in the device pixel
    // ratio, so a point is 4/3 of a logical pixel everywhere, exports included.
    f.setPointSizeF(std::max<qreal>(size, 1) * 72.0 / 96.0);
    f.setWeight(weight);
    return f;
}

QString plainToolTip(const QString& text)
{
    if (text.isEmpty())
        return {};
    // Escaped, with spaces and line breaks kept as written.
    return QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

void setPlainToolTip(QWidget* widget, const QString& text)
{
    widget->setToolTip(plainToolTip(text));
}

QString oneLine(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return out;
}

} // namespace KitText
