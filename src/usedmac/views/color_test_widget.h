#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class ColorTestWindow;

// The full-screen colour test: red, green, blue, white and black over the whole primary screen,
// frameless and above everything, with the pointer hidden. A click or a key moves to the next
// colour; Esc, a right click, closing the window or a step past black ends it, showing the pointer
// again. At most one is open; the registry knows it, so the checklist's callers can close it.
class ColorTestWidget : public QWidget {
    Q_OBJECT
public:
    // Opens the test unless one is open; nothing without a screen. Returns the open window.
    static ColorTestWidget* show(ColorTestWindow& registry);
    static const QList<QColor>& colors();

    int index() const { return idx_; }
    QColor color() const { return colors().value(idx_); }

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    explicit ColorTestWidget(ColorTestWindow& registry);
    void advance();
    // Shows the pointer again, forgets the window and closes it; once.
    void finish();

    ColorTestWindow& registry_;
    int idx_ = 0;
    bool finished_ = false;
};
