#pragma once

class ScreenRegistry;

// The health screen's performance tab.
void addPerfPages(ScreenRegistry& pages);
