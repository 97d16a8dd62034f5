#pragma once

#include "kit/theme.h"

#include <QWidget>

// A one-line capsule in a severity's colours. With too little room its text shrinks, down to a
// minimum scale (1: not at all), and is then cut with an ellipsis.
class Pill : public QWidget {
    Q_OBJECT
public:
    Pill(const QString& text, Level lv, QWidget* parent = nullptr);

    void setText(const QString& text);
    void setLevel(Level lv);
    // Lets the text shrink to this share of its size before it is cut; the least width follows.
    void setMinScale(qreal scale);
    qreal minScale() const { return minScale_; }
    const QString& text() const { return text_; }
    Level level() const { return lv_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    qreal textWidth() const;

    QString text_;
    Level lv_;
    qreal minScale_ = 1;
};
