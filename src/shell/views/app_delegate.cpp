#include "shell/views/app_delegate.h"

#include "foundation/lang.h"
#include "foundation/launch_log.h"
#include "foundation/maker_links.h"
#include "kit/theme.h"
#include "kit/views/aux_windows.h"
#include "kit/views/control_look.h"
#include "platform/file_reveal.h"
#include "platform/latest_writer.h"
#include "shell/app_state.h"
#include "shell/prefs.h"
#include "shell/views/about_view.h"
#include "shell/views/main_menu.h"
#include "shell/views/popover_host.h"
#include "shell/views/settings_window_view.h"
#include "shell/views/share_image.h"
#include "shell/views/shell_window.h"
#include "shell/views/status_item.h"
#include "shell/views/themed.h"
#include "shell/window_frame.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

#include <chrono>
#include <cmath>

namespace {

constexpr std::chrono::seconds kQuitWait{3};
// How much longer the quit waits for a store's file on a disk that is slow to answer.
constexpr std::chrono::seconds kSlowDiskWait{30};

int ms(double seconds)
{
    return int(std::lround(seconds * 1000));
}

// Keeps a window on a screen that exists, shrunk to it when larger.
void ensureOnScreen(QWidget& window)
{
    QList<QRectF> frames;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* s : screens)
        frames << QRectF(s->availableGeometry());
    const std::optional<qsizetype> primary =
        QGuiApplication::primaryScreen()
            ? std::optional<qsizetype>(screens.indexOf(QGuiApplication::primaryScreen()))
            : std::nullopt;
    const QRectF frame(window.frameGeometry());
    if (const auto target = onScreenFrame(frame, frames, primary)) {
        const QSize chrome = window.frameGeometry().size() - window.geometry().size();
        window.resize((target->size().toSize() - chrome).expandedTo(window.minimumSize()));
        window.move(target->topLeft().toPoint());
    }
}

// A part the program must hand in; its absence is a wiring mistake.
template <typename Part> Part& wired(Part* part)
{
    if (!part)
        qFatal("AppDelegate: a part of the program is missing from its configuration");
    return *part;
}

void centre(QWidget& window)
{
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
    }
}

// Sized to its whole content: the views fix their width, their height follows their texts, also
// after a rebuild in another language.
void fitToContent(QWidget& window, QWidget& content)
{
    const int width = std::max(content.sizeHint().width(), content.minimumWidth());
    const int height =
        content.hasHeightForWidth() ? content.heightForWidth(width) : content.sizeHint().height();
    window.setFixedSize(width, std::max(height, content.minimumHeight()));
}

} // namespace

AppDelegate::AppDelegate(Config config, QObject* parent)
    : QObject(parent), config_(std::move(config)), monitor_(wired(config_.monitor)),
      state_(wired(config_.state))
{
    wired(config_.prefs);
    wired(config_.defaults);
    if (!config_.contents)
        config_.contents = [](AppState&, Monitor&, const ShellActions&) { return placeholderContents(); };
    if (!config_.openUrl)
        config_.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    if (!config_.terminate)
        config_.terminate = [] { QCoreApplication::quit(); };
    if (!config_.reveal)
        config_.reveal = FileReveal::reveal;
    if (!config_.desktopFolder)
        config_.desktopFolder = [] { return QString(); };
    policy_ = config_.options.menubarOnly ? Policy::accessory : Policy::regular;
}

AppDelegate::~AppDelegate()
{
    delete popover_;
    delete window_;
    delete menu_;
    for (const QString& id : {QStringLiteral("settings"), QStringLiteral("about")}) {
        if (QWidget* w = AuxWindows::find(id)) {
            AuxWindows::remove(id);
            delete w;
        }
    }
}

void AppDelegate::didFinishLaunching()
{
    followDesktop();
    deleteSpeedTestLeftovers();
    followPreferences();
    installMainMenu();
    LaunchLog::write(QStringLiteral("did finish launching"));
    buildContents();
    showFirstWindow();
    state_.rescanHealth();
    loadTools();
    startMonitor();
    if (config_.trayAvailable)
        setupStatusItem();
    startAlerts();
    startRescanTimer();
    if (!showsWindow())
        return;
    showWindow();
    startWatchdog();
    offerOnboarding();
}

bool AppDelegate::showsWindow() const
{
    return !config_.options.menubarOnly || !config_.trayAvailable;
}

// The preferences, applied by the program, follow the desktop's appearance and language from now on.
void AppDelegate::followDesktop()
{
    config_.prefs->start();
}

// In the background; the quit waits for it, bounded.
void AppDelegate::deleteSpeedTestLeftovers()
{
    if (config_.services.cleanupSpeedTests)
        cleanup_.start([cleanup = config_.services.cleanupSpeedTests](JobControl&) { cleanup(); }, {});
}

// A new language or appearance re-titles the windows and rebuilds the menus.
void AppDelegate::followPreferences()
{
    const QPointer<AppDelegate> self(this);
    config_.prefs->onChange(this, [self] {
        if (!self)
            return;
        if (self->window_) {
            self->window_->setWindowTitle(L("{app}"));
            // The scroll bars a small screen shows follow the look too.
            self->window_->contentArea()->setPalette(themedPalette(Ink::dark()));
        }
        self->localizeAuxWindows();
    });
}

// The windows' content over the state; the share image is drawn with this delegate's widgets.
void AppDelegate::buildContents()
{
    const QPointer<AppDelegate> self(this);
    state_.setShareImageHook(
        [self](AppState& state) { return self ? self->shareImage(state) : ShownText(); });
    contents_ = config_.contents(state_, monitor_, actions());
}

void AppDelegate::showFirstWindow()
{
    // Without a tray the popover, the status menu and the live figures are out of reach: said once.
    if (!config_.trayAvailable)
        LaunchLog::write(config_.options.menubarOnly
                             ? QStringLiteral("--menubar-only: no system tray here, showing the main window; "
                                              "closing it quits")
                             : QStringLiteral("no system tray here: no status item, popover or live figures; "
                                              "closing the main window quits"));
    if (showsWindow())
        showWindow();
}

void AppDelegate::loadTools()
{
    if (config_.services.loadTools)
        config_.services.loadTools(state_, !config_.options.noFileScan);
}

// Every tick feeds the heat tracking and the status title; the monitor starts once the start-up
// sequence has returned.
void AppDelegate::startMonitor()
{
    monitor_.setOnTick([self = QPointer<AppDelegate>(this)] {
        if (self && self->config_.services.heatTick)
            self->config_.services.heatTick(self->monitor_.tempC(), QDateTime::currentDateTime());
        if (self)
            self->updateStatusTitle();
    });
    const double interval = config_.timing.monitorInterval;
    QTimer::singleShot(0, qApp, [self = QPointer<AppDelegate>(this), interval] {
        if (!self)
            return; // gone before it ran: no monitor started
        self->monitor_.start(interval);
        LaunchLog::write(QStringLiteral("monitor started"));
    });
}

// The status title follows the alerts, then the alert engine starts over the state.
void AppDelegate::startAlerts()
{
    const ShellServices& services = config_.services;
    const QPointer<AppDelegate> self(this);
    if (services.onAlertsChange)
        services.onAlertsChange([self] {
            if (self)
                self->updateStatusTitle();
        });
    if (services.startAlerts)
        services.startAlerts(state_);
}

// The three-hour rescan, never stopped.
void AppDelegate::startRescanTimer()
{
    rescanTimer_ = new QTimer(this);
    rescanTimer_->setTimerType(Qt::PreciseTimer); // a coarse timer may be 5 % off: 9 minutes here
    rescanTimer_->setInterval(ms(config_.timing.rescanEvery));
    connect(rescanTimer_, &QTimer::timeout, this, [this] { state_.rescanHealth(); });
    rescanTimer_->start();
}

// Once, a moment after launch: shows the main window again when nothing of the program is visible.
void AppDelegate::startWatchdog()
{
    watchdogTimer_ = new QTimer(this);
    watchdogTimer_->setTimerType(Qt::PreciseTimer);
    watchdogTimer_->setSingleShot(true);
    watchdogTimer_->setInterval(ms(config_.timing.watchdogDelay));
    connect(watchdogTimer_, &QTimer::timeout, this, &AppDelegate::watchdog);
    watchdogTimer_->start();
}

void AppDelegate::offerOnboarding()
{
    if (contents_.onboardingNeeded && contents_.onboardingNeeded())
        QTimer::singleShot(ms(config_.timing.onboardingDelay), this, &AppDelegate::showOnboarding);
}

void AppDelegate::watchdog()
{
    if (!window_)
        return;
    bool otherVisible = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != window_ && w != popover_ && w->isVisible() && w->windowType() != Qt::Popup &&
            !w->inherits("QMenu"))
            otherVisible = true;
    if (!window_->isVisible() && !otherVisible) {
        LaunchLog::write(QStringLiteral("watchdog: main window not visible → showing again"));
        showWindow();
        return;
    }
    LaunchLog::write(QStringLiteral("ok: window visible after 3 s, frame ") +
                     rectText(window_->frameGeometry()));
}

void AppDelegate::willTerminate()
{
    if (terminated_)
        return;
    terminated_ = true;
    LaunchLog::write(QStringLiteral("quit"));
    state_.stopUsedMacWork();
    // Background work that changes files, leaves temporary files or holds memory (the cleaning,
    // the speed and RAM tests) is cancelled and given a moment to end.
    Jobs::drain(kQuitWait);
    // What the stores handed to their writers reaches the disk before the process ends; a disk
    // that does not answer is given up on, and the log says what was lost.
    QStringList late = LatestWriter::flushAll(kQuitWait);
    if (late.isEmpty())
        return;
    LaunchLog::write(
        QStringLiteral("quit: waiting for %1 to be written").arg(late.join(QStringLiteral(", "))));
    late = LatestWriter::flushAll(kSlowDiskWait);
    if (!late.isEmpty())
        LaunchLog::report(QStringLiteral("quit without writing %1: the disk did not answer in %2 s, the last "
                                         "changes are lost")
                              .arg(late.join(QStringLiteral(", ")))
                              .arg((kQuitWait + kSlowDiskWait).count()));
}

std::function<void()> AppDelegate::bound(void (AppDelegate::*f)())
{
    const QPointer<AppDelegate> self(this);
    return [self, f] {
        if (self)
            (self.data()->*f)();
    };
}

ShellActions AppDelegate::actions()
{
    ShellActions a;
    a.showMainWindow = bound(&AppDelegate::showWindow);
    a.closePopover = bound(&AppDelegate::closePopover);
    a.openApp = bound(&AppDelegate::openMainWindow);
    a.openSettings = bound(&AppDelegate::showSettings);
    a.quit = bound(&AppDelegate::quitApp);
    return a;
}

// --- Windows

void AppDelegate::showWindow()
{
    if (!window_) {
        window_ = new ShellWindow(QStringLiteral("main"));
        window_->setWindowTitle(L("{app}"));
        window_->resize(1120, 700);
        window_->setScrolledContent(new Themed(*config_.prefs,
                                               [this](QWidget* parent) -> QWidget* {
                                                   return contents_.mainRoot ? contents_.mainRoot(parent)
                                                                             : new QWidget(parent);
                                               }),
                                    QSize(980, 640));
        window_->contentArea()->setPalette(themedPalette(Ink::dark()));
        if (menu_)
            window_->setMenuBar(menu_);
        else
            installMainMenu();
        centre(*window_);
        connect(window_, &ShellWindow::willClose, this,
                [this] { QTimer::singleShot(0, this, &AppDelegate::windowClosed); });
    }
    // The least size follows the screen the window is on; the content area keeps 980 × 640.
    if (QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen()) {
        const QSize chrome = window_->frameGeometry().size() - window_->geometry().size();
        window_->fitLeastSize(screen->availableGeometry().size() - chrome);
    }
    ensureOnScreen(*window_);
    policy_ = Policy::regular;
    front(window_);
    LaunchLog::write(QStringLiteral("window shown (visible=") +
                     (window_->isVisible() ? QStringLiteral("true") : QStringLiteral("false")) +
                     QStringLiteral(", frame ") + rectText(window_->frameGeometry()) + u')');
}

void AppDelegate::front(QWidget* window)
{
    window->show();
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

ShellWindow* AppDelegate::auxWindow(const QString& id) const
{
    return qobject_cast<ShellWindow*>(AuxWindows::find(id));
}

ShellWindow* AppDelegate::makeAuxWindow(const QString& id, const QString& title, Themed* content)
{
    if (ShellWindow* existing = auxWindow(id))
        return existing;
    auto* w = new ShellWindow(id);
    w->setWindowTitle(title);
    w->setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    w->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    w->setCentralWidget(content);
    fitToContent(*w, *content);
    connect(content, &Themed::rebuilt, w, [w, content] { fitToContent(*w, *content); });
    centre(*w);
    AuxWindows::insert(id, w);
    shareShortcuts(w);
    connect(w, &ShellWindow::willClose, this,
            [this] { QTimer::singleShot(0, this, &AppDelegate::windowClosed); });
    return w;
}

void AppDelegate::showSettings()
{
    closePopover();
    config_.prefs->setShowSettings(false);
    const QPointer<AppDelegate> self(this);
    ShellWindow* w = auxWindow(QStringLiteral("settings"));
    if (!w) {
        Prefs& prefs = *config_.prefs;
        auto* themed = new Themed(prefs, [self, &prefs](QWidget* parent) -> QWidget* {
            if (!self)
                return new QWidget(parent);
            return new SettingsWindowView(
                prefs, self->config_.services,
                [self] {
                    if (self)
                        self->showOnboarding();
                },
                self->config_.trayAvailable, parent);
        });
        w = makeAuxWindow(QStringLiteral("settings"), L("Cài đặt {app}"), themed);
    }
    policy_ = Policy::regular;
    front(w);
}

void AppDelegate::showAbout()
{
    closePopover();
    const QPointer<AppDelegate> self(this);
    ShellWindow* w = auxWindow(QStringLiteral("about"));
    if (!w) {
        auto* themed = new Themed(*config_.prefs, [self](QWidget* parent) -> QWidget* {
            if (!self)
                return new QWidget(parent);
            return new AboutView(self->config_.services.openShopChat, self->config_.openUrl, parent);
        });
        w = makeAuxWindow(QStringLiteral("about"), L("Giới thiệu {app}"), themed);
    }
    policy_ = Policy::regular;
    front(w);
}

void AppDelegate::showOnboarding()
{
    closePopover();
    if (contents_.showOnboarding) {
        policy_ = Policy::regular;
        contents_.showOnboarding();
    }
}

void AppDelegate::openMainWindow()
{
    closePopover();
    showWindow();
}

void AppDelegate::quitApp()
{
    closePopover();
    config_.terminate();
}

void AppDelegate::openTalboHome()
{
    config_.openUrl(MakerLinks::homePage());
}

void AppDelegate::openTalboApps()
{
    config_.openUrl(MakerLinks::appsPage());
}

void AppDelegate::localizeAuxWindows()
{
    if (ShellWindow* w = auxWindow(QStringLiteral("settings")))
        w->setWindowTitle(L("Cài đặt {app}"));
    if (ShellWindow* w = auxWindow(QStringLiteral("about")))
        w->setWindowTitle(L("Giới thiệu {app}"));
    installMainMenu();
}

void AppDelegate::windowClosed()
{
    state_.stopUsedMacWork();
    // The window that closed reports itself hidden from the next turn on.
    QTimer::singleShot(0, this, [this] {
        QList<QWidget*> windows = AuxWindows::all();
        if (window_)
            windows << window_;
        for (QWidget* w : windows)
            if (w->isVisible())
                return;
        if (statusItem_)
            policy_ = Policy::accessory;
        else
            quitApp(); // no tray: nothing else leads back into the program
    });
}

QMenuBar* AppDelegate::mainMenu() const
{
    return menu_;
}

ShellWindow* AppDelegate::window() const
{
    return window_;
}

void AppDelegate::installMainMenu()
{
    MenuTarget t;
    t.showAbout = bound(&AppDelegate::showAbout);
    t.showSettings = bound(&AppDelegate::showSettings);
    t.openMainWindow = bound(&AppDelegate::openMainWindow);
    t.quitApp = bound(&AppDelegate::quitApp);
    t.openTalboHome = bound(&AppDelegate::openTalboHome);
    t.openTalboApps = bound(&AppDelegate::openTalboApps);
    t.showOnboarding = bound(&AppDelegate::showOnboarding);
    t.hideApp = bound(&AppDelegate::hideApp);
    QMenuBar* bar = makeMainMenu(t);
    // The bar shows in the main window; until that exists its keys work through the other windows.
    if (window_)
        window_->setMenuBar(bar); // deletes the old one
    else
        delete menu_;
    menu_ = bar;
    for (QWidget* w : AuxWindows::all())
        shareShortcuts(w);
}

// The menu's keys work in every window: the auxiliary windows carry the same actions.
void AppDelegate::shareShortcuts(QWidget* window)
{
    QMenuBar* bar = mainMenu();
    if (!bar)
        return;
    QList<QMenu*> menus = bar->findChildren<QMenu*>();
    for (QMenu* m : menus)
        for (QAction* a : m->actions())
            if (!a->shortcut().isEmpty() && !window->actions().contains(a))
                window->addAction(a);
}

// With a status item the windows go, and it brings the main window back; without one they are
// minimised, so the task list still leads back to them.
void AppDelegate::hideApp()
{
    QList<QWidget*> windows = AuxWindows::all();
    if (window_)
        windows << window_;
    for (QWidget* w : windows) {
        if (!w->isVisible())
            continue;
        if (statusItem_)
            w->hide();
        else
            w->showMinimized();
    }
}

ShownText AppDelegate::shareImage(const AppState& state)
{
    return ShareImage::save(state.report(), config_.desktopFolder(), config_.reveal);
}

// --- Status item and popover

void AppDelegate::setupStatusItem()
{
    statusItem_ = new StatusItem(*config_.prefs, this);
    const QPointer<AppDelegate> self(this);
    connect(statusItem_, &StatusItem::clicked, this, [this](bool menuWanted) {
        if (!menuWanted && popover_ && popover_->justClosed())
            return; // this click is what closed it
        statusClicked(menuWanted);
    });
    connect(statusItem_, &StatusItem::menuAboutToShow, this, [this] {
        closePopover();
        MenuTarget t;
        t.openMainWindow = [this] { openMainWindow(); };
        t.showSettings = [this] { showSettings(); };
        t.showAbout = [this] { showAbout(); };
        t.quitApp = [this] { quitApp(); };
        fillStatusMenu(*statusItem_->menu(), t);
    });
    popover_ = new PopoverHost(*config_.prefs, [this](QWidget* parent) -> QWidget* {
        return contents_.popover ? contents_.popover(parent) : new QWidget(parent);
    });
    updateStatusTitle();
}

void AppDelegate::updateStatusTitle()
{
    const QList<StatusAlert> alerts =
        config_.services.alerts ? config_.services.alerts() : QList<StatusAlert>();
    title_ = ::statusTitle(alerts, monitor_.menuTitle());
    if (statusItem_)
        statusItem_->setTitle(title_);
}

void AppDelegate::statusClicked(bool menuWanted)
{
    if (!statusItem_)
        return;
    if (menuWanted) {
        closePopover();
        statusItem_->menu()->popup(statusItem_->anchor().bottomLeft());
        return;
    }
    togglePopover();
}

void AppDelegate::togglePopover()
{
    if (!popover_ || !statusItem_)
        return;
    if (popover_->isShown())
        popover_->performClose();
    else
        popover_->showBelow(statusItem_->anchor());
}

void AppDelegate::closePopover()
{
    if (popover_)
        popover_->performClose();
}
