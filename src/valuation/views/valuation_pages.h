#pragma once

class ScreenRegistry;

// Registers the valuation wizard.
void addValuationPages(ScreenRegistry& pages);
