/*
 * Builds the factories the shell's windows call for their content. placeholderContents gives
 * title-only widgets and no-op onboarding hooks. programContents makes the real views. Its lambdas
 * hold references to state, monitor, preferences, store and watch, and copies of actions and
 * parts. Everything referenced must therefore outlive the returned WindowContents.
 */
#include "shell/views/window_contents.h"

#include "foundation/lang.h"
#include "kit/views/text_label.h"
#include "platform/user_defaults.h"
#include "shell/onboarding_model.h"
#include "shell/prefs.h"
#include "shell/screen.h"
#include "shell/views/onboarding_window.h"
#include "shell/views/popover_view.h"
#include "shell/views/root_view.h"

#include <QVBoxLayout>

namespace {

QWidget* titled(const QString& title, QWidget* parent)
{
    // A plain page: the title in 22-point bold, 24-pixel margins, and a stretch below that keeps
    // it at the top.
    auto* root = new QWidget(parent);
    auto* box = new QVBoxLayout(root);
    box->setContentsMargins(24, 24, 24, 24);
    box->addWidget(new TextLabel(title, TextStyle{22, QFont::Bold}));
    box->addStretch(1);
    return root;
}

} // namespace

WindowContents placeholderContents()
{
    WindowContents c;
    c.mainRoot = [](QWidget* parent) { return titled(Screens::title(Screen::home), parent); };
    c.popover = [](QWidget* parent) { return titled(L("{app}"), parent); };
    c.showOnboarding = [] {};
    c.onboardingNeeded = [] { return false; };
    return c;
}

WindowContents programContents(AppState& state, Monitor& monitor, const ShellActions& actions,
                               const ContentParts& parts)
{
    // prefs and defaults are references, so the lambdas that capture them refer to the objects in
    // parts, not to locals of this function.
    Prefs& prefs = parts.prefs;
    UserDefaults& defaults = parts.defaults;
    WindowContents c;
    c.mainRoot = [&state, parts](QWidget* parent) {
        return new RootView(
            screenContext(state, parts.prefs, parts.defaults, parts.watch, parts.pages, parts.openShopChat),
            parent);
    };
    c.popover = [&state, &monitor, &defaults, actions, watch = &parts.watch](QWidget* parent) {
        // Only the popover's three actions are passed, in the order openApp, openSettings, quit.
        return new PopoverView(state, &monitor, defaults,
                               {actions.openApp, actions.openSettings, actions.quit}, watch, parent);
    };
    c.showOnboarding = [&prefs, &defaults, actions] {
        OnboardingWindow::showOrFront(prefs, defaults, actions.showMainWindow);
    };
    c.onboardingNeeded = [&defaults] {
        // The check is made against the current major version, so onboarding is shown once per
        // major version.
        return OnboardingModel::needsShow(defaults, OnboardingModel::major());
    };
    return c;
}
