#pragma once

#include "kit/tone.h"

#include <QWidget>

class QVariantAnimation;

// The speaker meter: as many bars as fit nine points each (at least eight), three points apart,
// whose heights dance with the level; every bar a three-point dot at level 0. Level changes glide
// over 0.07 s.
class LevelBars : public QWidget {
    Q_OBJECT
public:
    LevelBars(const Tone& color, const Tone& muted, QWidget* parent = nullptr);

    void setLevel(float level);
    float level() const { return target_; }
    // The level drawn now (gliding towards level()).
    qreal shownLevel() const { return shown_; }

    // The bars' rectangles for a level in a size.
    static QList<QRectF> bars(const QSizeF& size, qreal level);

    QSize sizeHint() const override { return {200, 44}; }
    QSize minimumSizeHint() const override { return {8 * 9, 44}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Tone color_;
    Tone muted_;
    float target_ = 0;
    qreal shown_ = 0;
    QVariantAnimation* glide_;
};
