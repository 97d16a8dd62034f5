#pragma once

class ScreenRegistry;

// The lock screen and the security screen.
void addSecurityPages(ScreenRegistry& pages);
