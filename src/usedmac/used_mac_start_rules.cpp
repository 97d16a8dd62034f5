/*
 * Turns the health report and the inspection model's readings into the start screen's rows and
 * labels. StartFacts::read copies everything once into plain values, so every row builder is a
 * pure function of those facts, and rows() calls the nine builders in a fixed order. A row whose
 * source has not arrived yet goes through pendingRow, which gives it no level and sets pending. A
 * reading that has arrived but settles nothing keeps no level and is not pending. The hands-on
 * helpers count a step as done only from its record's result.
 */
#include "usedmac/used_mac_start_rules.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "health/health_model.h"
#include "usedmac/step_panel_rules.h"
#include "usedmac/used_mac_model.h"

#include <cmath>

namespace {

const QString kSep = QStringLiteral(" · ");

// Pending rows carry no level, so the views show a spinner. opensSecurity lets the security row
// stay clickable while no step exists for it.
AutoRow pendingRow(const QString& title, std::optional<UsedStep> step, bool opensSecurity = false)
{
    return AutoRow{title, L("Đang đọc…"), std::nullopt, true, step, opensSecurity};
}

AutoRow machineRow(const StartFacts& f)
{
    const QString title = L("Thông tin máy");
    // Until a scanned report replaces the launch placeholder, the row stays pending instead of
    // showing the placeholder's values.
    if (!f.reportScanned)
        return pendingRow(title, UsedStep::info);
    const MachineInfo& m = f.report.machine;
    // Blank or whitespace-only fields show a dash in the detail. The level below checks the
    // untrimmed chip, so a chip of only spaces still counts as read.
    const auto orDash = [](const QString& s) { return s.trimmed().isEmpty() ? QStringLiteral("—") : s; };
    const QString detail =
        m.marketingName() + kSep + orDash(m.chip) + QStringLiteral(" · RAM ") + orDash(m.memory);
    // A chip that could not be read is unknown, not a problem.
    const std::optional<Level> lv = m.chip.isEmpty() ? std::nullopt : std::optional<Level>(Level::ok);
    return AutoRow{title, detail, lv, false, UsedStep::info, {}};
}

AutoRow lockRow(const StartFacts& f)
{
    const QString title = L("iCloud, Tìm Mac & MDM");
    if (!f.lock)
        return pendingRow(title, UsedStep::lock);
    const LockStatus& s = *f.lock;
    QString phrase;
    switch (s.activation) {
    case TriState::yes:
        phrase = L("Khoá kích hoạt (iCloud): đang bật");
        break;
    case TriState::no:
        phrase = L("Khoá kích hoạt (iCloud): tắt");
        break;
    case TriState::unknown:
        phrase = L("Khoá kích hoạt (iCloud): không đọc được");
        break;
    }
    const MDMVerdict verdict = s.verdict();
    // Warn is the default, so an unknown activation or any verdict other than clean leaves it
    // there. For example, activation no with verdict managed gives bad, and activation unknown
    // with verdict clean gives warn.
    Level lv = Level::warn;
    if (s.activation == TriState::yes || verdict == MDMVerdict::managed || verdict == MDMVerdict::bypassed)
        lv = Level::bad;
    else if (s.activation == TriState::no && verdict == MDMVerdict::clean)
        lv = Level::ok;
    return AutoRow{title, phrase + kSep + s.mdmShort(), lv, false, UsedStep::lock, {}};
}

AutoRow batteryRow(const StartFacts& f)
{
    const QString title = L("Pin");
    if (!f.reportScanned)
        return pendingRow(title, UsedStep::battery);
    const BatteryInfo& b = f.report.battery;
    if (!b.present)
        return AutoRow{title, L("Không có pin (máy để bàn)"), Level::ok, false, UsedStep::battery, {}};
    // A tampered verdict needs a truth reading; without one the battery is judged on capacity
    // alone.
    const bool tampered = b.truth && b.truth->verdict == BatteryVerdict::tampered;
    QString detail = b.healthText() + kSep + StepPanelRules::cycles(b);
    if (tampered)
        detail += kSep + L("số liệu pin bất thường");
    std::optional<Level> lv;
    // Tampering overrides capacity. Otherwise 85 and above is ok, 80 up to below 85 is warn and
    // below 80 is bad, so 82 gives warn. With no percent, the level stays unset.
    if (tampered)
        lv = Level::bad;
    else if (const auto pct = b.healthPercent())
        lv = *pct >= 85 ? Level::ok : *pct >= 80 ? Level::warn : Level::bad;
    return AutoRow{title, detail, lv, false, UsedStep::battery, {}};
}

AutoRow ssdRow(const StartFacts& f)
{
    const QString title = QStringLiteral("SSD S.M.A.R.T.");
    if (!f.reportScanned)
        return pendingRow(title, UsedStep::info);
    const SSDInfo& ssd = f.report.ssd;
    // Only when ok equals 1 are the counters shown and allowed to lower a verified status to warn.
    const bool read = ssd.smart.ok == 1;
    QString detail = QStringLiteral("S.M.A.R.T. ") + smartVN(ssd.smartStatus);
    if (read)
        detail += L(" · còn %@% tuổi thọ", ssd.smart.percent_used >= 100 ? 0 : 100 - ssd.smart.percent_used);
    // Nothing read is unknown, never failing.
    const QString status = ssd.smartStatus.trimmed();
    std::optional<Level> lv;
    // A verified status is ok, unless read counters show more than 50 used, which gives warn. Any
    // other non-empty status that is not a dash is bad. An empty or dash status keeps no level.
    if (status.compare(QStringLiteral("verified"), Qt::CaseInsensitive) == 0)
        lv = read && ssd.smart.percent_used > 50 ? Level::warn : Level::ok;
    else if (!status.isEmpty() && status != QStringLiteral("—"))
        lv = Level::bad;
    return AutoRow{title, detail, lv, false, UsedStep::info, {}};
}

AutoRow wirelessRow(const StartFacts& f)
{
    using BT = BluetoothReading::State;
    const QString detail =
        QStringLiteral("Wi‑Fi: ") + f.wifi.text() + QStringLiteral(" · Bluetooth: ") + f.bluetooth.text();
    // Bluetooth alone decides pending, since it is the reading that arrives in the background.
    // Once it settles, both radios on is ok and any other mix is warn.
    const bool pending = f.bluetooth.state == BT::unread || f.bluetooth.state == BT::pending;
    std::optional<Level> lv;
    if (!pending)
        lv = f.wifi.state == WifiReading::State::on && f.bluetooth.state == BT::on ? Level::ok : Level::warn;
    return AutoRow{QStringLiteral("Wi‑Fi & Bluetooth"), detail, lv, pending, UsedStep::wireless, {}};
}

AutoRow captureRow(const StartFacts& f)
{
    const QString title = L("Camera & micro có trên máy");
    // camPresent alone marks the capture reading as arrived. A micPresent that is still missing
    // then counts as no microphone.
    if (!f.camPresent)
        return pendingRow(title, std::nullopt);
    const bool mic = f.micPresent.value_or(false);
    const QString detail = (*f.camPresent ? L("Có camera") : L("Không thấy camera")) + kSep +
                           (mic ? L("có micro") : L("không thấy micro"));
    // No step and no security screen are attached to this row.
    return AutoRow{title, detail, *f.camPresent && mic ? Level::ok : Level::warn, false, {}, {}};
}

AutoRow portsRow(const StartFacts& f)
{
    const QString title = L("Cổng & thiết bị USB đang cắm");
    // The row waits for the automatic run's time stamp. After that its level is ok for any device
    // count.
    if (!f.autoRanAt)
        return pendingRow(title, UsedStep::ports);
    return AutoRow{
        title, L("%@ thiết bị USB", f.usbCount) + kSep + f.adapter, Level::ok, false, UsedStep::ports, {}};
}

AutoRow thermalRow(const StartFacts& f)
{
    // The rounded temperature decides whether a figure is shown, but the level compares the raw
    // reading: 84.9 is ok, 85 up to below 95 is warn, and 95 and above is bad. Without a figure
    // the row is warn, never pending.
    const auto temp = f.tempC ? StepPanelRules::whole(*f.tempC) : std::nullopt;
    QString detail = temp ? QStringLiteral("CPU ") + QString::number(*temp) + QStringLiteral("°C")
                          : L("Không đọc được nhiệt độ");
    detail += kSep + (f.fanRPM ? L("quạt %@", fmtRPM(*f.fanRPM)) : L("quạt: không đọc được"));
    Level lv = Level::warn;
    if (temp)
        lv = *f.tempC < 85.0 ? Level::ok : *f.tempC < 95.0 ? Level::warn : Level::bad;
    return AutoRow{L("Nhiệt độ & quạt"), detail, lv, false, UsedStep::thermal, {}};
}

AutoRow securityRow(const StartFacts& f)
{
    const QString title = L("Bảo mật & dấu hiệu can thiệp");
    // Pending here still opens the security screen, because the security row has no step.
    if (!f.security)
        return pendingRow(title, std::nullopt, true);
    const SecurityStatus& s = *f.security;
    const QString detail = s.headline() + QStringLiteral(" · SIP ") + SecurityStatus::word(s.sip) +
                           QStringLiteral(" · Gatekeeper ") + SecurityStatus::word(s.gatekeeper);
    return AutoRow{title, detail, s.level(), false, {}, true};
}

} // namespace

StartFacts StartFacts::read(const HealthModel& health, const UsedMacModel& um, std::optional<double> tempC,
                            std::optional<int> fanRPM)
{
    StartFacts f;
    f.report = health.report();
    // reportScanned comes from the health model's placeholder flag, not from the flag passed to
    // the inspection model's setReport.
    f.reportScanned = !health.isPlaceholder();
    f.lock = um.lockAuto();
    f.security = um.securityAuto();
    f.wifi = um.wifiReading();
    f.bluetooth = um.bluetoothReading();
    f.camPresent = um.camPresent();
    f.micPresent = um.micPresent();
    f.autoRanAt = um.autoRanAt();
    // Only the count of devices now plugged in is kept; the names and the baseline are not.
    f.usbCount = int(um.usbNow().size());
    f.adapter = um.adapter();
    f.tempC = tempC;
    f.fanRPM = fanRPM;
    return f;
}

namespace UsedMacStartRules {

QList<AutoRow> rows(const StartFacts& f)
{
    return {machineRow(f), lockRow(f),  batteryRow(f), ssdRow(f),     wirelessRow(f),
            captureRow(f), portsRow(f), thermalRow(f), securityRow(f)};
}

const std::array<UsedStep, 6>& manual()
{
    // Built once on first call; this order is the order of the second card's tiles.
    static const std::array<UsedStep, 6> steps = {UsedStep::keyboard, UsedStep::display, UsedStep::speakers,
                                                  UsedStep::mic,      UsedStep::camera,  UsedStep::trackpad};
    return steps;
}

int manualDone(const StepRecords& records)
{
    int done = 0;
    // Only a result counts, so a step with a note but result none is not done. Keyboard pass plus
    // mic skip gives 2.
    for (UsedStep step : manual())
        done += AutoRules::rec(records, step).result != StepResult::none ? 1 : 0;
    return done;
}

QString manualHint(UsedStep step)
{
    switch (step) {
    case UsedStep::display:
        return L("Xem toàn màn 5 màu, tự bấm Đạt/Lỗi");
    case UsedStep::keyboard:
        return L("Gõ từng phím, phím nhận sáng xanh — đủ chữ/số tự Đạt");
    case UsedStep::trackpad:
        return L("Bấm, bấm đúp, bấm chuột phải, cuộn 2 ngón — đủ 4 thao tác là tự Đạt");
    case UsedStep::speakers:
        return L("Phát tiếng trái/phải, bạn xác nhận nghe được");
    case UsedStep::mic:
        return L("Nói vào máy — vượt ngưỡng tự Đạt");
    case UsedStep::camera:
        return L("Xem trước — có hình tự Đạt, bạn xác nhận hình rõ");
    // Every step outside the six hands-on ones falls through to an empty hint.
    default:
        break;
    }
    return QString();
}

std::optional<Level> tileLevel(StepResult result)
{
    switch (result) {
    case StepResult::pass:
        return Level::ok;
    case StepResult::fail:
        return Level::bad;
    case StepResult::skip:
        return Level::warn;
    case StepResult::none:
        break;
    }
    return std::nullopt;
}

QString tryLabel(StepResult result)
{
    // Any result, skip included, switches the label to the retry wording.
    return result == StepResult::none ? L("Thử →") : L("Thử lại →");
}

QString moreSteps(const MachineInfo& machine)
{
    // Only the Mac wording names Apple Diagnostics.
    if (!machine.isMac())
        return L("Thêm: serial, cổng sạc, vỏ máy — ở danh sách bên trái.");
    return L("Thêm: serial, cổng sạc, Apple Diagnostics, vỏ máy — ở danh sách bên trái.");
}

QString runTitle(bool running)
{
    return running ? L("Đang kiểm tra…") : L("Chạy kiểm tra tự động");
}

QString ranAt(const QDateTime& when)
{
    return L("lúc %@", fmt(QStringLiteral("HH:mm"), QStringLiteral("jmm")).format(when));
}

} // namespace UsedMacStartRules
