#pragma once

#include "health/health_report.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The lines of the printed inspection sheet: pure, texts in the interface language of the moment.
namespace SheetRules {

// "PhieuKiemTraMayCu-20260314-1030.pdf": the stamp in Gregorian dates and ASCII digits.
QString fileName(const QDateTime& now);

// "MacBook Pro · MacBookPro18,3".
QString machineLine(const MachineInfo& machine);
// "chip · RAM … · SSD … · system"; "—" for what is unknown.
QString configLine(const HealthReport& report);
// "Serial …" (masked unless full) and the battery: health and cycles, or no battery.
QString serialLine(const HealthReport& report, bool fullSerial);
// "⚠ " and the battery's alert line when its figures look tampered with.
std::optional<QString> batteryWarning(const BatteryInfo& battery);
// "Hiệu năng (tuỳ chọn): …".
QString perfLine(const QString& summary);

} // namespace SheetRules
