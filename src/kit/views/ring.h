#pragma once

#include "kit/tone.h"

#include <QWidget>

// A 108-point ring filled clockwise from 12 o'clock to a fraction, with a label in its centre.
class Ring : public QWidget {
    Q_OBJECT
public:
    // The ring takes `label` as its child.
    Ring(double value, const Tone& color, QWidget* label, QWidget* parent = nullptr);

    void setValue(double value);
    void setColor(const Tone& color);
    double value() const { return value_; }
    QWidget* label() const { return label_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double value_;
    Tone color_;
    QWidget* label_;
};
