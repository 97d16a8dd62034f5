#pragma once

#include "ui/views/screen_registry.h"

// Every page of the main window: one line per subsystem's views folder. Built once, by the
// composition root.
ScreenRegistry programPages();
