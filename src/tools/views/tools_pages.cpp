/*
 * Registers the large-file, uninstall and startup screens with the registry. Each is a factory
 * lambda that builds its view from the context's tools model when the registry calls it.
 */
#include "tools/views/tools_pages.h"

#include "platform/settings_panes.h"
#include "tools/views/bigfiles_view.h"
#include "tools/views/startup_view.h"
#include "tools/views/uninstall_view.h"
#include "ui/views/screen_registry.h"

void addToolsPages(ScreenRegistry& pages)
{
    pages.addScreen(Screen::bigfiles, [](const ScreenContext& c) { return new BigFilesView(c.tools); });
    pages.addScreen(Screen::uninstall, [](const ScreenContext& c) { return new UninstallView(c.tools); });
    // The startup view gets the login-items settings pane as two callbacks, so it reaches the
    // platform layer only through them: one to ask whether the pane can be opened and one to open
    // it.
    pages.addScreen(Screen::startup, [](const ScreenContext& c) {
        return new StartupView(
            c.tools, StartupView::Panes{[] { return SettingsPanes::canOpen(SettingsPanes::kLoginItems); },
                                        [] { SettingsPanes::open(SettingsPanes::kLoginItems); }});
    });
}
