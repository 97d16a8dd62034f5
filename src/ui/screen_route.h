#pragma once

#include "shell/health_tab.h"
#include "ui/screen.h"

#include <QStringList>

// What the main window's content area builds for each screen. Screens whose views come with
// later subsystems show their title alone until then.
enum class ScreenBody { home, health, lock, security, titleOnly };

namespace ScreenRoute {

ScreenBody body(Screen screen);

// The health screen's tab picker: titles in case order, and positions both ways (an unknown
// tab reads as 0; a position outside 0...3 gives the overview).
QStringList tabTitles();
int tabIndex(HealthTab tab);
HealthTab tabAt(int index);

} // namespace ScreenRoute
