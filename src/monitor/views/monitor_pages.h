#pragma once

class ScreenRegistry;

// The live monitor and the health history screens.
void addMonitorPages(ScreenRegistry& pages);
