#pragma once

#include <QImage>

// The status item's image: a screen with a check mark, drawn in black on transparency at the given
// device pixel ratio; the tray tints it as a mask.
QImage menuBarLogo(qreal devicePixelRatio = 1.0);
