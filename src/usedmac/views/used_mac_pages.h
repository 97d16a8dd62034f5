#pragma once

class ScreenRegistry;

// The used-Mac inspection.
void addUsedMacPages(ScreenRegistry& pages);
