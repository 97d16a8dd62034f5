#pragma once

#include "kit/tone.h"

#include <QWidget>

// A divider one point thick across the width it is offered (or down the height, when vertical).
class Hairline : public QWidget {
    Q_OBJECT
public:
    explicit Hairline(const Tone& tone = Tone::divider(), Qt::Orientation orientation = Qt::Horizontal,
                      QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Tone tone_;
};
