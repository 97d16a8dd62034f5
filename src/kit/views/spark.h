/*
 * Declares a sparkline widget that expands to fill its space, with a hint of 120 by 36 and no
 * minimum size; its colour is a Tone, read at paint time.
 */
#pragma once

#include "kit/tone.h"

#include <QList>
#include <QWidget>

#include <optional>

// A sparkline filling the space it is offered, optionally with a fading area under the line.
class Spark : public QWidget {
    Q_OBJECT
public:
    Spark(const QList<double>& values, std::optional<double> maxValue, const Tone& color, bool fill,
          qreal lineWidth, QWidget* parent = nullptr);

    void setValues(const QList<double>& values, std::optional<double> maxValue);
    void setColor(const Tone& color);
    const Tone& color() const { return color_; }
    const QList<double>& values() const { return values_; }

    QSize sizeHint() const override { return QSize(120, 36); }
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QList<double> values_;
    std::optional<double> maxValue_;
    Tone color_;
    bool fill_;
    qreal lineWidth_;
};
