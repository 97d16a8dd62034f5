/*
 * Turns speed and RAM test progress, results and stored records into the texts and numbers the
 * performance tab shows. Stored numbers pass through PerfStore::figure and PerfStore::count, so a
 * value that cannot be real reads as a dash instead of a number. The speed gauges use a
 * logarithmic position from 0 to 1, which needleAngle maps onto a 270-degree sweep. The RAM result
 * block prefers the run since launch and falls back to the last stored record.
 */
#include "perf/perf_rules.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "foundation/text_tools.h"
#include "perf/ram_test_model.h"

#include <algorithm>
#include <cmath>

namespace {

// Joins the formatted date and the formatted time with one space.
QString dayAndTime(const QDateTime& date)
{
    return fmt(QStringLiteral("dd/MM/yyyy"), QStringLiteral("yMMMd")).format(date) + QStringLiteral(" ") +
           fmt(QStringLiteral("HH:mm"), QStringLiteral("jmm")).format(date);
}

} // namespace

namespace PerfRules {

QString oneDecimal(double value)
{
    return decimalText(value, 1);
}

QString wholeSpeed(double mbs)
{
    const std::optional<double> v = PerfStore::figure(mbs);
    // The fraction is dropped by trunc first, so roundHalfAway gets a whole number: 999.99 gives
    // 999, not 1000. Anything figure rejects, such as a negative value or one above 1e9, gives the
    // dash.
    return v ? vnInt(roundHalfAway(std::trunc(*v))) : kDash;
}

QString storedGB(double gb)
{
    const std::optional<double> v = PerfStore::figure(gb);
    return v ? oneDecimal(*v) : kDash;
}

QString storedCount(std::int64_t n)
{
    const std::optional<std::int64_t> v = PerfStore::count(n);
    return v ? QString::number(*v) : kDash;
}

QString gibText(std::uint64_t bytes)
{
    // Divides by kGiB: 16642998272 bytes is 15.5 GiB.
    return oneDecimal(double(bytes) / kGiB) + QStringLiteral(" GB");
}

double gaugePosition(double value, double maxValue)
{
    // log10(value + 1) keeps 0 at position 0. For value 399 and maxValue 4000: log10(400) /
    // log10(4001) ≈ 2.602 / 3.602 ≈ 0.722. A maxValue of 0 makes the divisor 0, and a value at or
    // below -1 makes the numerator non-finite; the check below turns all of these into 0, and
    // anything above maxValue clamps to 1.
    const double f = std::log10(value + 1) / std::log10(maxValue + 1);
    if (!std::isfinite(f) || f <= 0) // negative or undefined (a scale of nothing)
        return 0;
    return std::min(f, 1.0);
}

double needleAngle(double position)
{
    // Linear over 270 degrees: position 0.5 gives 0 (straight up) and 0.722 gives about 59.9.
    return 270 * position - 135;
}

QString gaugeReadout(double value)
{
    // A positive value still goes through wholeSpeed, so one above 1e9 also reads as a dash.
    return value > 0 ? wholeSpeed(value) : QStringLiteral("—");
}

Gauges gauges(bool running, const SpeedProgress& prog, const std::optional<PerfRecord>& last)
{
    Gauges g;
    if (running) {
        // Phase 1 is writing and phase 2 is reading; while running, any other phase leaves both
        // gauges at 0 and inactive.
        g.writeActive = prog.phase == 1;
        g.readActive = prog.phase == 2;
        g.write = g.writeActive ? prog.mbs : 0;
        g.read = g.readActive ? prog.mbs : 0;
    } else if (last) {
        g.write = last->writeMBs;
        g.read = last->readMBs;
    }
    return g;
}

double speedBar(const SpeedProgress& prog)
{
    // For a fraction of 0.4, writing gives 0.2 and reading gives 0.7, so the bar never goes back
    // when the phase changes.
    return (prog.phase == 2 ? 0.5 : 0.0) + 0.5 * prog.fraction;
}

QString speedStatus(bool running, const SpeedProgress& prog, int sizeGB,
                    const std::optional<PerfRecord>& last)
{
    if (running)
        return prog.phase == 2 ? L("Đang đọc file thử %@ GB…", sizeGB)
                               : L("Đang ghi file thử %@ GB…", sizeGB);
    if (last)
        return L("Lần đo gần nhất: %@ · file %@ GB", dayAndTime(last->date), storedCount(last->sizeGB));
    return QString();
}

QStringList sizeItems()
{
    return {QStringLiteral("1 GB"), QStringLiteral("2 GB"), QStringLiteral("5 GB")};
}

// 1 maps to 0 and 5 to 2; every other size, 2 included, maps to 1.
int sizeIndex(int sizeGB)
{
    if (sizeGB == 1)
        return 0;
    return sizeGB == 5 ? 2 : 1;
}

int sizeAt(int index)
{
    static const int sizes[] = {1, 2, 5};
    // The index is clamped, so -1 gives 1 GB and 7 gives 5 GB; sizeAt(sizeIndex(3)) gives 2.
    return sizes[std::clamp(index, 0, 2)];
}

QString speedNote()
{
    return L(
        "Ghi một file thử rồi xoá ngay (kể cả khi huỷ). Cần trống thật thêm ít nhất 10 GB ngoài dung lượng "
        "đo. Mỗi lần đo làm ổ hao rất ít — đo khi cần, không nên đo liên tục.");
}

QList<DetailItem> ramRows(const RAMInfo& info)
{
    QList<DetailItem> rows;
    rows << detailItem(L("Dung lượng RAM"), fmtMemory(info.totalBytes), std::nullopt,
                       L("Tổng RAM lắp trong máy."));
    if (info.type)
        rows << detailItem(L("Loại"), *info.type, std::nullopt, L("Thế hệ RAM (DDR4, LPDDR5…)."));
    if (info.speed)
        rows << detailItem(L("Tốc độ"), *info.speed, std::nullopt, L("Xung nhịp RAM theo thông số."));
    if (info.maker)
        rows << detailItem(L("Hãng"), *info.maker, std::nullopt,
                           L("Nhà sản xuất chip RAM (macOS không phải lúc nào cũng báo)."));
    // soldered is optional: the row appears only when it is known, and its true or false value
    // then picks the text.
    if (info.soldered)
        rows << detailItem(L("Kiểu lắp"),
                           *info.soldered ? L("Gắn liền bo mạch") : L("Khe cắm, nâng cấp được"), std::nullopt,
                           L("RAM gắn liền không nâng cấp được; RAM khe cắm thay được."));
    QString pressure = L("Bình thường");
    Level level = Level::ok;
    // Pressure 4 and above is bad, 2 or 3 is a warning, and anything lower, negatives included, is
    // normal.
    if (info.pressure >= 4) {
        pressure = L("Cao");
        level = Level::bad;
    } else if (info.pressure >= 2) {
        pressure = L("Trung bình");
        level = Level::warn;
    }
    rows << detailItem(L("Mức thiếu RAM"), pressure, level,
                       L("Hệ thống đánh giá RAM có đang thiếu không. Bình thường = đủ RAM."));
    rows << detailItem(L("RAM tạm trên SSD (swap)"), gibText(info.swapUsed), std::nullopt,
                       L("Phần dữ liệu hệ thống tạm đẩy ra SSD khi thiếu RAM."));
    return rows;
}

QString slotsLine(const QList<RAMSlot>& slots)
{
    QStringList parts;
    // A slot without a description gets the empty-slot text.
    for (const RAMSlot& s : slots)
        parts << s.name + QStringLiteral(": ") + (s.desc ? *s.desc : L("trống"));
    return parts.join(QStringLiteral(" · "));
}

QString patternName(int index)
{
    // Out-of-range indexes take the nearest end: -3 gives pattern 0, and 9 falls to the last case.
    switch (std::clamp(index, 0, 4)) {
    case 0:
        return L("bit 1 chạy");
    case 1:
        return L("bit 0 chạy");
    case 2:
        return L("bàn cờ");
    case 3:
        return L("địa chỉ trong ô");
    default:
        return L("ngẫu nhiên");
    }
}

QString runLine(const RAMProgress& prog)
{
    // pattern is counted from 0, so pattern 0 reads as 1/5; the count is capped at 5, and pass is
    // raised to at least 1.
    return L("Lượt %@ · bài %@/5", std::max(1, prog.pass), std::min(5, prog.pattern + 1));
}

QString errorsLine(std::int64_t errors)
{
    return L("%@ ô đọc sai", errors);
}

QString claimLine(double allocatedGB)
{
    return L("Đang kiểm tra %@ RAM trống…", oneDecimal(allocatedGB) + QStringLiteral(" GB"));
}

std::optional<ResultBlock> ramShown(bool running, const std::optional<RAMResult>& result,
                                    const std::optional<PerfRecord>& last)
{
    // Priority: nothing while running, then the result since launch, then the last stored record.
    if (running)
        return std::nullopt;
    if (result) {
        // testedBytes is turned into GiB here, while a stored record already holds GB.
        ResultBlock b{result->errors,   double(result->testedBytes) / kGiB,
                      result->writeGBs, result->readGBs,
                      result->seconds,  result->passes,
                      QString()};
        // A cancelled run gets the cancel note even if it also stopped for pressure.
        if (result->cancelled)
            b.note = L("Đã huỷ giữa chừng.");
        else if (result->stoppedForPressure)
            b.note = L("Đã dừng sớm vì áp lực bộ nhớ tăng (để máy không bị chậm).");
        return b;
    }
    // A stored result whose count or size cannot be real says nothing.
    if (last && PerfStore::count(last->errors) && PerfStore::figure(last->testedGB))
        return ResultBlock{last->errors,
                           last->testedGB,
                           last->writeGBs,
                           last->readGBs,
                           last->seconds,
                           last->passes,
                           L("Lần gần nhất: %@",
                             fmt(QStringLiteral("dd/MM/yyyy"), QStringLiteral("yMMMd")).format(last->date))};
    return std::nullopt;
}

QString verdictText(std::int64_t errors)
{
    // Any nonzero count, negative ones included, gives the error verdict.
    return errors != 0 ? L("Có %@ ô nhớ đọc sai — nên kiểm tra lại", errors) : L("Không phát hiện lỗi");
}

QString detailText(const ResultBlock& b)
{
    // Seconds are rounded half away from zero: 12.5 gives 13.
    return L("Đã thử %@ · %@ lượt · %@ giây", oneDecimal(b.gb) + QStringLiteral(" GB"), b.passes,
             vnInt(roundHalfAway(b.sec)));
}

QString adviceText()
{
    return L("Chạy lại 2 lượt và một bài thử RAM lúc khởi động máy (ví dụ memtest86+). Vẫn lỗi thì mang máy "
             "tới Quenmart kiểm tra.");
}

QString writeText(double gbs)
{
    return L("Ghi %@ GB/s", oneDecimal(gbs));
}

QString readText(double gbs)
{
    return L("Đọc %@ GB/s", oneDecimal(gbs));
}

QStringList passItems()
{
    return {L("1 lượt"), L("2 lượt"), L("3 lượt")};
}

bool ramCanStart(std::uint64_t availableBytes, std::uint64_t cap)
{
    // True whenever the model's budget is above zero; budgetNote shows the same budget as GiB.
    return RAMTestModel::budget(availableBytes, cap) > 0;
}

QString budgetNote(std::uint64_t availableBytes, std::uint64_t cap)
{
    return L(
        "Chỉ thử khoảng %@ RAM đang trống (hệ thống không cho thử phần RAM đang dùng). Muốn kiểm tra toàn "
        "bộ: chạy một bài thử RAM lúc khởi động máy (ví dụ memtest86+).",
        gibText(RAMTestModel::budget(availableBytes, cap)));
}

QString historyIcon(const QString& kind)
{
    // Any kind other than "ssd" gets the memory chip icon.
    return kind == u"ssd" ? QStringLiteral("internaldrive.fill") : QStringLiteral("memorychip.fill");
}

QString historyWhen(const QDateTime& date)
{
    return dayAndTime(date);
}

QString historySummary(const PerfRecord& r)
{
    // Only kind "ssd" gets the SSD line; every other kind is summarised as a RAM record.
    if (r.kind == u"ssd")
        return L("SSD %@ GB: ghi %@ MB/s · đọc %@ MB/s", storedCount(r.sizeGB), wholeSpeed(r.writeMBs),
                 wholeSpeed(r.readMBs));
    return L("RAM %@: %@ ô đọc sai · %@ lượt", storedGB(r.testedGB) + QStringLiteral(" GB"),
             storedCount(r.errors), storedCount(r.passes));
}

} // namespace PerfRules
