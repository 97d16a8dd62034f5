#include "foundation/app_bundle.h"
#include "foundation/lang.h"
#include "foundation/launch_log.h"
#include "platform/quit_signals.h"
#include "platform/single_instance.h"
#include "shell/first_window_probe.h"
#include "shell/launch_options.h"
#include "shell/views/app_delegate.h"
#include "shell/views/program.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cstdio>

namespace {

bool displayAvailable()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv)
{
    LaunchLog::start();
    if (!displayAvailable()) {
        std::fputs("Kelvaro needs a graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set.\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvaro"));
    QApplication::setApplicationVersion(QStringLiteral(KELVARO_VERSION));
    QApplication::setDesktopFileName(QLatin1String(AppBundle::kId));
    // Closing windows never ends the program by itself: the delegate decides.
    QApplication::setQuitOnLastWindowClosed(false);
    // The set-up check's start: report what the first window needed, then quit.
    FirstWindowProbe::armFromEnvironment(app);

    // A second launch brings the running program forward instead.
    SingleInstance instance(SingleInstance::defaultName());
    if (!instance.claim()) {
        LaunchLog::write(QStringLiteral("already running: asked it to show its window"));
        return 0;
    }

    // The composition root: the program's parts, built once here; the delegate shows them.
    Program program(&app);
    AppDelegate delegate(program.delegateConfig(LaunchOptions::parse(QApplication::arguments()),
                                                QSystemTrayIcon::isSystemTrayAvailable()));
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::willTerminate);
    QuitSignals::install(&delegate, [&delegate] { delegate.quitApp(); });
    QObject::connect(&instance, &SingleInstance::reopenRequested, &delegate, &AppDelegate::showWindow);
    QTimer::singleShot(0, &delegate, &AppDelegate::didFinishLaunching);
    return QApplication::exec();
}
