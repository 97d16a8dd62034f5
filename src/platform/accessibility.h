#pragma once

#include <QByteArray>

#include <optional>

// The desktop's accessibility settings that the views follow.
namespace Accessibility {

// True when the user asked the desktop for less motion; cheap enough to ask at every redraw.
bool reduceMotion();

// Replaces the desktop's answer (tests, the kit gallery); nullopt goes back to the desktop's.
void setReduceMotionOverride(std::optional<bool> reduce);

// The answer of a GTK settings.ini ("gtk-enable-animations" false means less motion); nullopt
// when the file does not say.
std::optional<bool> reduceMotionFromGtkSettings(const QByteArray& ini);

} // namespace Accessibility
