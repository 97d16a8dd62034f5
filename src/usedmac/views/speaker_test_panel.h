#pragma once

#include "kit/tone.h"

#include <QWidget>

class CoalescedCall;
class LevelBars;
class QAbstractButton;
class TextLabel;
class ToneGen;

// The speakers step's panel: the two speaker figures around the meter, the left, right, music and
// stop buttons, the line that says what is playing and the player's message.
class SpeakerTestPanel : public QWidget {
    Q_OBJECT
public:
    SpeakerTestPanel(ToneGen& tone, const Tone& accent, const Tone& muted, QWidget* parent = nullptr);

    void refresh();

    QAbstractButton* leftButton() const { return left_; }
    QAbstractButton* rightButton() const { return right_; }
    QAbstractButton* bothButton() const { return both_; }
    QAbstractButton* stopButton() const { return stop_; }
    LevelBars* meter() const { return meter_; }
    TextLabel* status() const { return status_; }
    TextLabel* message() const { return message_; }

private:
    ToneGen& tone_;
    Tone accent_;
    Tone muted_;
    CoalescedCall* refreshLater_;
    QWidget* leftFigure_;
    QWidget* rightFigure_;
    LevelBars* meter_;
    QAbstractButton* left_;
    QAbstractButton* right_;
    QAbstractButton* both_;
    QAbstractButton* stop_;
    TextLabel* status_;
    TextLabel* message_;
};
