#pragma once

class ScreenRegistry;

// The health certificate screen.
void addReportPages(ScreenRegistry& pages);
