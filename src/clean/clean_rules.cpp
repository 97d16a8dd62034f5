/*
 * Turns the junk model's plain values into the texts and figures the clean screen and its detail
 * sheet show. Those values are the scan state, the picked bytes, the disk sizes, the week's
 * cleaned total and the per-kind categories. Each function reads only its arguments and the L/fmt
 * helpers, so callers may call them in any order and on every redraw. A category's size is the sum
 * of its item sizes, and shares of the disk are rounded to whole percent.
 */
#include "clean/clean_rules.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"

#include <cmath>

namespace CleanRules {
namespace {

// The size shown for a category is the plain sum of its items; an empty category gives 0.
std::int64_t sum(const JunkCategory& c)
{
    std::int64_t s = 0;
    for (const JunkItem& i : c.items)
        s += i.size;
    return s;
}

// std::lround rounds half away from zero: 12.5 gives 13 and 12.4 gives 12.
int percent(double share)
{
    return int(std::lround(share));
}

} // namespace

QString subtitle(bool scanning, const std::optional<QDateTime>& scannedAt, std::int64_t weekCleaned)
{
    // A running scan wins over a finished one, which wins over the week's total; the idle line
    // shows only when none applies.
    if (scanning)
        return L("Đang quét… (chỉ đọc, chưa xoá gì)");
    if (scannedAt)
        return L("Quét xong lúc %@ · chỉ dọn những gì an toàn để xoá",
                 fmt(QStringLiteral("HH:mm"), QStringLiteral("jmm")).format(*scannedAt));
    // Anything under one byte, 0 included, counts as nothing cleaned this week.
    if (weekCleaned >= 1)
        return L("Tuần này đã chuyển %@ vào Thùng rác", fmtGB(weekCleaned));
    return L("Chưa quét · bấm Quét để tìm rác an toàn");
}

QString sub(JunkKind kind, const JunkCategory* category)
{
    // A denied category gets the access line whatever its kind, before any per-kind text.
    if (category && category->denied)
        return L("Chưa có quyền đọc");
    switch (kind) {
    case JunkKind::caches:
        return L("Chrome, Zalo, Spotify… tự tạo lại khi cần");
    case JunkKind::downloads:
        // Before a scan there is no category, so downloads get a line without a file count.
        if (!category)
            return L("Dữ liệu của bạn — không tự chọn");
        return L("%@ file > 90 ngày · dữ liệu của bạn, tự chọn từng file", category->items.size());
    case JunkKind::logs:
        return L("App tự ghi, an toàn để dọn");
    case JunkKind::trash:
        return L("Xoá vĩnh viễn — chỉ khi bạn chọn");
    case JunkKind::iosBackup:
        return L("Chỉ hiển thị — {app} không dọn mục này");
    }
    return {};
}

QString ringFigure(bool scanned, std::int64_t selectedBytes)
{
    // Only the number part of the formatted size is returned here; its unit goes to ringCaption.
    return scanned ? fmtGBParts(selectedBytes).number : kDash;
}

QString ringCaption(bool scanned, std::int64_t selectedBytes)
{
    return L("%@ rác", scanned ? fmtGBParts(selectedBytes).unit : QStringLiteral("GB"));
}

double ringFraction(std::int64_t selectedBytes, std::int64_t totalJunk)
{
    // A total under one byte gives 0 instead of a division by zero; 3 GB of 12 GB gives 0.25.
    return totalJunk < 1 ? 0.0 : double(selectedBytes) / double(totalJunk);
}

QString headline(bool scanned, std::int64_t selectedBytes)
{
    return scanned ? L("Đã chọn %@ để dọn", fmtGB(selectedBytes)) : L("Quét để xem có thể dọn bao nhiêu");
}

QString body(bool scanned, std::int64_t selectedBytes, std::int64_t diskTotal, std::int64_t diskFree,
             std::int64_t weekCleaned)
{
    if (!scanned)
        return L("{app} chỉ đọc khi quét. Không có gì bị xoá cho tới khi bạn bấm Dọn.");
    double before = 0;
    double after = 0;
    // With an unknown or zero disk size both shares stay 0, and the text reads 0% to 0%.
    if (diskTotal >= 1) {
        before = double(diskFree) / double(diskTotal) * 100.0;
        // Example: on a 100 GB disk with 20 GB free and 5 GB picked, before = 20 and after = 25.
        after = double(diskFree + selectedBytes) / double(diskTotal) * 100.0;
    }
    QString text =
        L("File được chuyển vào Thùng rác (khôi phục được). Ổ chỉ trống thêm — từ %@% lên khoảng %@% — "
          "sau khi bạn làm rỗng Thùng rác.",
          percent(before), percent(after));
    if (weekCleaned >= 1)
        text += L(" Tuần này đã chuyển %@ vào Thùng rác.", fmtGB(weekCleaned));
    return text;
}

QString cleanTitle(bool cleaning, std::int64_t selectedBytes)
{
    return cleaning ? L("Đang dọn…") : L("Dọn %@", fmtGB(selectedBytes));
}

QString kindSize(const JunkCategory* category)
{
    if (!category || category->denied)
        return kDash;
    return fmtGB(sum(*category));
}

QString accessNotice(const QList<JunkCategory>& junk)
{
    QStringList names;
    // Denied kinds are named in the order the junk list holds them.
    for (const JunkCategory& c : junk)
        if (c.denied)
            names.append(title(c.kind));
    if (names.isEmpty())
        return {};
    return L("Chưa đọc được: %@. Kiểm tra quyền đọc của các thư mục đó, rồi quét lại.",
             names.join(QStringLiteral(", ")));
}

QString categoryFigure(const JunkCategory& category)
{
    return L("%@ mục · %@", category.items.size(), fmtGB(sum(category)));
}

int shownRows(const JunkCategory& category)
{
    const int n = int(category.items.size());
    // Downloads are picked file by file, so all of them are listed; other kinds stop at 60 rows,
    // so 75 caches show 60.
    return category.kind == JunkKind::downloads ? n : std::min(n, 60);
}

} // namespace CleanRules
