#pragma once

class ScreenRegistry;

// The large-file and duplicate, uninstall and startup screens.
void addToolsPages(ScreenRegistry& pages);
