#pragma once

class ScreenRegistry;

// The health screen with its overview, battery and SSD tabs.
void addHealthPages(ScreenRegistry& pages);
