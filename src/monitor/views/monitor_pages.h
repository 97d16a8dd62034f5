#pragma once

class ScreenRegistry;

// The live monitor screen.
void addMonitorPages(ScreenRegistry& pages);
