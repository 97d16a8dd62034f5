#pragma once

#include "kit/tone.h"
#include "kit/views/shadow.h"

#include <QAbstractButton>
#include <QFont>

#include <optional>

class Underlay;

// How a capsule button looks: its title on a capsule filled plainly or with a vertical gradient, an
// optional inner outline and an optional shadow. Colours are resolved when it paints.
struct CapsuleStyle {
    qreal fontSize = 14;
    QFont::Weight weight = QFont::DemiBold;
    int padX = 20;
    int padY = 9;
    int minWidth = 0;
    Tone top;                   // the fill, or the gradient's top
    std::optional<Tone> bottom; // the gradient's bottom; none: `top` fills the capsule plainly
    std::optional<Tone> border; // the 1-point outline inside the edge
    Tone text = Qt::white;
    ShadowSpec shadow;
    // The kit's plain hover glow, beneath the shadow; it shows the pointing hand while hovered,
    // which the button otherwise always shows.
    bool glow = false;

    // The home dashboard's care button and the popover's open button.
    static CapsuleStyle care();
    static CapsuleStyle openApp();
    // The onboarding's Next button: flat green, no shadow.
    static CapsuleStyle next();
    // The kit's standard button: filled green, or a light "ghost" capsule with green text.
    static CapsuleStyle green(bool ghost);
};

// The capsule of the calls to action. Its title is never wrapped or cut (its ideal size is its least
// size); it has the kit's press feedback. clicked() is its action.
class CapsuleButton : public QAbstractButton {
    Q_OBJECT
public:
    CapsuleButton(const QString& title, const CapsuleStyle& style, QWidget* parent = nullptr);

    // The title is kept apart from QAbstractButton's text, which would turn "&" into a shortcut.
    const QString& title() const { return title_; }
    void setTitle(const QString& title);
    // A plain fill and the title's colour, as a selection changes them.
    void setColors(const Tone& fill, const Tone& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    CapsuleStyle style_;
    QString title_;
    Underlay* shadow_ = nullptr;
};
