#include "foundation/launch_log.h"

#include <QApplication>
#include <QMainWindow>

#include <cstdio>

namespace {

bool displayAvailable()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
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

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Kelvaro"));
    window.resize(1100, 720);
    window.show();
    return QApplication::exec();
}
