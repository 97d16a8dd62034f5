#pragma once

class ScreenRegistry;

// The health screen (its tab picker; the tabs register themselves with addHealthTab).
void addHealthPages(ScreenRegistry& pages);
