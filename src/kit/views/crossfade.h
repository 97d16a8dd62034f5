#pragma once

#include "kit/motion_curve.h"

#include <QPixmap>
#include <QWidget>

#include <functional>

class Motion;

// Draws w at an opacity from 0 to 1 through an opacity effect, made on first use and kept.
void setWidgetOpacity(QWidget* w, double opacity);

// Fades a widget's content from what it showed to what it shows after a change: a picture of the
// old content, drawn above, fades out while the new content fades in. It lies over `over`, follows
// its size and lets the mouse through; `incoming` is the part of `over` that fades in.
class Crossfade : public QWidget {
    Q_OBJECT
public:
    Crossfade(QWidget* over, QWidget* incoming);

    // Pictures `over`, runs `change`, then fades to the new content along `curve`.
    void fade(const std::function<void()>& change, MotionCurve curve);
    // Ends a fade at once: the new content stands alone.
    void finish();
    bool running() const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step();

    QWidget* over_;
    QWidget* incoming_;
    QPixmap leaving_;
    Motion* progress_; // 0 when the fade starts, 1 when the new content stands alone
};
