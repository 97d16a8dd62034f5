/*
 * Tests ReportCardModel, which turns a HealthReport and optional SSD and RAM test records into
 * tiles, rows, contents and title texts. Every test starts from scanned(), changes a few fields,
 * builds the model with make and finds rows by their label in the current language, so labels
 * differ between Vietnamese and English runs. Levels come from shared score bands, and unread or
 * implausible figures show as "—" with no level.
 */
#include "health/health_report.h"
#include "report/report_card_model.h"
#include "test_support.h"

#include "../health/health_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Decimal gigabytes, so 1000 * kGB shows as "1,0 TB" and 400 * kGB as "400 GB".
constexpr std::int64_t kGB = 1'000'000'000;
// Used to check that figures which are not numbers or are infinite are shown as "—".
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A scanned MacBook: battery health 91 %, 312 cycles, a verified drive 3 % worn.
HealthReport scanned()
{
    HealthReport r = HealthReport::placeholder(localTime(2026, 3, 9));
    r.machine.givenName = u8("MacBook Pro");
    r.machine.memory = u8("16 GB");
    r.machine.modelIdentifier = u8("MacBookPro18,3");
    r.machine.chip = u8("Apple M1 Pro");
    r.machine.serialMasked = u8("C02•••••Q6LR");
    r.battery.present = true;
    r.battery.cycleCount = 312;
    BatteryAnalysis a;
    a.truePct = 91;
    r.battery.truth = a;
    r.ssd.smartStatus = u8("Verified");
    r.ssd.smart.ok = 1;
    r.ssd.smart.percent_used = 3;
    r.ssd.totalBytes = 1000 * kGB;
    r.ssd.freeBytes = 400 * kGB;
    return r;
}

// Builds an SSD speed test record in MB/s.
PerfRecord ssdTest(double write, double read)
{
    PerfRecord p;
    p.kind = u8("ssd");
    p.writeMBs = write;
    p.readMBs = read;
    return p;
}

// Builds a RAM test record from an error count and the gigabytes tested.
PerfRecord ramTest(std::int64_t errors, double gb)
{
    PerfRecord p;
    p.kind = u8("ram");
    p.errors = errors;
    p.testedGB = gb;
    return p;
}

// Finds a row by its label; nullptr means the model left that row out, which several tests check.
const ReportCardModel::Row* row(const ReportCardModel& m, const QString& label)
{
    for (const ReportCardModel::Row& r : m.rows)
        if (r.label == label)
            return &r;
    return nullptr;
}

} // namespace

TEST(ReportCard, ScoreAndHealthBands)
{
    // Bands: 80 and up is ok, 60 to 79 is warn, below 60 is bad, the same for score and health.
    const std::vector<std::pair<std::int64_t, Level>> cases = {{100, Level::ok},  {80, Level::ok},
                                                               {79, Level::warn}, {60, Level::warn},
                                                               {59, Level::bad},  {0, Level::bad}};
    for (const auto& [value, level] : cases) {
        EXPECT_EQ(ReportCardModel::scoreLevel(value), level) << value;
        EXPECT_EQ(ReportCardModel::healthLevel(value), level) << value;
    }
    // Unknown health gives no level at all.
    EXPECT_EQ(ReportCardModel::healthLevel(std::nullopt), std::nullopt);
}

TEST(ReportCard, BatteryTileAndRow)
{
    LangScope vi(false);
    HealthReport r = scanned();
    ReportCardModel m = ReportCardModel::make(r, {}, {});
    // With a battery there are three tiles: overall, battery and SSD, so the battery tile is at
    // index 1.
    ASSERT_EQ(m.tiles.size(), 3);
    EXPECT_EQ(m.tiles[1].value, u8("91%"));
    EXPECT_EQ(m.tiles[1].level, Level::ok);
    EXPECT_EQ(row(m, u8("Số lần sạc"))->value, u8("312"));

    // Health that cannot be worked out: "—" in the neutral colour, never good or bad; cycles unknown.
    r.battery.truth.reset();
    r.battery.cycleCount.reset();
    m = ReportCardModel::make(r, {}, {});
    EXPECT_EQ(m.tiles[1].value, u8("—"));
    EXPECT_EQ(m.tiles[1].level, std::nullopt);
    EXPECT_EQ(row(m, u8("Số lần sạc"))->value, u8("—"));

    // No battery: two tiles and the "Pin" row instead of the cycles.
    r.battery = BatteryInfo{};
    m = ReportCardModel::make(r, {}, {});
    ASSERT_EQ(m.tiles.size(), 2);
    EXPECT_EQ(m.tiles[0].label, u8("Điểm chung"));
    EXPECT_EQ(m.tiles[1].label, u8("SSD"));
    EXPECT_EQ(row(m, u8("Số lần sạc")), nullptr);
    EXPECT_EQ(row(m, u8("Pin"))->value, u8("Không dùng pin"));
}

TEST(ReportCard, DriveTileAndSmartRowByStatusAndWear)
{
    struct Case {
        const char* status;
        int ok;
        int percentUsed;
        const char* value;
        std::optional<Level> tile;
        std::optional<Level> row; // the S.M.A.R.T. row's colour
    };
    // The tile shows 100 minus percent_used, floored at 0 (120 gives 0%), banded like health; a
    // verified status without a read record shows "Tốt" as ok; a failing or unknown status is bad
    // whatever the wear; status case is ignored. The S.M.A.R.T. row's level follows the status
    // alone.
    const std::vector<Case> cases = {
        {"Verified", 1, 3, "97%", Level::ok, Level::ok},
        {"VERIFIED", 1, 20, "80%", Level::ok, Level::ok},
        {"verified", 1, 21, "79%", Level::warn, Level::ok},
        {"Verified", 1, 40, "60%", Level::warn, Level::ok},
        {"Verified", 1, 41, "59%", Level::bad, Level::ok},
        {"Verified", 1, 120, "0%", Level::bad, Level::ok},
        {"Verified", 0, 90, "Tốt", Level::ok, Level::ok},
        {"Failing", 1, 3, "97%", Level::bad, Level::bad},
        {"failing", 0, 0, "Ổ tự báo sắp hỏng — sao lưu ngay", Level::bad, Level::bad},
        {"Odd", 0, 0, "Không rõ (Odd)", Level::bad, Level::bad},
        // Not read (usual without privilege): unknown, never failing.
        {"—", 0, 0, "—", std::nullopt, std::nullopt},
        {"", 0, 0, "—", std::nullopt, std::nullopt},
    };
    LangScope vi(false);
    for (const Case& c : cases) {
        HealthReport r = scanned();
        r.ssd.smartStatus = u8(c.status);
        r.ssd.smart.ok = c.ok;
        r.ssd.smart.percent_used = c.percentUsed;
        const ReportCardModel m = ReportCardModel::make(r, {}, {});
        // The drive tile is always last, whether or not there is a battery tile.
        const ReportCardModel::Tile& tile = m.tiles.last();
        EXPECT_EQ(tile.value, u8(c.value)) << c.status << " " << c.percentUsed;
        EXPECT_EQ(tile.level, c.tile) << c.status << " " << c.percentUsed;
        const ReportCardModel::Row* smart = row(m, u8("S.M.A.R.T. SSD"));
        ASSERT_NE(smart, nullptr);
        EXPECT_TRUE(smart->emphasis);
        EXPECT_EQ(smart->level, c.row) << c.status;
        // The data written is shown only from a record that was read.
        EXPECT_EQ(row(m, u8("Dữ liệu SSD đã ghi")) != nullptr, c.ok == 1) << c.status;
    }
}

TEST(ReportCard, ContentsSayWhichFiguresCouldNotBeRead)
{
    Lang::setEn(false);
    // Returns a copy of scanned() with one change applied, so each case starts from the same
    // report.
    const auto with = [](const std::function<void(HealthReport&)>& change) {
        HealthReport r = scanned();
        change(r);
        return r;
    };
    // Mimics a drive whose status and record could not be read.
    const auto unread = [](HealthReport& r) {
        r.ssd.smartStatus = u8("—");
        r.ssd.smart.ok = 0;
    };
    struct Case {
        const char* name;
        HealthReport report;
        std::array<bool, 4> read; // machine, battery, SSD, overall score
    };
    // A machine without a battery still counts its battery as read; the overall score counts as
    // read only when the drive does; a battery without health figures is not read; a status
    // without a record still counts the drive as read.
    const Case cases[] = {
        {"everything read", scanned(), {true, true, true, true}},
        {"no battery, drive not read",
         with([&](HealthReport& r) {
             r.battery = {};
             unread(r);
         }),
         {true, true, false, false}},
        {"battery without figures",
         with([](HealthReport& r) { r.battery.truth.reset(); }),
         {true, false, true, true}},
        {"drive status alone", with([](HealthReport& r) { r.ssd.smart.ok = 0; }), {true, true, true, true}},
        {"launch placeholder", HealthReport::placeholder(localTime(2026, 3, 9)), {true, true, false, false}},
    };
    for (const Case& c : cases) {
        const ReportCardModel m = ReportCardModel::make(c.report, std::nullopt, std::nullopt);
        ASSERT_EQ(m.contents.size(), 4) << c.name;
        for (int i = 0; i < 4; ++i) {
            const ReportCardModel::Content& item = m.contents[i];
            EXPECT_EQ(item.mark, c.read[i] ? u8("Có") : u8("Không đọc được")) << c.name << ' ' << i;
            EXPECT_EQ(item.read, c.read[i]) << c.name << ' ' << i;
        }
    }
    // The battery entry's text differs between a machine with a battery and the placeholder, which
    // has none.
    EXPECT_EQ(ReportCardModel::make(scanned(), std::nullopt, std::nullopt).contents[1].text,
              u8("Sức khoẻ pin"));
    EXPECT_EQ(ReportCardModel::make(HealthReport::placeholder(), std::nullopt, std::nullopt).contents[1].text,
              u8("Pin (máy không dùng pin)"));

    // The serial is named as partly hidden only where one was read.
    HealthReport withSerial = scanned();
    withSerial.machine.serial = u8("C02XK1ZZQ6LR");
    EXPECT_EQ(ReportCardModel::make(withSerial, std::nullopt, std::nullopt).contents[0].text,
              u8("Thông tin máy & serial (ẩn bớt số)"));
    HealthReport noSerial = scanned();
    noSerial.machine.serial.clear();
    // The masked serial is rebuilt from an empty serial, as a scan that found none would leave it.
    noSerial.machine.serialMasked = MachineInfo::maskSerial({});
    EXPECT_EQ(ReportCardModel::make(noSerial, std::nullopt, std::nullopt).contents[0].text,
              u8("Thông tin máy (không đọc được serial)"));
}

TEST(ReportCard, TextsInBothLanguages)
{
    HealthReport r = scanned();
    // A data unit holds 512,000 bytes as in NVMe, so 2,461,000 units is about 1.26e12 bytes, shown
    // to one decimal.
    r.ssd.smart.data_units_written = 2'461'000; // about 1.26 TB
    {
        LangScope vi(false);
        const ReportCardModel m = ReportCardModel::make(r, {}, {});
        // Vietnamese uses a decimal comma, English a decimal point, so 1.26 TB shows as "1,3 TB"
        // and "1.3 TB".
        EXPECT_EQ(row(m, u8("Dữ liệu SSD đã ghi"))->value, u8("1,3 TB"));
        EXPECT_EQ(row(m, u8("Dung lượng SSD"))->value, u8("1,0 TB · trống 400 GB"));
        // The machine line joins the given name, the memory and the drive capacity.
        EXPECT_EQ(m.machineLine, u8("MacBook Pro · 16 GB/1,0 TB"));
        // The scan date is dd/MM/yyyy in Vietnamese and "Mar 9, 2026" in English.
        EXPECT_EQ(m.serialLine, u8("Serial C02•••••Q6LR · 09/03/2026"));
        // No system version on this platform: the row shows the placeholder.
        EXPECT_EQ(row(m, u8("Hệ điều hành"))->value, u8("—"));
        EXPECT_EQ(m.rows.last().label, u8("Dữ liệu SSD đã ghi")); // no tests stored
    }
    {
        LangScope en(true);
        const ReportCardModel m = ReportCardModel::make(r, {}, {});
        EXPECT_EQ(row(m, u8("Data written to SSD"))->value, u8("1.3 TB"));
        EXPECT_EQ(m.serialLine, u8("Serial C02•••••Q6LR · Mar 9, 2026"));
        EXPECT_EQ(m.tiles[0].label, u8("Overall"));
    }
}

TEST(ReportCard, TitleNamesAMacOnlyForAMacModel)
{
    struct {
        const char* model;
        const char* vi;
        const char* en;
    } cases[] = {
        {"MacBookPro18,3", "Giấy khám sức khoẻ Mac", "Mac Health Certificate"},
        {"XPS 13 9310", "Giấy khám sức khoẻ máy tính", "Computer Health Certificate"},
        {"", "Giấy khám sức khoẻ máy tính", "Computer Health Certificate"},
    };
    for (const auto& c : cases) {
        HealthReport r = scanned();
        r.machine.modelIdentifier = u8(c.model);
        for (const bool english : {false, true}) {
            LangScope lang(english);
            EXPECT_EQ(ReportCardModel::make(r, {}, {}).title, u8(english ? c.en : c.vi)) << c.model;
        }
    }
}

TEST(ReportCard, TestRowsShowOnlyPlausibleFigures)
{
    struct Case {
        std::optional<PerfRecord> ssd;
        std::optional<PerfRecord> ram;
        const char* speed; // absent row: nullptr
        const char* memory;
    };
    // MB/s drops the fraction (2345.9 shows as 2.345) and RAM gigabytes keep one decimal (7.96
    // shows as 8,0); a figure that is not a number, infinite, negative or as large as 1e300
    // becomes "—" on its own while the other figures stay.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, nullptr, nullptr},
        {ssdTest(2345.9, 3100.2), std::nullopt, "ghi 2.345 · đọc 3.100 MB/s", nullptr},
        {std::nullopt, ramTest(0, 7.96), nullptr, "0 lỗi · 8,0 GB"},
        {ssdTest(kNaN, 5000), ramTest(3, kInf), "ghi — · đọc 5.000 MB/s", "3 lỗi · — GB"},
        {ssdTest(-1, 1e300), ramTest(-2, -0.5), "ghi — · đọc — MB/s", "— lỗi · — GB"},
    };
    LangScope vi(false);
    for (const Case& c : cases) {
        const ReportCardModel m = ReportCardModel::make(scanned(), c.ssd, c.ram);
        const ReportCardModel::Row* speed = row(m, u8("Tốc độ SSD"));
        const ReportCardModel::Row* memory = row(m, u8("Kiểm tra RAM nhanh"));
        // A test row appears only when its record is given.
        ASSERT_EQ(speed != nullptr, c.speed != nullptr);
        ASSERT_EQ(memory != nullptr, c.memory != nullptr);
        if (speed) {
            EXPECT_EQ(speed->value, u8(c.speed));
        }
        if (memory) {
            EXPECT_EQ(memory->value, u8(c.memory));
        }
    }
    LangScope en(true);
    const ReportCardModel m = ReportCardModel::make(scanned(), ssdTest(2345, 3100), ramTest(1, 7.96));
    EXPECT_EQ(row(m, u8("SSD speed"))->value, u8("write 2,345 · read 3,100 MB/s"));
    // English uses the singular "error" for a count of 1 and comma thousands separators.
    EXPECT_EQ(row(m, u8("Quick RAM test"))->value, u8("1 error · 8.0 GB"));
}
