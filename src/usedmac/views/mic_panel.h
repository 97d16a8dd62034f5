#pragma once

#include <QWidget>

class CoalescedCall;
class GreenButton;
class TextLabel;
class UsedMacModel;

// The microphone level meter: a capsule track, the level as a green-to-orange capsule from the
// leading edge, and the pass mark at 0.6 of the width.
class MicMeter : public QWidget {
    Q_OBJECT
public:
    explicit MicMeter(QWidget* parent = nullptr);

    void setLevel(float level);
    float level() const { return level_; }
    // Where the level capsule ends and where the mark starts, in widget coordinates.
    qreal levelEnd() const;
    qreal markStart() const;

    QSize sizeHint() const override { return {200, 14}; }
    QSize minimumSizeHint() const override { return {40, 14}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    float level_ = 0;
};

// The mic step's panel: the button that turns the microphone on and off, the meter and the
// test's status line.
class MicPanel : public QWidget {
    Q_OBJECT
public:
    MicPanel(UsedMacModel& model, QWidget* parent = nullptr);

    void refresh();

    GreenButton* button() const { return button_; }
    MicMeter* meter() const { return meter_; }
    TextLabel* status() const { return status_; }

private:
    UsedMacModel& model_;
    CoalescedCall* refreshLater_;
    GreenButton* button_;
    MicMeter* meter_;
    TextLabel* status_;
};
