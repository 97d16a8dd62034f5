/*
 * Turns a Monitor's readings into the texts and scales the monitor screen shows.
 * MonitorFigures::read copies each published figure, plus a processor count, into a plain struct
 * at one moment, so the screen formats a snapshot instead of asking the live object field by
 * field. The MonitorRules functions keep no state: each maps one figure to a string, a flag or a
 * number. readings then gathers three of them into label and value rows.
 */
#include "monitor/monitor_rules.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "foundation/text_tools.h"
#include "monitor/monitor.h"

#include <algorithm>
#include <cmath>

// The processor count comes from the caller because Monitor does not hold one.
MonitorFigures MonitorFigures::read(const Monitor& m, int processors)
{
    MonitorFigures f;
    f.cpu = m.cpu();
    f.cpuHistory = m.cpuHistory();
    f.processors = processors;
    f.ramUsed = m.ramUsed();
    f.ramApp = m.ramApp();
    f.ramWired = m.ramWired();
    f.ramCompressed = m.ramCompressed();
    f.ramTotal = m.ramTotal();
    f.ramHistory = m.ramHistory();
    f.tempC = m.tempC();
    f.tempSource = m.tempSource();
    f.tempHistory = m.tempHistory();
    f.fanRPM = m.fanRPM();
    f.netDown = m.netDown();
    f.netUp = m.netUp();
    f.downHistory = m.downHistory();
    f.upHistory = m.upHistory();
    f.netIface = m.netIface();
    f.batteryPresent = m.batteryPresent();
    f.batteryPercent = m.batteryPercent();
    f.batteryCharging = m.batteryCharging();
    f.batteryMinutesLeft = m.batteryMinutesLeft();
    f.ssdFree = m.ssdFree();
    f.ssdTotal = m.ssdTotal();
    return f;
}

namespace MonitorRules {

QString cpuValue(double cpu)
{
    // cpu is a fraction of one, so 0.23 becomes 23 and then "23%".
    return QString::number(roundHalfAway(cpu * 100)) + QStringLiteral("%");
}

QString cpuSub(int processors)
{
    return L("%@ luồng xử lý", processors);
}

QString ramValue(std::uint64_t used, std::uint64_t total)
{
    // used is in bytes and is shown in GiB with one decimal, while the total goes through
    // fmtMemory, giving "9,5 / 16 GB".
    return decimalText(double(used) / kGiB, 1) + QStringLiteral(" / ") + fmtMemory(total);
}

QString ramSub(std::uint64_t app, std::uint64_t wired, std::uint64_t compressed)
{
    // Each of the three byte counts is converted to GiB with one decimal on its own; the unit is
    // written once, at the end of the text.
    return L("App %@ · Hệ thống giữ %@ · Nén %@ GB", decimalText(double(app) / kGiB, 1),
             decimalText(double(wired) / kGiB, 1), decimalText(double(compressed) / kGiB, 1));
}

QString tempValue(double tempC)
{
    return QString::number(roundHalfAway(tempC)) + QStringLiteral("°C");
}

QString fanLine(int rpm)
{
    return L("Quạt %@", fmtRPM(rpm));
}

QString fanSub(std::optional<int> rpm)
{
    // An empty optional gives the cannot-read text, never a speed of zero.
    return rpm ? fanLine(*rpm) : L("Không đọc được quạt");
}

bool hot(double tempC)
{
    // The bound is inclusive: 85.0 counts as hot and 84.9 does not.
    return tempC >= 85;
}

QString netTitle(const QString& iface)
{
    return iface.isEmpty() ? L("Mạng") : L("Mạng") + QStringLiteral(" · ") + iface;
}

QString downRate(double rate)
{
    return QStringLiteral("↓ ") + fmtRate(rate);
}

QString upRate(double rate)
{
    return QStringLiteral("↑ ") + fmtRate(rate);
}

double netMax(const QList<double>& down, const QList<double>& up)
{
    // NaN and infinite samples are skipped, so one bad sample cannot blow up the scale.
    double top = 0;
    for (const QList<double>* list : {&down, &up})
        for (double v : *list)
            if (std::isfinite(v))
                top = std::max(top, v);
    // An empty or all-idle history gives 1, not 0. For example, down {0.5, NaN} and up {0.2} reach
    // a top of 0.5, which is raised to 1.
    return top < 1 ? 1.0 : top;
}

QString batteryLevelUnread()
{
    return L("Có pin — chưa đọc được mức sạc");
}

QString batteryValue(bool present, std::optional<int> percent, bool charging, std::optional<int> minutesLeft)
{
    // Without a level, present alone separates an installed battery that cannot be read from a
    // machine with no battery.
    if (!percent)
        return present ? batteryLevelUnread() : L("Máy không dùng pin");
    QString s = QString::number(*percent) + QStringLiteral("%");
    if (charging)
        s += L(" · đang sạc");
    if (minutesLeft)
        s += L(" · còn %@ giờ %@ phút", *minutesLeft / 60, *minutesLeft % 60);
    return s;
}

QList<Row> readings(const MonitorFigures& f)
{
    // Disk space shows a dash until diskMeasured accepts the total. The sensor's source name shows
    // only while a temperature is present.
    return {
        {L("SSD còn trống"),
         diskMeasured(f.ssdTotal) ? fmtGB(f.ssdFree) + QStringLiteral(" / ") + fmtBytes(f.ssdTotal) : kDash},
        {L("Pin"), batteryValue(f.batteryPresent, f.batteryPercent, f.batteryCharging, f.batteryMinutesLeft)},
        {L("Cảm biến nhiệt"), f.tempC ? f.tempSource : L("Không đọc được")},
    };
}

} // namespace MonitorRules
