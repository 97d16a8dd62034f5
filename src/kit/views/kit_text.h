#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace KitText {

// The application font at `size` logical pixels (the sizes the kit's pieces name) and a weight.
QFont font(qreal size, QFont::Weight weight = QFont::Normal);

// A tooltip that shows `text` exactly as written: outside text is never read as markup.
QString plainToolTip(const QString& text);
void setPlainToolTip(QWidget* widget, const QString& text);

// Text that is drawn on one line: line breaks and tabs become spaces.
QString oneLine(const QString& text);

} // namespace KitText
