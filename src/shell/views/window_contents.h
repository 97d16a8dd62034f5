#pragma once

#include <functional>

class AppState;
class HealthWatch;
class Monitor;
class Prefs;
class QWidget;
class ScreenRegistry;
class UserDefaults;

// What the hosted content may ask of the shell. Every action runs on the main thread; each may be
// empty in a test, and callers check before calling.
struct ShellActions {
    std::function<void()> showMainWindow; // create or front the main window
    std::function<void()> closePopover;   // close the status item's popover, if it is open
    // The popover's three buttons: each closes the popover first.
    std::function<void()> openApp;      // then shows the main window
    std::function<void()> openSettings; // then shows the settings window
    std::function<void()> quit;         // then ends the program through the quit sequence
};

// The content the shell's windows host. Each factory builds a fresh root widget under `parent`; the
// themed host calls it again whenever the language or the appearance changes, so the content never
// has to follow those itself.
struct WindowContents {
    std::function<QWidget*(QWidget* parent)> mainRoot; // the main window: router, toolbar, sidebar
    std::function<QWidget*(QWidget* parent)> popover;  // the status item's popover
    // Opens the onboarding window, or fronts it when it is open (it stands in AuxWindows as
    // "onboarding" while open).
    std::function<void()> showOnboarding;
    // The onboarding pages have not been seen for this version.
    std::function<bool()> onboardingNeeded;
};

// Stand-ins until the real screens exist: each root is a plain widget with a title.
WindowContents placeholderContents();

// What the program's content is built over besides the state: the composition root's preferences,
// store, page registry and health watch (which outlive the content) and the shop's chat.
struct ContentParts {
    Prefs& prefs;
    UserDefaults& defaults;
    const ScreenRegistry& pages;
    std::function<void()> openShopChat;
    HealthWatch& watch; // the popover's alert lines, the battery tab's alert switch
};

// The program's content over its state and monitor.
WindowContents programContents(AppState& state, Monitor& monitor, const ShellActions& actions,
                               const ContentParts& parts);
