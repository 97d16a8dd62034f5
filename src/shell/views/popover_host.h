#pragma once

#include "shell/views/themed.h"

#include <QElapsedTimer>
#include <QWidget>

class Prefs;
class QScreen;

// The status item's popover: a frameless popup around the themed popover content that closes when
// the user clicks outside it. It hangs below the rectangle it is shown for, and grows with content
// that grows while it is open.
class PopoverHost : public QWidget {
    Q_OBJECT
public:
    PopoverHost(Prefs& prefs, Themed::Factory content, QWidget* parent = nullptr);

    bool isShown() const { return isVisible(); }
    // Shows the popover below anchor (global coordinates), kept on that screen, and takes the
    // keyboard.
    void showBelow(const QRect& anchor);
    void performClose();
    // The popup closed itself a moment ago because of the click that is now asking to toggle it.
    bool justClosed() const;

    Themed* themed() const { return themed_; }

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The size the content asks for at its width, within the screen.
    QSize fittedSize(const QScreen* screen) const;

    Themed* themed_;
    QElapsedTimer closedAt_;
};
