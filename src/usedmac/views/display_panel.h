#pragma once

#include <QWidget>

class GreenButton;
class UsedMacModel;

// The display step's panel: the five test colours as swatches, the button that opens the
// full-screen colour test and how to judge it.
class DisplayPanel : public QWidget {
    Q_OBJECT
public:
    DisplayPanel(UsedMacModel& model, QWidget* parent = nullptr);

    GreenButton* startButton() const { return start_; }

private:
    GreenButton* start_;
};
