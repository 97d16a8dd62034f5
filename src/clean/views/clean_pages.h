#pragma once

class ScreenRegistry;

// The clean and care screens.
void addCleanPages(ScreenRegistry& pages);
