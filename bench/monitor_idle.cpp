// The live sampler alone, ticking every 2 s as in the program, for the idle-CPU comparison in
// monitor_idle_cpu.sh. Stops after the given number of seconds (default 600).
#include "monitor/monitor.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 600;
    Monitor monitor;
    monitor.start(2.0);
    QTimer::singleShot(std::max(1, seconds) * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}
