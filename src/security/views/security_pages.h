#pragma once

class ScreenRegistry;

// The lock, security, sell-preparation and upgrade-advisor screens.
void addSecurityPages(ScreenRegistry& pages);
