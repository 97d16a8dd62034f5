#pragma once

#include "shell/health_tab.h"

#include <QStringList>

namespace ScreenRoute {

// The health screen's tab picker: titles in case order, and positions both ways (an unknown
// tab reads as 0; a position outside 0...3 gives the overview).
QStringList tabTitles();
int tabIndex(HealthTab tab);
HealthTab tabAt(int index);

} // namespace ScreenRoute
