#pragma once

#include "ui/views/shadow.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>

class Underlay;

// How a call-to-action capsule looks: white text on a vertical gradient, an optional inner white
// border and an optional coloured shadow.
struct CapsuleStyle {
    qreal fontSize = 14;
    QFont::Weight weight = QFont::DemiBold;
    int padX = 20;
    int padY = 9;
    int minWidth = 0;
    QColor top;
    QColor bottom;
    qreal borderOpacity = 0; // white inner border; 0: none
    ShadowSpec shadow;

    // The home dashboard's care button and the popover's open button.
    static CapsuleStyle care();
    static CapsuleStyle openApp();
    // The onboarding's Next button: flat green, no shadow.
    static CapsuleStyle next();
};

// The capsule of the main calls to action. Its title is never wrapped or cut (its ideal size is its
// least size); it has the kit's press feedback. clicked() is its action.
class CapsuleButton : public QAbstractButton {
    Q_OBJECT
public:
    CapsuleButton(const QString& title, const CapsuleStyle& style, QWidget* parent = nullptr);

    // The title is kept apart from QAbstractButton's text, which would turn "&" into a shortcut.
    const QString& title() const { return title_; }
    void setTitle(const QString& title);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    CapsuleStyle style_;
    QString title_;
    Underlay* shadow_ = nullptr;
};
