#pragma once

#include "kit/tone.h"

#include <QWidget>

#include <optional>

// Fills a rounded rectangle (radius < 0: a capsule) half a point inside the widget's edge and strokes
// it with a 1-point line when there is a border. Called from the widget's paintEvent.
void paintOutlined(QWidget* widget, qreal radius, const QColor& fill, const std::optional<QColor>& border);

// A plain surface of the settings and about windows: a rounded rectangle (or a capsule) filled
// and stroked with a 1-point line, in colours resolved when it paints.
class OutlinedBox : public QWidget {
    Q_OBJECT
public:
    // radius < 0: a capsule (half the height).
    OutlinedBox(qreal radius, const Tone& fill, const Tone& border, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    qreal radius_;
    Tone fill_;
    Tone border_;
};

// The whole widget filled with one colour; the window backgrounds.
class FilledBackground : public QWidget {
    Q_OBJECT
public:
    explicit FilledBackground(const Tone& fill, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Tone fill_;
};
