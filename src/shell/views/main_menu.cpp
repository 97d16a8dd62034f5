/*
 * Builds the application's menu bar and the status item's menu from a MenuTarget of callbacks.
 * Each entry goes through item, which wraps its callback so an empty target does nothing and gives
 * a real key an application-wide shortcut. Edit and window entries have no target; they act on
 * whichever widget has focus or whichever window is active when triggered. A key used twice is
 * registered only on its first item and merely printed beside the later one. The status menu
 * reuses the same helpers and shows the keys the bar already owns.
 */
#include "shell/views/main_menu.h"

#include "foundation/lang.h"
#include "foundation/maker_links.h"
#include "kit/theme.h"
#include "kit/views/control_look.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace {

using Run = std::function<void()>;

// Calling an empty std::function throws, so an unset target becomes a no-op instead.
Run guarded(const Run& run)
{
    return [run] {
        if (run)
            run();
    };
}

QAction* item(QMenu* menu, const QString& title, const Run& run, const QKeySequence& key = {})
{
    QAction* a = menu->addAction(title);
    // The menu is the connection's context, so the connection ends when the menu is destroyed.
    QObject::connect(a, &QAction::triggered, menu, guarded(run));
    if (!key.isEmpty()) {
        a->setShortcut(key);
        // An application-wide context lets the key fire from any window of the program, not only
        // the one holding the bar.
        a->setShortcutContext(Qt::ApplicationShortcut);
    }
    return a;
}

// An item whose key another item already owns: the key is only shown.
QAction* shownKeyItem(QMenu* menu, const QString& title, const Run& run, const QKeySequence& key)
{
    // Appending a tab and the key's text puts it in the shortcut column without registering it;
    // two actions holding the same application shortcut would be ambiguous.
    return item(menu, title + u'\t' + key.toString(QKeySequence::NativeText), run);
}

// The standard edit actions go to the widget that has the keyboard focus.
Run toFocus(const char* slot)
{
    return [slot] {
        if (QWidget* w = QApplication::focusWidget())
            QMetaObject::invokeMethod(w, slot);
    };
}

Run toActiveWindow(const std::function<void(QWidget&)>& act)
{
    return [act] {
        if (QWidget* w = QApplication::activeWindow())
            act(*w);
    };
}

QString homeTitle()
{
    return L("Trang chủ") + u' ' + MakerLinks::siteDomain();
}
QString appsTitle()
{
    return L("Ứng dụng khác từ") + u' ' + MakerLinks::siteDomain() + QStringLiteral("…");
}

} // namespace

QMenuBar* makeMainMenu(const MenuTarget& t, QWidget* parent)
{
    auto* bar = new QMenuBar(parent);
    bar->setObjectName(QStringLiteral("MainMenu"));

    QMenu* app = bar->addMenu(L("{app}"));
    item(app, L("Giới thiệu {app}"), t.showAbout);
    app->addSeparator();
    item(app, homeTitle(), t.openTalboHome);
    item(app, appsTitle(), t.openTalboApps);
    app->addSeparator();
    item(app, L("Cài đặt…"), t.showSettings, QKeySequence(Qt::CTRL | Qt::Key_Comma));
    app->addSeparator();
    // No services menu, no hiding of other programs and so no showing them all: the desktop has
    // none of them.
    item(app, L("Ẩn {app}"), t.hideApp, QKeySequence(Qt::CTRL | Qt::Key_H));
    app->addSeparator();
    item(app, L("Thoát {app}"), t.quitApp, QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* file = bar->addMenu(L("Tệp"));
    item(file, L("Mở cửa sổ {app}"), t.openMainWindow, QKeySequence(Qt::CTRL | Qt::Key_0));
    file->addSeparator();
    item(file, L("Đóng cửa sổ"), toActiveWindow([](QWidget& w) { w.close(); }),
         QKeySequence(Qt::CTRL | Qt::Key_W));
    file->addSeparator();
    // Ctrl+Q is already registered on the application menu's quit item.
    shownKeyItem(file, L("Thoát"), t.quitApp, QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* edit = bar->addMenu(L("Sửa"));
    item(edit, L("Hoàn tác"), toFocus("undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    item(edit, L(LContext("edit menu"), "Làm lại"), toFocus("redo"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    edit->addSeparator();
    item(edit, L("Cắt"), toFocus("cut"), QKeySequence(Qt::CTRL | Qt::Key_X));
    item(edit, L("Sao chép"), toFocus("copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    item(edit, L("Dán"), toFocus("paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
    item(edit, L("Chọn tất cả"), toFocus("selectAll"), QKeySequence(Qt::CTRL | Qt::Key_A));

    QMenu* window = bar->addMenu(L("Cửa sổ"));
    item(window, L("Thu nhỏ"), toActiveWindow([](QWidget& w) { w.showMinimized(); }),
         QKeySequence(Qt::CTRL | Qt::Key_M));
    item(window, L("Phóng to"), toActiveWindow([](QWidget& w) {
             if (w.isMaximized())
                 w.showNormal();
             else if (w.maximumSize() != w.minimumSize())
                 w.showMaximized();
         }));
    window->addSeparator();
    item(window, L("Đưa tất cả ra trước"), [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowType() != Qt::Popup)
                w->raise();
    });

    QMenu* help = bar->addMenu(L("Trợ giúp"));
    item(help, L("Giới thiệu tính năng"), t.showOnboarding);
    help->addSeparator();
    item(help, homeTitle(), t.openTalboHome);
    item(help, appsTitle(), t.openTalboApps);
    // The bar and its menus follow the look like every other surface (Themed covers the content);
    // the bar is built anew on every change of look.
    const QPalette look = themedPalette(Ink::dark());
    bar->setPalette(look);
    for (QMenu* m : bar->findChildren<QMenu*>())
        m->setPalette(look);
    return bar;
}

void fillStatusMenu(QMenu& menu, const MenuTarget& t)
{
    // Cleared first, so filling the same menu again replaces its items instead of adding more.
    menu.clear();
    menu.setTitle(L("{app}"));
    item(&menu, L("Mở {app}"), t.openMainWindow);
    // The main menu bar owns the settings and quit keys; here they are only shown.
    shownKeyItem(&menu, L("Cài đặt…"), t.showSettings, QKeySequence(Qt::CTRL | Qt::Key_Comma));
    item(&menu, L("Giới thiệu {app}"), t.showAbout);
    menu.addSeparator();
    shownKeyItem(&menu, L("Thoát {app}"), t.quitApp, QKeySequence(Qt::CTRL | Qt::Key_Q));
}
