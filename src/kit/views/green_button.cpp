/*
 * Green-styled CapsuleButton that keeps its ghost flag and gets a weak hover glow.
 */
#include "kit/views/green_button.h"

#include "kit/views/hover.h"

GreenButton::GreenButton(const QString& title, bool ghost, QWidget* parent)
    : CapsuleButton(title, CapsuleStyle::green(ghost), parent), ghost_(ghost)
{
    hoverGlow(this, QString(), false);
}
