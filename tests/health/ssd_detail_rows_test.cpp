/*
 * Checks ssdDetailRows, which turns an SSDInfo into labeled detail rows, each with a value, an
 * optional level and help text. A table of cases sets one condition on an otherwise zero drive
 * whose log counts as read, then checks the row it yields, or that the row is absent, in
 * Vietnamese and in English. A second test checks row order, that log rows appear only when
 * smart.ok is set, and that every row gets a fresh id.
 */
#include "health/ssd_detail_rows.h"
#include "health_test_support.h"

#include <QSet>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// A drive whose log was read, with everything zero.
SSDInfo readDrive(const std::function<void(SSDInfo&)>& set = {})
{
    // smart.ok = 1 marks the log as read, which is what lets the log rows appear; set then changes
    // fields on top of these defaults.
    SSDInfo d;
    d.model = u8("APPLE SSD AP0512Q");
    d.smart.ok = 1;
    if (set)
        set(d);
    return d;
}

std::optional<DetailItem> find(const QList<DetailItem>& rows, const QString& label)
{
    // Returns the first row with exactly this label, or nullopt.
    for (const DetailItem& r : rows)
        if (r.label == label)
            return r;
    return std::nullopt;
}

} // namespace

// Each row: the drive it is read from, its label, value and level in Vietnamese, and its value in
// English. A null value means the row is left out.
TEST(SSDDetailRows, EachRowByCondition)
{
    // Worked values: 24,000,000 data units of 512,000 bytes each is 12,288,000,000,000 bytes,
    // shown as 12,3 TB or 12.3 TB; 1500.7 power cycles shows 1.500, so the fraction is cut rather
    // than rounded; temperature 70 and wear 21 are the first warn values and wear 41 the first
    // bad; counters of 2^63 and above, NaN and infinity show a dash.
    const std::optional<Level> none;
    // A null vi or en means the row must be absent; the level is the same in both languages.
    // Temperature 0 and zero host reads give no row, while zero hours, shutdowns and media errors
    // still show 0; only the low five warning bits produce text, so 0xE0 reads No.
    const struct {
        const char* name;
        std::function<void(SSDInfo&)> set;
        const char* label;
        const char* vi;
        std::optional<Level> level;
        const char* en;
    } cases[] = {
        {"model", {}, "Model ổ", "APPLE SSD AP0512Q", none, "APPLE SSD AP0512Q"},
        {"empty model", [](SSDInfo& d) { d.model.clear(); }, "Model ổ", "", none, ""},
        {"placeholder model", [](SSDInfo& d) { d.model = u8("—"); }, "Model ổ", nullptr, none, nullptr},
        {"firmware", [](SSDInfo& d) { d.extra.firmware = u8("1.2.3"); }, "Firmware", "1.2.3", none, "1.2.3"},
        {"PCIe NVMe",
         [](SSDInfo& d) {
             // Shown as PCIe and joined to the protocol with a middle dot; a protocol alone gives
             // no row, but an interconnect alone does.
             d.extra.interconnect = u8("PCI-Express");
             d.extra.protocolName = u8("NVMe");
         },
         "Kiểu kết nối", "PCIe · NVMe", none, "PCIe · NVMe"},
        {"fabric", [](SSDInfo& d) { d.extra.interconnect = u8("Apple Fabric"); }, "Kiểu kết nối",
         "Apple Fabric", none, "Apple Fabric"},
        {"protocol alone", [](SSDInfo& d) { d.extra.protocolName = u8("NVMe"); }, "Kiểu kết nối", nullptr,
         none, nullptr},
        {"width alone", [](SSDInfo& d) { d.extra.linkWidth = u8("x4"); }, "Đường truyền PCIe", "x4", none,
         "x4"},
        {"speed alone", [](SSDInfo& d) { d.extra.linkSpeed = u8("8.0 GT/s"); }, "Đường truyền PCIe",
         "8.0 GT/s", none, "8.0 GT/s"},
        {"both link facts",
         [](SSDInfo& d) {
             // Width comes before speed; either one alone also gives a row.
             d.extra.linkSpeed = u8("8.0 GT/s");
             d.extra.linkWidth = u8("x4");
         },
         "Đường truyền PCIe", "x4 · 8.0 GT/s", none, "x4 · 8.0 GT/s"},
        {"capacity", [](SSDInfo& d) { d.extra.capacityBytes = 1'500'000'000'000; }, "Dung lượng ổ", "1,5 TB",
         none, "1.5 TB"},
        {"file system", [](SSDInfo& d) { d.extra.fileSystem = u8("EXT4"); }, "Hệ thống tệp", "EXT4", none,
         "EXT4"},
        {"FileVault on", [](SSDInfo& d) { d.extra.fileVault = true; }, "Mã hoá", "FileVault đang bật",
         Level::ok, "FileVault on"},
        {"FileVault wins",
         [](SSDInfo& d) {
             // A set fileVault decides the row even against encrypted = true: off shows FileVault
             // off with no level, on shows FileVault on at ok.
             d.extra.fileVault = false;
             d.extra.encrypted = true;
         },
         "Mã hoá", "FileVault tắt", none, "FileVault off"},
        {"encrypted", [](SSDInfo& d) { d.extra.encrypted = true; }, "Mã hoá", "Có", none, "Yes"},
        {"not encrypted", [](SSDInfo& d) { d.extra.encrypted = false; }, "Mã hoá", "Không", none, "No"},
        {"TRIM on", [](SSDInfo& d) { d.extra.trim = true; }, "TRIM", "Có", Level::ok, "Yes"},
        {"TRIM off", [](SSDInfo& d) { d.extra.trim = false; }, "TRIM", "Không", Level::warn, "No"},
        {"temperature 69", [](SSDInfo& d) { d.smart.temperature_c = 69; }, "Nhiệt độ ổ", "69°C", Level::ok,
         "69°C"},
        {"temperature 70", [](SSDInfo& d) { d.smart.temperature_c = 70; }, "Nhiệt độ ổ", "70°C", Level::warn,
         "70°C"},
        {"temperature 0", {}, "Nhiệt độ ổ", nullptr, none, nullptr},
        {"wear 20", [](SSDInfo& d) { d.smart.percent_used = 20; }, "Hao mòn", "20%", Level::ok, "20%"},
        {"wear 21", [](SSDInfo& d) { d.smart.percent_used = 21; }, "Hao mòn", "21%", Level::warn, "21%"},
        {"wear 40", [](SSDInfo& d) { d.smart.percent_used = 40; }, "Hao mòn", "40%", Level::warn, "40%"},
        {"wear 41", [](SSDInfo& d) { d.smart.percent_used = 41; }, "Hao mòn", "41%", Level::bad, "41%"},
        {"wear 120", [](SSDInfo& d) { d.smart.percent_used = 120; }, "Hao mòn", "120%", Level::bad, "120%"},
        {"spare above threshold",
         [](SSDInfo& d) {
             // Spare above its threshold is ok and at the threshold bad; with threshold 0 only the
             // spare is shown, 5% being ok and 0% bad.
             d.smart.available_spare = 100;
             d.smart.spare_threshold = 10;
         },
         "Vùng nhớ dự phòng", "100% (ngưỡng 10%)", Level::ok, "100% (threshold 10%)"},
        {"spare at threshold",
         [](SSDInfo& d) {
             d.smart.available_spare = 10;
             d.smart.spare_threshold = 10;
         },
         "Vùng nhớ dự phòng", "10% (ngưỡng 10%)", Level::bad, "10% (threshold 10%)"},
        {"threshold 0", [](SSDInfo& d) { d.smart.available_spare = 5; }, "Vùng nhớ dự phòng", "5%", Level::ok,
         "5%"},
        {"spare 0, threshold 0", {}, "Vùng nhớ dự phòng", "0%", Level::bad, "0%"},
        {"data read", [](SSDInfo& d) { d.smart.data_units_read = 24'000'000; }, "Dữ liệu đã đọc", "12,3 TB",
         none, "12.3 TB"},
        {"data written", [](SSDInfo& d) { d.smart.data_units_written = 1; }, "Dữ liệu đã ghi", "0,0 TB", none,
         "0.0 TB"},
        {"no host reads", {}, "Số lệnh đọc", nullptr, none, nullptr},
        {"host reads", [](SSDInfo& d) { d.smart.host_reads = 1'234'567; }, "Số lệnh đọc", "1.234.567", none,
         "1,234,567"},
        {"host writes", [](SSDInfo& d) { d.smart.host_writes = 42; }, "Số lệnh ghi", "42", none, "42"},
        {"hours", [](SSDInfo& d) { d.smart.power_on_hours = 12'345; }, "Giờ hoạt động", "12.345 giờ", none,
         "12,345 h"},
        {"zero hours", {}, "Giờ hoạt động", "0 giờ", none, "0 h"},
        {"cycles", [](SSDInfo& d) { d.smart.power_cycles = 1500.7; }, "Số lần bật nguồn", "1.500", none,
         "1,500"},
        {"unsafe shutdowns", {}, "Tắt đột ngột", "0", none, "0"},
        {"no media errors", {}, "Lỗi chip nhớ", "0", Level::ok, "0"},
        {"media errors", [](SSDInfo& d) { d.smart.media_errors = 3; }, "Lỗi chip nhớ", "3", Level::bad, "3"},
        {"error log", [](SSDInfo& d) { d.smart.error_log_entries = 7; }, "Lỗi ổ đã ghi lại", "7", none, "7"},
        {"counter of 2^64", [](SSDInfo& d) { d.smart.unsafe_shutdowns = 18446744073709551616.0; },
         "Tắt đột ngột", "—", none, "—"},
        {"counter of 2^63", [](SSDInfo& d) { d.smart.error_log_entries = 9223372036854775808.0; },
         "Lỗi ổ đã ghi lại", "—", none, "—"},
        {"counter not a number", [](SSDInfo& d) { d.smart.power_on_hours = std::nan(""); }, "Giờ hoạt động",
         "—", none, "—"},
        {"infinite data",
         [](SSDInfo& d) { d.smart.data_units_read = std::numeric_limits<double>::infinity(); },
         "Dữ liệu đã đọc", "—", none, "—"},
        {"no warning", {}, "Cảnh báo nghiêm trọng", "Không", Level::ok, "No"},
        {"two warnings", [](SSDInfo& d) { d.smart.critical_warning = 0x03; }, "Cảnh báo nghiêm trọng",
         "vùng dự phòng dưới ngưỡng, nhiệt độ vượt ngưỡng", Level::bad,
         "available spare below threshold, temperature above threshold"},
        {"bits above 4 only", [](SSDInfo& d) { d.smart.critical_warning = 0xE0; }, "Cảnh báo nghiêm trọng",
         "Không", Level::ok, "No"},
    };
    // Every case runs in Vietnamese and then English, each under its own LangScope.
    for (const auto& c : cases) {
        for (const bool english : {false, true}) {
            LangScope scope(english);
            const QList<DetailItem> rows = ssdDetailRows(readDrive(c.set));
            // The label in the language of the moment: find by the Vietnamese label's entry.
            const QString label = c.label == std::string("TRIM") ? u8("TRIM") : L(QString::fromUtf8(c.label));
            const std::optional<DetailItem> r = find(rows, label);
            const char* value = english ? c.en : c.vi;
            if (!value) {
                EXPECT_FALSE(r.has_value()) << c.name;
                continue;
            }
            ASSERT_TRUE(r.has_value()) << c.name << (english ? " en" : " vi");
            // Number formats differ by language: 1,5 TB and 1.234.567 in Vietnamese are 1.5 TB and
            // 1,234,567 in English, and hours read giờ or h.
            EXPECT_EQ(r->value, u8(value)) << c.name << (english ? " en" : " vi");
            EXPECT_EQ(r->level, c.level) << c.name;
            EXPECT_FALSE(r->help.isEmpty()) << c.name;
        }
    }
}

TEST(SSDDetailRows, OrderAndTheLogGate)
{
    LangScope vi(false);
    // The launch placeholder gives nothing.
    EXPECT_TRUE(ssdDetailRows(SSDInfo{}).isEmpty());

    // Every extra fact is set, plus wear and host reads, but smart.ok is still 0.
    SSDInfo d;
    d.model = u8("Samsung SSD 980 PRO 2TB");
    d.extra.firmware = u8("5B2QGXA7");
    d.extra.interconnect = u8("PCI-Express");
    d.extra.linkWidth = u8("x4");
    d.extra.capacityBytes = 2'000'000'000'000;
    d.extra.fileSystem = u8("EXT4");
    d.extra.encrypted = true;
    d.extra.trim = true;
    d.smart.percent_used = 3;
    d.smart.host_reads = 5;
    // Without a readable log the list ends after the extra facts.
    QStringList labels;
    // Wear and host reads are set yet absent from this list, so smart.ok alone gates them.
    for (const DetailItem& r : ssdDetailRows(d))
        labels << r.label;
    EXPECT_EQ(labels, (QStringList{u8("Model ổ"), u8("Firmware"), u8("Kiểu kết nối"), u8("Đường truyền PCIe"),
                                   u8("Dung lượng ổ"), u8("Hệ thống tệp"), u8("Mã hoá"), u8("TRIM")}));

    // Once the log counts as read, the twelve log rows follow the eight extra rows; host writes
    // alone is missing because it is zero, while other zero counters still show.
    d.smart.ok = 1;
    d.smart.temperature_c = 41;
    labels.clear();
    const QList<DetailItem> rows = ssdDetailRows(d);
    for (const DetailItem& r : rows)
        labels << r.label;
    EXPECT_EQ(labels.size(), 20); // all but the host writes
    EXPECT_EQ(labels.mid(8),
              (QStringList{u8("Nhiệt độ ổ"), u8("Hao mòn"), u8("Vùng nhớ dự phòng"), u8("Dữ liệu đã đọc"),
                           u8("Dữ liệu đã ghi"), u8("Số lệnh đọc"), u8("Giờ hoạt động"),
                           u8("Số lần bật nguồn"), u8("Tắt đột ngột"), u8("Lỗi chip nhớ"),
                           u8("Lỗi ổ đã ghi lại"), u8("Cảnh báo nghiêm trọng")}));
    // Every row has its own identity, also across calls.
    QSet<QUuid> ids;
    // Both calls give the same labels, yet all 40 ids differ, so ids are made fresh on every call.
    for (const DetailItem& r : rows + ssdDetailRows(d))
        ids.insert(r.id);
    EXPECT_EQ(ids.size(), 2 * rows.size());
    // TRIM is never translated.
    LangScope en(true);
    // The model label turns English while TRIM keeps its spelling.
    EXPECT_TRUE(find(ssdDetailRows(d), u8("TRIM")).has_value());
    EXPECT_TRUE(find(ssdDetailRows(d), u8("Drive model")).has_value());
}
