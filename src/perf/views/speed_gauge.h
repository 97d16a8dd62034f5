#pragma once

#include "kit/tone.h"

#include <QWidget>

class Motion;
class TextLabel;

// A dial of one speed on a logarithmic scale: the track, the value arc in a gradient of its tint,
// the needle and hub, the rounded figure with "MB/s" under the centre, and the caption under the
// dial (a dot and the title in the tint while its phase runs). The needle springs to a new value,
// or jumps there when the desktop asks for less motion.
class SpeedGauge : public QWidget {
    Q_OBJECT
public:
    SpeedGauge(const QString& title, double maxValue, const QColor& tint, QWidget* parent = nullptr);

    void setValue(double value);
    void setActive(bool active);
    void setTitle(const QString& title);

    double value() const { return value_; }
    bool active() const { return active_; }
    // Where the needle is headed, 0 … 1, and where it stands now.
    double position() const;
    double shownPosition() const;
    TextLabel* readout() const { return readout_; }
    TextLabel* caption() const { return caption_; }

    static constexpr int kDial = 150;
    static constexpr int kWidth = 176;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void place();
    QRectF dial() const;
    QSize naturalSize() const;

    double value_ = 0;
    double maxValue_;
    QColor tint_;
    bool active_ = false;
    Motion* needle_;
    TextLabel* readout_;
    TextLabel* unit_;
    TextLabel* caption_;
};
