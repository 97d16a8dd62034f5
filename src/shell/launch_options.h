#pragma once

#include <QStringList>

// The two command-line switches; any other argument is ignored, and order does not matter.
struct LaunchOptions {
    bool menubarOnly = false; // --menubar-only: no window at launch, no watchdog, no onboarding
    bool noFileScan = false;  // --no-file-scan: no large-file scan at launch

    static LaunchOptions parse(const QStringList& arguments);
};
