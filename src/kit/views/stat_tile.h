#pragma once

#include "kit/views/press_style.h"

#include <QColor>
#include <QString>

class IconSquare;
class TextLabel;

// A statistic tile: an icon square, a big figure and a line under it, on glass; the whole tile is a
// button (clicked() runs its action) whose tooltip is the line. It takes all the room it is
// offered and lifts under the pointer. setValue and setLabel refresh it in place.
class StatTile : public PlainButton {
    Q_OBJECT
public:
    StatTile(const QString& icon, const QColor& tint, const QString& value, const QString& label,
             QWidget* parent = nullptr);

    void setValue(const QString& value);
    void setLabel(const QString& label);

    TextLabel* valueLabel() const { return value_; }
    TextLabel* lineLabel() const { return label_; }

private:
    TextLabel* value_;
    TextLabel* label_;
};
