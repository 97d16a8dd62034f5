#include "ui/dashboard_figures.h"

#include "monitor/monitor.h"

LiveFigures LiveFigures::read(const Monitor& m)
{
    LiveFigures f;
    f.cpu = m.cpu();
    f.ramUsed = m.ramUsed();
    f.ramTotal = m.ramTotal();
    f.tempC = m.tempC();
    f.fanRPM = m.fanRPM();
    f.netDown = m.netDown();
    f.ssdFree = m.ssdFree();
    f.ssdTotal = m.ssdTotal();
    f.batteryPercent = m.batteryPercent();
    f.batteryCharging = m.batteryCharging();
    return f;
}
