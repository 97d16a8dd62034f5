/*
 * Checks UsedMacStartRules, which turns StartFacts into the start screen's nine rows, each with a
 * detail text, an optional level, a pending flag and what it opens. It also checks the manual
 * tiles' count, level and labels. complete() builds facts as if the first scan and a whole
 * automatic run were in, and lets a case change just the field under test. expectRows computes all
 * nine rows and compares one of them. Boundary values are tried on each side: battery health 85
 * ok, 84 and 80 warn, 79 bad; temperature 84.9 ok, 85.0 warn, 95.0 bad.
 */
#include "usedmac/used_mac_start_rules.h"

#include "inspection_reports.h"
#include "used_mac_fakes.h"

#include "foundation/lang.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// What the start screen knows once the first scan and a whole automatic run are in.
StartFacts complete(const std::function<void(StartFacts&)>& change = {})
{
    // Every row built from these defaults is expected to be ok with nothing pending, so a case
    // that differs shows the effect of its one change.
    StartFacts f;
    f.report = macWith(plainBattery(100, 90, 312));
    f.reportScanned = true;
    f.lock = lockWith(TriState::no, MDMVerdict::clean);
    SecurityStatus s;
    s.sip = s.gatekeeper = s.fileVault = s.firewall = OnOff::on;
    s.macOSMajor = 15;
    f.security = s;
    f.wifi = WifiReading{WifiReading::State::on, QStringLiteral("wlan0")};
    f.bluetooth = BluetoothReading{BluetoothReading::State::on, 0};
    f.camPresent = true;
    f.micPresent = true;
    f.autoRanAt = QDateTime(QDate(2026, 3, 14), QTime(10, 30));
    f.usbCount = 2;
    f.adapter = QStringLiteral("Đang nhận sạc · 96 W");
    f.tempC = 52.4;
    f.fanRPM = 1850;
    // The change runs after every default is set, so it can override any of them.
    if (change)
        change(f);
    return f;
}

struct RowCase {
    const char* name;
    StartFacts facts;
    int row; // 1 to 9
    QString detail;
    std::optional<Level> lv;
    bool pending;
};

// The row count must be nine before indexing; ASSERT ends the case there so a short list is never
// read past its end. The row number is 1-based, so row 1 is rows[0].
void expectRows(std::initializer_list<RowCase> cases)
{
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<AutoRow> rows = UsedMacStartRules::rows(c.facts);
        ASSERT_EQ(rows.size(), 9);
        const AutoRow& r = rows[c.row - 1];
        EXPECT_EQ(r.detail, c.detail);
        EXPECT_EQ(r.lv, c.lv);
        EXPECT_EQ(r.pending, c.pending);
    }
}

// Starts from the sample report's disk and sets only the status text, whether a record was read
// (ok 1 or 0) and the percent used.
SSDInfo smart(const char* status, int percentUsed, bool read)
{
    SSDInfo s = macWith({}).ssd;
    s.smartStatus = QString::fromUtf8(status);
    s.smart.ok = read ? 1 : 0;
    s.smart.percent_used = percentUsed;
    return s;
}

} // namespace

// A default StartFacts is what exists at launch: no scan and no automatic run yet.
TEST(UsedMacStartRows, BeforeTheFirstScanAndRunEverythingIsOnItsWay)
{
    Lang::setEn(false);
    StartFacts f; // the launch placeholder, no run yet
    const QList<AutoRow> rows = UsedMacStartRules::rows(f);
    const QString reading = QStringLiteral("Đang đọc…");
    // Zero-based indices: rows 1–4, 6, 7 and 9 show the reading text, are pending and have no
    // level; i + 1 prints the row number.
    for (int i : {0, 1, 2, 3, 5, 6, 8}) {
        EXPECT_EQ(rows[i].detail, reading) << i + 1;
        EXPECT_TRUE(rows[i].pending) << i + 1;
        EXPECT_FALSE(rows[i].lv) << i + 1;
    }
    // Before any wireless reading both texts are "—" and the row waits too.
    EXPECT_TRUE(rows[4].pending);
    EXPECT_EQ(rows[4].detail, QStringLiteral("Wi‑Fi: — · Bluetooth: —"));
    // Without a sensor the temperature is a warning at once.
    EXPECT_EQ(rows[7].lv, Level::warn);
    EXPECT_EQ(rows[7].detail, QStringLiteral("Không đọc được nhiệt độ · quạt: không đọc được"));
}

TEST(UsedMacStartRows, MachineBatteryAndDisk)
{
    // Expected texts are Vietnamese, so the language is set before the rows are built.
    Lang::setEn(false);
    expectRows({
        {"machine", complete(), 1, QStringLiteral("MacBook Pro · Apple M1 Pro · RAM 16 GB"), Level::ok,
         false},
        {"chip unread after the scan is unknown",
         complete([](StartFacts& f) { f.report.machine.chip.clear(); }), 1,
         QStringLiteral("MacBook Pro · — · RAM 16 GB"), std::nullopt, false},
        {"desktop", complete([](StartFacts& f) { f.report.battery = BatteryInfo{}; }), 3,
         QStringLiteral("Không có pin (máy để bàn)"), Level::ok, false},
        {"85", complete([](StartFacts& f) { f.report.battery = plainBattery(100, 85, 312); }), 3,
         QStringLiteral("85% · 312 lần sạc"), Level::ok, false},
        {"84", complete([](StartFacts& f) { f.report.battery = plainBattery(100, 84, 312); }), 3,
         QStringLiteral("84% · 312 lần sạc"), Level::warn, false},
        {"80", complete([](StartFacts& f) { f.report.battery = plainBattery(100, 80, std::nullopt); }), 3,
         QStringLiteral("80% · —"), Level::warn, false},
        {"79", complete([](StartFacts& f) { f.report.battery = plainBattery(100, 79, 312); }), 3,
         QStringLiteral("79% · 312 lần sạc"), Level::bad, false},
        {"tampered whatever its health", complete([](StartFacts& f) {
             // The expected text shows 96 as the measured health, 99 as the reported one and 12
             // cycles; the level is bad even though 96 is above the warning line.
             f.report.battery = analysedBattery(96, 99, BatteryVerdict::tampered, 12);
         }),
         3, QStringLiteral("thực tế 96% (máy báo 99%) · 12 lần sạc · số liệu pin bất thường"), Level::bad,
         false},
        {"no percentage is unknown, not pending",
         complete([](StartFacts& f) { f.report.battery = plainBattery(std::nullopt, std::nullopt, 5); }), 3,
         QStringLiteral("chưa đọc được tình trạng · 5 lần sạc"), std::nullopt, false},
        {"verified in any case, worn past half",
         complete([](StartFacts& f) { f.report.ssd = smart("VERIFIED", 60, true); }), 4,
         QStringLiteral("S.M.A.R.T. Ổn · còn 40% tuổi thọ"), Level::warn, false},
        {"verified, used past its rating",
         complete([](StartFacts& f) { f.report.ssd = smart("Verified", 130, true); }), 4,
         QStringLiteral("S.M.A.R.T. Ổn · còn 0% tuổi thọ"), Level::warn, false},
        {"verified without a record",
         complete([](StartFacts& f) { f.report.ssd = smart("verified", 0, false); }), 4,
         QStringLiteral("S.M.A.R.T. Ổn"), Level::ok, false},
        {"failing", complete([](StartFacts& f) { f.report.ssd = smart("Failing", 3, true); }), 4,
         QStringLiteral("S.M.A.R.T. Ổ tự báo sắp hỏng — sao lưu ngay · còn 97% tuổi thọ"), Level::bad, false},
        {"nothing read is unknown", complete([](StartFacts& f) { f.report.ssd = smart("—", 0, false); }), 4,
         QStringLiteral("S.M.A.R.T. —"), std::nullopt, false},
        {"an empty status is unknown too, never failing",
         complete([](StartFacts& f) { f.report.ssd = smart("", 0, false); }), 4,
         QStringLiteral("S.M.A.R.T. —"), std::nullopt, false},
    });
}

TEST(UsedMacStartRows, LockWirelessCaptureAndPorts)
{
    Lang::setEn(false);
    // Row 2 carries the lock and management verdicts, row 5 the two wireless readings, row 6
    // camera and microphone, row 7 USB count with the adapter text.
    expectRows({
        {"off and clean", complete(), 2, QStringLiteral("Khoá kích hoạt (iCloud): tắt · MDM: không"),
         Level::ok, false},
        {"Activation Lock on",
         complete([](StartFacts& f) { f.lock = lockWith(TriState::yes, MDMVerdict::clean); }), 2,
         QStringLiteral("Khoá kích hoạt (iCloud): đang bật · MDM: không"), Level::bad, false},
        {"bypassed", complete([](StartFacts& f) { f.lock = lockWith(TriState::no, MDMVerdict::bypassed); }),
         2, QStringLiteral("Khoá kích hoạt (iCloud): tắt · MDM: máy công ty đã bị vượt khoá"), Level::bad,
         false},
        {"this machine: nothing readable",
         complete([](StartFacts& f) { f.lock = lockWith(TriState::unknown, MDMVerdict::unreadable); }), 2,
         QStringLiteral("Khoá kích hoạt (iCloud): không đọc được · MDM: không đọc được"), Level::warn, false},
        {"Bluetooth still reading", complete([](StartFacts& f) {
             // While Bluetooth is still reading, row 5 is pending with no level even though Wi-Fi
             // is read.
             f.bluetooth = BluetoothReading{BluetoothReading::State::pending, 0};
         }),
         5, QStringLiteral("Wi‑Fi: Đang bật (wlan0) · Bluetooth: Đang đọc…"), std::nullopt, true},
        {"both on with devices", complete([](StartFacts& f) {
             f.bluetooth = BluetoothReading{BluetoothReading::State::on, 2};
         }),
         5, QStringLiteral("Wi‑Fi: Đang bật (wlan0) · Bluetooth: Đang bật · 2 thiết bị đang kết nối"),
         Level::ok, false},
        {"Bluetooth unreadable", complete([](StartFacts& f) {
             f.bluetooth = BluetoothReading{BluetoothReading::State::unreadable, 0};
         }),
         5, QStringLiteral("Wi‑Fi: Đang bật (wlan0) · Bluetooth: Không đọc được"), Level::warn, false},
        {"camera and microphone", complete(), 6, QStringLiteral("Có camera · có micro"), Level::ok, false},
        {"no microphone", complete([](StartFacts& f) { f.micPresent = false; }), 6,
         QStringLiteral("Có camera · không thấy micro"), Level::warn, false},
        {"ports", complete(), 7, QStringLiteral("2 thiết bị USB · Đang nhận sạc · 96 W"), Level::ok, false},
    });
}

// Row 8's text rounds to whole degrees, but its level is judged on the unrounded value: 84.9 and
// 85.0 both show 85°C yet one is ok and one warns. An unread fan speed alone leaves the level ok;
// 1850 rpm is shown with a dot as the thousands separator.
TEST(UsedMacStartRows, TemperatureAndSecurity)
{
    Lang::setEn(false);
    expectRows({
        {"84.9", complete([](StartFacts& f) { f.tempC = 84.9; }), 8,
         QStringLiteral("CPU 85°C · quạt 1.850 vòng/phút"), Level::ok, false},
        {"85.0", complete([](StartFacts& f) { f.tempC = 85.0; }), 8,
         QStringLiteral("CPU 85°C · quạt 1.850 vòng/phút"), Level::warn, false},
        {"95.0", complete([](StartFacts& f) { f.tempC = 95.0; }), 8,
         QStringLiteral("CPU 95°C · quạt 1.850 vòng/phút"), Level::bad, false},
        {"no fan", complete([](StartFacts& f) { f.fanRPM.reset(); }), 8,
         QStringLiteral("CPU 52°C · quạt: không đọc được"), Level::ok, false},
        {"secure", complete(), 9, QStringLiteral("Không thấy dấu hiệu can thiệp · SIP bật · Gatekeeper bật"),
         Level::ok, false},
        {"protection off with management signs", complete([](StartFacts& f) {
             // security was set in complete(), so the optional can be dereferenced here.
             f.security->sip = OnOff::partial;
             f.security->mdmSigns = true;
         }),
         9, QStringLiteral("Có dấu hiệu máy đã bị can thiệp · SIP tắt một phần · Gatekeeper bật"), Level::bad,
         false},
    });
}

// Rows 6 and 9 open no step; row 9 opens the security view instead, and row 6 opens nothing at
// all.
TEST(UsedMacStartRows, WhatEachRowOpens)
{
    const QList<AutoRow> rows = UsedMacStartRules::rows(complete());
    const std::optional<UsedStep> steps[] = {UsedStep::info,  UsedStep::lock,     UsedStep::battery,
                                             UsedStep::info,  UsedStep::wireless, std::nullopt,
                                             UsedStep::ports, UsedStep::thermal,  std::nullopt};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(rows[i].step, steps[i]) << i + 1;
    EXPECT_TRUE(rows[8].opensSecurity);
    EXPECT_FALSE(rows[5].opensSecurity); // the camera and microphone row opens nothing
}

TEST(UsedMacStartTiles, SkipCountsAsDoneANoteDoesNot)
{
    Lang::setEn(false);
    // Four records: a skip, a note-only record with result none, a fail and a pass.
    const StepRecords records = recordsOf({{UsedStep::keyboard, {StepResult::skip, {}}},
                                           {UsedStep::display, {StepResult::none, QStringLiteral("hở sáng")}},
                                           {UsedStep::mic, {StepResult::fail, {}}},
                                           {UsedStep::lock, {StepResult::pass, {}}}});
    // Only two of the four records count as manual steps done.
    EXPECT_EQ(UsedMacStartRules::manualDone(records), 2);
    EXPECT_EQ(UsedMacStartRules::tileLevel(StepResult::skip), Level::warn);
    EXPECT_EQ(UsedMacStartRules::tileLevel(StepResult::none), std::nullopt);
    EXPECT_EQ(UsedMacStartRules::tryLabel(StepResult::skip), QStringLiteral("Thử lại →"));
    EXPECT_EQ(UsedMacStartRules::tryLabel(StepResult::none), QStringLiteral("Thử →"));
    // The serial step has no manual hint, so its hint text is empty.
    EXPECT_TRUE(UsedMacStartRules::manualHint(UsedStep::serial).isEmpty());
}
