#pragma once

#include <QString>

#include <functional>

class QMenu;
class QMenuBar;
class QWidget;

// What the menu items that target the application delegate do.
struct MenuTarget {
    std::function<void()> showAbout;
    std::function<void()> showSettings;
    std::function<void()> openMainWindow;
    std::function<void()> quitApp;
    std::function<void()> openTalboHome;
    std::function<void()> openTalboApps;
    std::function<void()> showOnboarding;
    std::function<void()> hideApp; // put every window of the program out of the way
};

// The application's main menu: the application, file, edit, window and help menus with their items,
// titles (through L), keys and actions. Items without a target act on the focused widget or the
// active window, as the standard actions do. Shortcuts work from every window of the program; a key
// that two items share belongs to the first and is only shown beside the second. The bar and its
// menus take the palette of the current look.
QMenuBar* makeMainMenu(const MenuTarget& target, QWidget* parent = nullptr);

// The status item's menu, titled with the product name: open, settings, about, quit.
void fillStatusMenu(QMenu& menu, const MenuTarget& target);
