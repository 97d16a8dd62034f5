/*
 * Sets each switch only on an exact, whole-argument match; "--menubar-only=1" sets nothing.
 */
#include "shell/launch_options.h"

LaunchOptions LaunchOptions::parse(const QStringList& arguments)
{
    LaunchOptions o;
    o.menubarOnly = arguments.contains(QStringLiteral("--menubar-only"));
    o.noFileScan = arguments.contains(QStringLiteral("--no-file-scan"));
    return o;
}
