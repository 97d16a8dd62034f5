#pragma once

#include <QAbstractButton>

class Motion;
class TextLabel;

// A small switch with a label. Pressing it toggles it (toggled(bool)), the knob springing across
// unless the desktop asks for less motion; setOn from the model moves it at once.
class MiniSwitch : public QAbstractButton {
    Q_OBJECT
public:
    MiniSwitch(bool isOn, const QString& label, QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on);
    void setLabel(const QString& label);
    double knob() const; // 0 off ... 1 on, as drawn

protected:
    void paintEvent(QPaintEvent*) override;
    void nextCheckState() override;

private:
    void describe();

    Motion* knob_;
    TextLabel* label_;
};
