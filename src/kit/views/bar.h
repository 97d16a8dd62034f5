#pragma once

#include "kit/tone.h"

#include <QWidget>

// A horizontal bar filled to a fraction (below 0 empty, from 1 or not a number full), 8 high with
// 10 of space above it; it takes the width it is offered.
class Bar : public QWidget {
    Q_OBJECT
public:
    Bar(double value, const Tone& color, QWidget* parent = nullptr);

    void setValue(double value);
    void setColor(const Tone& color);
    // The space above the bar, 10 unless a caller takes it away.
    void setTopPadding(int padding);
    double value() const { return value_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double value_;
    Tone color_;
    int top_ = 10;
};
