/*
 * Tests the helpers in PerfRules, perfSummaryLine and RAMTestModel::budget, mostly in Vietnamese
 * and in English where the output differs. LangScope sets the language for a block and restores
 * it, and ssd() and ram() build stored records with one fixed date and size so formatted text is
 * exact. Across the cases, speeds are cut, not rounded, to whole MB/s and grouped with a dot in
 * Vietnamese and a comma in English, while single decimals take a comma in Vietnamese and are
 * never grouped.
 */
#include "foundation/lang.h"
#include "perf/perf_rules.h"
#include "perf/perf_summary.h"
#include "perf/ram_test_model.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct LangScope {
    // Scopes restore in reverse order of creation, so a nested English scope ends first and the
    // outer one then puts back the language seen before it.
    explicit LangScope(bool english) : was(Lang::en()) { Lang::setEn(english); }
    ~LangScope() { Lang::setEn(was); }
    bool was;
};

constexpr std::uint64_t kGiB = 1ULL << 30;
constexpr std::uint64_t kMiB = 1ULL << 20;

PerfRecord ssd(double write, double read)
{
    PerfRecord r;
    r.id = QUuid::createUuid();
    // A fixed time makes the history and status texts exact.
    r.date = QDateTime(QDate(2025, 3, 9), QTime(14, 5));
    r.kind = QStringLiteral("ssd");
    r.writeMBs = write;
    r.readMBs = read;
    r.sizeGB = 2;
    return r;
}

PerfRecord ram(std::int64_t errors, double gb)
{
    PerfRecord r;
    r.id = QUuid::createUuid();
    r.date = QDateTime(QDate(2025, 3, 9), QTime(14, 5));
    r.kind = QStringLiteral("ram");
    r.errors = errors;
    r.testedGB = gb;
    r.passes = 2;
    return r;
}

} // namespace

TEST(PerfRules, GaugePositionAndNeedle)
{
    // The expected positions match log10(1 + value) / log10(1 + max): 100 of 4000 gives 2.004 /
    // 3.602 = 0.556, and the needle angle is -135 + 270 × position, so 15.1 degrees. Values at or
    // past max pin to 1; negative, NaN or a zero max pin to 0.
    const struct {
        double value, max, position, angle;
    } cases[] = {
        {0, 4000, 0, -135},
        {100, 4000, 0.556, 15.1},
        {500, 4000, 0.750, 67.4},
        {1000, 4000, 0.833, 89.9},
        {2000, 4000, 0.916, 112.4},
        {4000, 4000, 1, 135},
        {9000, 4000, 1, 135},
        {-5, 4000, 0, -135},           // a negative quotient
        {std::nan(""), 4000, 0, -135}, // undefined
        {100, 0, 0, -135},             // a scale of nothing
    };
    for (const auto& c : cases) {
        const double f = PerfRules::gaugePosition(c.value, c.max);
        EXPECT_NEAR(f, c.position, 0.001) << c.value;
        EXPECT_NEAR(PerfRules::needleAngle(f), c.angle, 0.3) << c.value;
    }
}

TEST(PerfRules, NumbersAndReadouts)
{
    // The gauge shows a dash for zero or below, while wholeSpeed shows 0 for zero and a dash only
    // when negative; 999.5 staying 999 shows truncation.
    const struct {
        double value;
        const char *readoutVi, *readoutEn, *wholeVi;
    } cases[] = {
        {0, "—", "—", "0"},
        {-3, "—", "—", "—"}, // a stored speed that cannot be real
        {999.4, "999", "999", "999"},
        {999.5, "999", "999", "999"},
        {1234.9, "1.234", "1,234", "1.234"},
        {2999.99, "2.999", "2,999", "2.999"},
    };
    for (const auto& c : cases) {
        // Both scopes are rebuilt for each case; en, declared second, is destroyed first at the
        // end of each pass.
        LangScope vi(false);
        EXPECT_EQ(PerfRules::gaugeReadout(c.value), u8(c.readoutVi)) << c.value;
        EXPECT_EQ(PerfRules::wholeSpeed(c.value), u8(c.wholeVi)) << c.value;
        LangScope en(true);
        EXPECT_EQ(PerfRules::gaugeReadout(c.value), u8(c.readoutEn)) << c.value;
    }
    LangScope vi(false);
    EXPECT_EQ(PerfRules::oneDecimal(4.0), u8("4,0"));
    EXPECT_EQ(PerfRules::oneDecimal(1234.56), u8("1234,6")); // never grouped
    // 3 GiB / 2 is exactly 1.5 GiB, shown with one decimal and a comma.
    EXPECT_EQ(PerfRules::gibText(3 * kGiB / 2), u8("1,5 GB"));
    LangScope en(true);
    EXPECT_EQ(PerfRules::oneDecimal(4.0), u8("4.0"));
}

TEST(PerfRules, AStoredSpeedReadsTheSameOnTheGaugesInTheHistoryAndTheSummary)
{
    LangScope vi(false);
    MemoryDefaults store;
    const PerfRecord run = ssd(548.6, 942.7);
    PerfStore::add(run, store);
    // An idle card's gauges show the last record's speeds, so 548.6 and 942.7 read 548 and 942
    // everywhere.
    const PerfRules::Gauges g = PerfRules::gauges(false, {}, run);
    EXPECT_EQ(PerfRules::gaugeReadout(g.write), u8("548"));
    EXPECT_EQ(PerfRules::gaugeReadout(g.read), u8("942"));
    EXPECT_EQ(PerfRules::historySummary(run), u8("SSD 2 GB: ghi 548 MB/s · đọc 942 MB/s"));
    EXPECT_EQ(perfSummaryLine(store), u8("SSD ghi 548 / đọc 942 MB/s"));
}

TEST(PerfRules, SummaryLine)
{
    MemoryDefaults store;
    {
        LangScope vi(false);
        // An empty store gives no line at all; with only a RAM result, only its part appears.
        EXPECT_EQ(perfSummaryLine(store), std::nullopt);
        PerfStore::add(ram(0, 4.0), store);
        EXPECT_EQ(perfSummaryLine(store), u8("RAM 0 lỗi (4,0 GB)"));
        PerfStore::add(ssd(1234.9, 2999.99), store);
        PerfStore::add(ram(3, 2.5), store); // the newest of each kind counts
        EXPECT_EQ(perfSummaryLine(store), u8("SSD ghi 1.234 / đọc 2.999 MB/s · RAM 3 lỗi (2,5 GB)"));
    }
    LangScope en(true);
    EXPECT_EQ(perfSummaryLine(store), u8("SSD write 1,234 / read 2,999 MB/s · RAM 3 errors (2.5 GB)"));
}

TEST(PerfRules, HistoryRows)
{
    LangScope vi(false);
    EXPECT_EQ(PerfRules::historySummary(ssd(1234.9, 2999.99)),
              u8("SSD 2 GB: ghi 1.234 MB/s · đọc 2.999 MB/s"));
    EXPECT_EQ(PerfRules::historySummary(ram(0, 4.0)), u8("RAM 4,0 GB: 0 ô đọc sai · 2 lượt"));
    PerfRecord other = ram(1, 1.0);
    other.kind = QStringLiteral("gpu"); // any other kind reads as RAM
    EXPECT_EQ(PerfRules::historySummary(other), u8("RAM 1,0 GB: 1 ô đọc sai · 2 lượt"));
    // Icons follow the same split: ssd gets the drive icon, any other kind the memory chip.
    EXPECT_EQ(PerfRules::historyIcon(QStringLiteral("ssd")), u8("internaldrive.fill"));
    EXPECT_EQ(PerfRules::historyIcon(QStringLiteral("gpu")), u8("memorychip.fill"));
    // Dates read day/month/year with a 24-hour time.
    EXPECT_EQ(PerfRules::historyWhen(ssd(1, 1).date), u8("09/03/2025 14:05"));
    LangScope en(true);
    EXPECT_EQ(PerfRules::historySummary(ssd(1234.9, 2999.99)),
              u8("SSD 2 GB: write 1,234 MB/s · read 2,999 MB/s"));
}

TEST(PerfRules, SpeedCardStates)
{
    LangScope vi(false);
    const std::optional<PerfRecord> none;
    const std::optional<PerfRecord> last = ssd(1500, 2500);
    // The progress triple starts with the phase, 1 for writing and 2 for reading, then the phase's
    // fraction and speed; only the active phase's gauge moves and the other reads 0.
    const struct {
        const char* name;
        bool running;
        SpeedProgress prog;
        std::optional<PerfRecord> last;
        PerfRules::Gauges gauges;
        double bar;
        const char* status;
    } cases[] = {
        {"idle without a result", false, {}, none, {0, 0, false, false}, 0, ""},
        {"idle with a result",
         false,
         {},
         last,
         {1500, 2500, false, false},
         0,
         "Lần đo gần nhất: 09/03/2025 14:05 · file 2 GB"},
        {"writing halfway",
         true,
         {1, 0.5, 1800},
         last,
         {1800, 0, true, false},
         0.25,
         "Đang ghi file thử 5 GB…"},
        {"reading halfway",
         true,
         {2, 0.5, 2600},
         last,
         {0, 2600, false, true},
         0.75,
         "Đang đọc file thử 5 GB…"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PerfRules::gauges(c.running, c.prog, c.last), c.gauges) << c.name;
        if (c.running) {
            // The bar gives each phase half: (1 - 1 + 0.5) / 2 = 0.25 while writing and (2 - 1 +
            // 0.5) / 2 = 0.75 while reading.
            EXPECT_DOUBLE_EQ(PerfRules::speedBar(c.prog), c.bar) << c.name;
        }
        // The 5 is the file size in GB that the running status names; an idle card with a record
        // shows that record's time and size instead.
        EXPECT_EQ(PerfRules::speedStatus(c.running, c.prog, 5, c.last), u8(c.status)) << c.name;
    }
    // sizeIndex and sizeAt convert between a file size in GB and its position; 5 and position 2
    // map both ways.
    EXPECT_EQ(PerfRules::sizeIndex(3), 1);
    EXPECT_EQ(PerfRules::sizeIndex(5), 2);
    EXPECT_EQ(PerfRules::sizeAt(2), 5);
    EXPECT_EQ(PerfRules::sizeAt(0), 1);
}

TEST(PerfRules, MemoryRows)
{
    LangScope vi(false);
    RAMInfo info;
    info.totalBytes = 16 * kGiB;
    info.swapUsed = 0;
    // Linux gives only capacity, pressure and swap.
    QList<DetailItem> rows = PerfRules::ramRows(info);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].value, u8("16 GB"));
    EXPECT_EQ(rows[1].label, u8("Mức thiếu RAM"));
    EXPECT_EQ(rows[2].value, u8("0,0 GB"));

    const struct {
        int pressure;
        Level level;
        const char* text;
    } pressures[] = {{1, Level::ok, "Bình thường"},
                     {2, Level::warn, "Trung bình"},
                     {3, Level::warn, "Trung bình"},
                     {4, Level::bad, "Cao"}};
    // Pressure 1 is ok, 2 and 3 warn with the same text, and 4 is bad.
    for (const auto& p : pressures) {
        info.pressure = p.pressure;
        const DetailItem r = PerfRules::ramRows(info)[1];
        EXPECT_EQ(r.value, u8(p.text)) << p.pressure;
        EXPECT_EQ(r.level, p.level) << p.pressure;
    }

    info.type = u8("DDR4");
    info.speed = u8("3200 MHz");
    info.maker = u8("Micron");
    info.soldered = true;
    // Adding type, speed, maker and soldering raises the count to 7, with the soldering row at
    // index 4.
    rows = PerfRules::ramRows(info);
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows[4].value, u8("Gắn liền bo mạch"));
    info.soldered = false;
    EXPECT_EQ(PerfRules::ramRows(info)[4].value, u8("Khe cắm, nâng cấp được"));

    // No slots give an empty string; a slot with no description gets the empty-slot wording.
    EXPECT_EQ(PerfRules::slotsLine({}), QString());
    EXPECT_EQ(PerfRules::slotsLine({{u8("DIMM0"), u8("8 GB DDR4")}, {u8("DIMM1"), std::nullopt}}),
              u8("DIMM0: 8 GB DDR4 · DIMM1: trống"));
}

TEST(PerfRules, RAMProgressAndPatterns)
{
    LangScope vi(false);
    // The pass is shown from 1 even when 0, the step as index + 1 out of 5, and index 6 is held to
    // 5/5.
    EXPECT_EQ(PerfRules::runLine({0, 0, 0, 0, 0.5}), u8("Lượt 1 · bài 1/5"));
    EXPECT_EQ(PerfRules::runLine({2, 4, 0.5, 0, 3}), u8("Lượt 2 · bài 5/5"));
    EXPECT_EQ(PerfRules::runLine({1, 6, 0.5, 0, 3}), u8("Lượt 1 · bài 5/5"));
    EXPECT_EQ(PerfRules::patternName(6), u8("ngẫu nhiên"));
    EXPECT_EQ(PerfRules::patternName(-1), u8("bit 1 chạy"));
    EXPECT_EQ(PerfRules::patternName(2), u8("bàn cờ"));
    // 1.25 GB shows with one decimal as 1,2.
    EXPECT_EQ(PerfRules::claimLine(1.25), u8("Đang kiểm tra 1,2 GB RAM trống…"));
}

TEST(PerfRules, BudgetNoteAndStart)
{
    LangScope vi(false);
    // One budget rule for the note, the start button and the model.
    const struct {
        std::uint64_t available, cap;
        const char* gb;
        bool start;
    } cases[] = {
        {3 * kGiB, 8 * kGiB, "1,5 GB", true},       {400 * kMiB, 8 * kGiB, "0,0 GB", false},
        {512 * kMiB, 8 * kGiB, "0,2 GB", true},     {0, 8 * kGiB, "0,0 GB", false},
        {20'000'000'000, 8 * kGiB, "8,0 GB", true}, {3 * kGiB, 100 * kMiB, "0,0 GB", false},
    };
    // From the cases, 3 GiB free gives 1.5 GB and 512 MiB gives 0.2 GB, while 400 MiB, nothing
    // free or a 100 MiB cap give no budget, and 20 GB free is held to the 8 GiB cap.
    for (const auto& c : cases) {
        EXPECT_EQ(PerfRules::ramCanStart(c.available, c.cap), c.start) << c.available;
        // ramCanStart must agree with the model's budget being above zero in every case.
        EXPECT_EQ(PerfRules::ramCanStart(c.available, c.cap), RAMTestModel::budget(c.available, c.cap) > 0);
        EXPECT_TRUE(PerfRules::budgetNote(c.available, c.cap)
                        .startsWith(u8("Chỉ thử khoảng ") + u8(c.gb) + u8(" RAM")))
            << c.available;
    }
}

TEST(PerfRules, RAMCardStates)
{
    LangScope vi(false);
    const std::optional<RAMResult> noResult;
    const std::optional<PerfRecord> noRecord;
    RAMResult cancelled;
    cancelled.testedBytes = 2 * kGiB;
    cancelled.seconds = 12.5;
    cancelled.cancelled = true;
    RAMResult pressured = cancelled;
    pressured.cancelled = false;
    pressured.stoppedForPressure = true;
    pressured.passes = 2;
    pressured.errors = 4;
    const PerfRecord stored = ram(0, 4.0);

    // Running shows no block; a result since launch wins over the stored one.
    EXPECT_EQ(PerfRules::ramShown(true, cancelled, stored), std::nullopt);
    EXPECT_EQ(PerfRules::ramShown(false, noResult, noRecord), std::nullopt);
    const auto c = PerfRules::ramShown(false, cancelled, stored);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->note, u8("Đã huỷ giữa chừng."));
    EXPECT_EQ(c->gb, 2.0);
    EXPECT_EQ(PerfRules::verdictText(c->errors), u8("Không phát hiện lỗi"));
    // The cancelled run leaves passes at 0, and its 12.5 seconds round up to 13.
    EXPECT_EQ(PerfRules::detailText(*c), u8("Đã thử 2,0 GB · 0 lượt · 13 giây"));
    // Stopping for memory pressure gets its own note, and the 4 errors change the verdict.
    const auto p = PerfRules::ramShown(false, pressured, noRecord);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->note, u8("Đã dừng sớm vì áp lực bộ nhớ tăng (để máy không bị chậm)."));
    EXPECT_EQ(PerfRules::verdictText(p->errors), u8("Có 4 ô nhớ đọc sai — nên kiểm tra lại"));
    const auto l = PerfRules::ramShown(false, noResult, stored);
    ASSERT_TRUE(l);
    // A stored record's note shows only its date; the 12.4 seconds set by hand below round down to
    // 12.
    EXPECT_EQ(l->note, u8("Lần gần nhất: 09/03/2025"));
    PerfRules::ResultBlock b = *l;
    b.sec = 12.4;
    EXPECT_EQ(PerfRules::detailText(b), u8("Đã thử 4,0 GB · 2 lượt · 12 giây"));
}

// English counts one pass in the singular, on the card and in the history.
TEST(PerfRules, RAMPassesInEnglish)
{
    LangScope en(true);
    const struct {
        std::int64_t passes;
        const char *detail, *history;
    } cases[] = {
        {1, "Tested 8.0 GB · 1 pass · 23 s", "RAM 8.0 GB: 0 bad reads · 1 pass"},
        {2, "Tested 8.0 GB · 2 passes · 23 s", "RAM 8.0 GB: 0 bad reads · 2 passes"},
    };
    for (const auto& c : cases) {
        PerfRules::ResultBlock b;
        b.gb = 8.0;
        b.sec = 23;
        // Only passes changes between the cases, so the singular form is the one difference
        // checked.
        b.passes = c.passes;
        EXPECT_EQ(PerfRules::detailText(b), u8(c.detail));
        PerfRecord r = ram(0, 8.0);
        r.passes = c.passes;
        EXPECT_EQ(PerfRules::historySummary(r), u8(c.history));
    }
}
