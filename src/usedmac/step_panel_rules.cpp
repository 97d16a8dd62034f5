/*
 * Turns a HealthReport and a lock reading into what the step cards' panels show: rows of label and
 * value, texts with severity levels, and the battery panel. Every function is pure. Texts come
 * from L at the moment of the call. Dashes stand for unknown facts, and "Đang đọc…" stands for
 * readings not yet taken. thermalRows rounds its live figures through whole.
 */
#include "usedmac/step_panel_rules.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"

#include <cmath>

namespace {

QString percentFigure(std::int64_t value)
{
    return QString::number(value) + QLatin1Char('%');
}

// Maps the battery analysis' level to a drawing level: info to ok, warn to warn, and bad or any
// value outside the cases to bad.
Level levelOf(BatteryLevel level)
{
    switch (level) {
    case BatteryLevel::info:
        return Level::ok;
    case BatteryLevel::warn:
        return Level::warn;
    case BatteryLevel::bad:
        break;
    }
    return Level::bad;
}

} // namespace

namespace StepPanelRules {

QString cycles(const BatteryInfo& battery)
{
    // The count goes into the localized template; without a count the row shows the shared dash.
    return battery.cycleCount ? L("%@ lần sạc", *battery.cycleCount) : kDash;
}

QList<Row> infoRows(const HealthReport& report, bool scanned)
{
    const MachineInfo& m = report.machine;
    const SSDInfo& ssd = report.ssd;
    const QString battery = report.battery.present
                                ? report.battery.healthText() + QStringLiteral(" · ") + cycles(report.battery)
                                : L("Không có pin");
    // SSD reads as size, model and the S.M.A.R.T. status in Vietnamese words; the battery row
    // reads as health and cycles, or "Không có pin".
    QList<Row> rows{
        {L("Đời máy"),
         orDashIfBlank(m.marketingName()) + QStringLiteral(" · ") + orDashIfBlank(m.modelIdentifier)},
        {QStringLiteral("Chip"), orDashIfBlank(m.chip)},
        {QStringLiteral("RAM"), orDashIfBlank(m.memory)},
        {QStringLiteral("SSD"), fmtDiskBytes(ssd.totalBytes, ssd.totalBytes) + QStringLiteral(" · ") +
                                    orDashIfBlank(ssd.model) + QStringLiteral(" · S.M.A.R.T. ") +
                                    smartVN(ssd.smartStatus)},
        {L("Pin"), battery},
        {MachineInfo::systemLabel(), orDashIfBlank(m.system)},
        {L("Serial"), orDashIfBlank(m.serial)},
    };
    // The launch placeholder's facts were never read.
    if (!scanned)
        for (Row& row : rows)
            row.value = HealthReport::readingTitle();
    return rows;
}

Level mdmLevel(MDMVerdict verdict)
{
    switch (verdict) {
    case MDMVerdict::managed:
    case MDMVerdict::bypassed:
        return Level::bad;
    case MDMVerdict::clean:
        return Level::ok;
    case MDMVerdict::corporateSigns:
    case MDMVerdict::enrollmentBlocked:
    case MDMVerdict::unreadable:
        break;
    }
    return Level::warn;
}

LevelText mdmValue(const std::optional<LockStatus>& status)
{
    // Before a reading there is no level, so the text is drawn in the default colour.
    if (!status)
        return {L("Đang đọc…"), std::nullopt};
    const MDMVerdict verdict = status->verdict();
    switch (verdict) {
    case MDMVerdict::clean:
        return {L("Không"), Level::ok};
    case MDMVerdict::unreadable:
        return {L("Không đọc được"), Level::warn};
    case MDMVerdict::managed:
    case MDMVerdict::bypassed:
    case MDMVerdict::corporateSigns:
    case MDMVerdict::enrollmentBlocked:
        break;
    }
    // Managed, bypassed, corporate-sign and blocked verdicts show the verdict's title, followed by
    // " — " and the organisation when the status names one.
    QString text = status->mdmTitle();
    if (status->sig.org)
        text += QStringLiteral(" — ") + *status->sig.org;
    return {text, mdmLevel(verdict)};
}

QString activationValue(const std::optional<LockStatus>& status)
{
    if (!status)
        return L("Đang đọc…");
    // Activation lock on names what the seller must do; unknown and out-of-range values fall to
    // the unreadable text.
    switch (status->activation) {
    case TriState::yes:
        return L("Đang bật — người bán phải đăng xuất & tắt Tìm");
    case TriState::no:
        return L(LContext("state"), "Tắt");
    case TriState::unknown:
        break;
    }
    return L("Không đọc được trên máy này");
}

QString serialText(const MachineInfo& machine)
{
    return orDashIfBlank(machine.serial);
}

BatteryPanel batteryPanel(const HealthReport& report, bool scanned)
{
    BatteryPanel p;
    // Before the first scan the panel keeps Kind::reading and fills in only the sentence.
    if (!scanned) {
        p.sentence = L("Đang đọc…");
        return p;
    }
    const BatteryInfo& b = report.battery;
    if (!b.present) {
        p.kind = BatteryPanel::Kind::noBattery;
        p.sentence = L("Máy này không có pin (%@) — chọn \"Bỏ qua\".", report.machine.marketingName());
        return p;
    }
    p.kind = BatteryPanel::Kind::battery;
    p.pct = b.healthPercent();
    p.pctText = p.pct ? percentFigure(*p.pct) : kDash;
    // Thresholds: 85 and up is ok (87 gives "Tốt"), 80 to 84 is warn (82), below 80 is bad (79).
    // Without a percentage there is no level and no advice.
    if (p.pct) {
        if (*p.pct >= 85) {
            p.pctLevel = Level::ok;
            p.advice = L("Tốt, dùng thoải mái.");
        } else if (*p.pct >= 80) {
            p.pctLevel = Level::warn;
            p.advice = L("Dùng được — nên được bớt giá.");
        } else {
            p.pctLevel = Level::bad;
            p.advice = L("Dưới 80% — tính thêm chi phí thay pin vào giá mua.");
        }
    }
    const auto reported = b.reportedPercent();
    // The machine's own percentage is shown only beside an analysed true percentage, and in warn
    // only when the verdict is tampered.
    if (b.truth && b.truth->truePct && reported) {
        const bool tampered = b.truth->verdict == BatteryVerdict::tampered;
        p.reported = LevelText{L("máy báo %@", percentFigure(*reported)),
                               tampered ? std::optional<Level>(Level::warn) : std::nullopt};
    }
    p.capacity = L("dung lượng tối đa · %@", cycles(b));
    // The headline needs the battery analysis; without it there is none.
    if (b.truth)
        p.headline = LevelText{b.truth->headline(), levelOf(b.truth->level())};
    return p;
}

QString diagnosticsNote(const MachineInfo& machine)
{
    if (!machine.isMac())
        return L(
            "Làm bước này cuối cùng: bài thử lúc khởi động cần khởi động lại máy. Hãy xuất PDF trước — kết "
            "quả chưa được lưu cho tới khi bạn xuất.");
    return L("Làm bước này cuối cùng: Apple Diagnostics cần khởi động lại máy. Hãy xuất PDF trước — kết quả "
             "chưa được lưu cho tới khi bạn xuất.");
}

std::optional<long long> whole(double value)
{
    // NaN and both infinities give none, so llround never sees them.
    if (!std::isfinite(value))
        return std::nullopt;
    return std::llround(value);
}

QList<Row> thermalRows(double cpu, std::optional<double> tempC, std::optional<int> fanRPM)
{
    // cpu is a fraction: 0.374 becomes 37.4, rounds to 37 and shows "37%".
    const auto load = whole(cpu * 100);
    // A temperature of 45.5 rounds half away from zero to 46.
    const auto temp = tempC ? whole(*tempC) : std::nullopt;
    return {
        {L("CPU đang dùng"), load ? QString::number(*load) + QLatin1Char('%') : kDash},
        {L("Nhiệt độ CPU"),
         temp ? QString::number(*temp) + QStringLiteral("°C") : L("Không đọc được trên máy này")},
        {L("Quạt"), fanRPM ? fmtRPM(*fanRPM) : L("Không đọc được")},
    };
}

} // namespace StepPanelRules
