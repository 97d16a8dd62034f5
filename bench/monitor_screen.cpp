// The monitor screen in a window of the minimum size, with the live sampler ticking every 2 s as in
// the program, for the CPU comparison in monitor_screen_cpu.sh. Needs a display (Xvfb in the
// script). Stops after the given number of seconds (default 600).
#include "foundation/lang.h"
#include "monitor/monitor.h"
#include "monitor/views/monitor_view.h"
#include "platform/machine_facts.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 600;
    Lang::setEn(false);
    Monitor monitor;
    MonitorView view(&monitor, MachineFacts::activeProcessors());
    view.resize(980, 640);
    view.show();
    monitor.start(2.0);
    QTimer::singleShot(std::max(1, seconds) * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}
