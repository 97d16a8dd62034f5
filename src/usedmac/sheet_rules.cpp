/*
 * Builds the text lines of the printed inspection sheet from a HealthReport. Each function depends
 * only on its inputs and on the language L picks at the moment of the call. Unknown fields show a
 * dash through orDashIfBlank. The battery's cycle text is shared with the step panels through
 * StepPanelRules::cycles.
 */
#include "usedmac/sheet_rules.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "usedmac/step_panel_rules.h"

#include <QLocale>

namespace SheetRules {

QString fileName(const QDateTime& now)
{
    // The C locale writes ASCII digits in the Gregorian calendar whatever the user's settings.
    const QString stamp = QLocale::c().toString(now, QStringLiteral("yyyyMMdd-HHmm"));
    // For 14 March 2026 at 10:30 this gives "PhieuKiemTraMayCu-20260314-1030.pdf". The stamp stops
    // at minutes, so two exports in the same minute get the same name.
    return L("PhieuKiemTraMayCu-%@.pdf", stamp);
}

QString machineLine(const MachineInfo& machine)
{
    return orDashIfBlank(machine.marketingName()) + QStringLiteral(" · ") +
           orDashIfBlank(machine.modelIdentifier);
}

QString configLine(const HealthReport& report)
{
    const MachineInfo& m = report.machine;
    return L("%@ · RAM %@ · SSD %@ · %@", orDashIfBlank(m.chip), orDashIfBlank(m.memory),
             fmtDiskBytes(report.ssd.totalBytes, report.ssd.totalBytes), orDashIfBlank(m.system));
}

QString serialLine(const HealthReport& report, bool fullSerial)
{
    const MachineInfo& m = report.machine;
    // The masked serial is used unless the full one is asked for.
    QString line = L("Serial %@", orDashIfBlank(fullSerial ? m.serial : m.serialMasked));
    const BatteryInfo& b = report.battery;
    if (b.present)
        line += L(" · Pin %@, %@", b.healthText(), StepPanelRules::cycles(b));
    else
        line += L(" · Không có pin");
    return line;
}

std::optional<QString> batteryWarning(const BatteryInfo& battery)
{
    // A warning appears only for a present battery whose analysis says tampered; a missing
    // analysis gives none.
    if (!battery.present || !battery.truth || battery.truth->verdict != BatteryVerdict::tampered)
        return std::nullopt;
    return QStringLiteral("⚠ ") + battery.truth->alertLine();
}

QString perfLine(const QString& summary)
{
    return L("Hiệu năng (tuỳ chọn): %@", summary);
}

} // namespace SheetRules
