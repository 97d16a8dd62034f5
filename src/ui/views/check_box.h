#pragma once

#include <QWidget>

// A check-box glyph in a 28-point square. It has no action of its own: the caller's button or row
// around it toggles the state. Its enabled state is the widget's own.
class CheckBox : public QWidget {
    Q_OBJECT
public:
    explicit CheckBox(bool on, QWidget* parent = nullptr);

    bool on() const { return on_; }
    void setOn(bool on);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool on_;
};
