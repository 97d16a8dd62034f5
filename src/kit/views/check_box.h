#pragma once

#include <QWidget>

class QPainter;

// A check-box glyph in a 28-point square. It has no action of its own: the caller's button or row
// around it toggles the state. Its enabled state is the widget's own.
class CheckBox : public QWidget {
    Q_OBJECT
public:
    explicit CheckBox(bool on, QWidget* parent = nullptr);

    bool on() const { return on_; }
    void setOn(bool on);

    // The glyph in a 28-point square at `origin`, as the lists draw it; partly ticked shows a dash.
    static void paintGlyph(QPainter& p, const QPointF& origin, Qt::CheckState state, bool enabled);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool on_;
};
