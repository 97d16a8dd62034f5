#pragma once

class ScreenRegistry;

// The home dashboard.
void addHomePages(ScreenRegistry& pages);
