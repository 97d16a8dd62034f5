#pragma once

#include "shell/app_state.h"

#include <QString>

// The toolbar's title and the grey of its buttons.
namespace ToolbarRules {

// The care screen names its stage, the health screen its tab ("Pin & SSD" on the overview), every
// other screen its own title.
QString title(Screen screen, HealthTab tab, CareStage stage);

// The grey of a toolbar symbol: 0.25 enabled and 0.72 disabled in the light theme; in the dark
// theme min(0.94, (1 − light) × 0.84 + 0.14), that is 0.77 and 0.3752.
qreal symbolGrey(bool enabled, bool dark);

} // namespace ToolbarRules
