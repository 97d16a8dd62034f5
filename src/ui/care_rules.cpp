/*
 * Produces the care screen's texts from plain values. steps turns a Figures snapshot into five
 * step rows, and current picks the running step from five done flags. The remaining functions
 * format the results and done pages from a score, a selected byte count and the last CleanResult.
 * No state is kept between calls, so each function can be called on any refresh in any order.
 */
#include "ui/care_rules.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "health/health_report.h"
#include "shell/screen.h"

#include <cmath>

namespace CareRules {

QList<Step> steps(const Figures& f)
{
    // The health step's value is the battery percent when a battery is present, or "Pin —" while
    // that percent is unread. Without a battery it is the SMART status, lower-cased before the
    // comparison so that "Verified" and "VERIFIED" both give the good-SSD text. Any other status
    // is shown as it came.
    QString health;
    if (f.batteryPresent)
        health = f.batteryPct ? L("Pin %@%", *f.batteryPct) : L("Pin —");
    else if (f.smartStatus.toLower() == QStringLiteral("verified"))
        health = L("SSD tốt");
    else
        health = L("SSD: %@", f.smartStatus);
    // The five rows are clean, large files, unused apps, startup and health, in that order. An
    // unread unused-app count shows its own not-yet-known text rather than a zero.
    return {
        {QStringLiteral("trash.fill"), Screens::tint(Screen::clean), L("Rác hệ thống & bộ nhớ đệm"),
         L("Bộ nhớ đệm, nhật ký ứng dụng"), fmtGB(f.cleanableDefault)},
        {QStringLiteral("doc.fill"), Screens::tint(Screen::bigfiles), L("File lớn"), L("Lớn hơn 1 GB"),
         L("%@ file", f.over1GB)},
        {QStringLiteral("square.grid.2x2.fill"), Screens::tint(Screen::uninstall), L("Ứng dụng ít dùng"),
         L("Không mở hơn 90 ngày"), f.unusedApps ? L("%@ app", *f.unusedApps) : L("Chưa rõ lần dùng")},
        {QStringLiteral("power"), Screens::tint(Screen::startup), L("Mục khởi động"), L("Tự chạy cùng máy"),
         L("%@ mục", f.activeStartup)},
        {f.batteryPresent ? QStringLiteral("battery.75") : QStringLiteral("internaldrive.fill"),
         Screens::tint(Screen::health), f.batteryPresent ? L("Pin & SSD") : L("Ổ SSD"),
         L("Tình trạng phần cứng"), health},
    };
}

// Scans from index 0. For example, done = {true, true, false, false, true} gives 2, and all five
// true gives nullopt.
std::optional<int> current(const std::array<bool, 5>& done)
{
    for (int i = 0; i < int(done.size()); ++i)
        if (!done[i])
            return i;
    return std::nullopt;
}

QString progressText(double progress)
{
    // progress is a fraction. For example, 0.456 becomes lround(45.6) = 46, giving "46%". lround
    // rounds halves away from zero, so 0.125 gives 13%.
    return QString::number(std::lround(progress * 100)) + u'%';
}

QString unusedAppsTitle(const std::optional<int>& count)
{
    return count ? L("%@ ứng dụng không mở hơn 90 ngày", *count) : L("Ứng dụng không mở hơn 90 ngày");
}

QString unusedAppsTile(const std::optional<int>& count)
{
    // An absent count shows kDash instead of a number.
    return count ? L("%@ app cũ", *count) : kDash;
}

QString resultsKicker(const std::optional<std::int64_t>& score)
{
    // Without a score, the kicker borrows the health report's unread-score title.
    if (!score)
        return L("Kết quả · %@", HealthReport::unreadScoreTitle());
    return L("Kết quả · Điểm %@/100", *score);
}

QString resultsTitle(std::int64_t selectedBytes)
{
    // Any value below 1, zero or negative, gives the nothing-to-clean title.
    return selectedBytes < 1 ? L("Không có rác cần dọn — máy đang gọn.")
                             : L("Đã chọn %@ để chuyển vào Thùng rác.", fmtGB(selectedBytes));
}

QString cleanTitle(bool cleaning, std::int64_t selectedBytes)
{
    // While cleaning runs, the byte count is ignored.
    return cleaning ? L("Đang dọn…") : L("Dọn %@", fmtGB(selectedBytes));
}

QString downloadsValue(std::optional<std::pair<int, std::int64_t>> downloads)
{
    // Otherwise the count comes first, then the size. For example, {3, bytes} gives "3 file · "
    // followed by fmtGB of the bytes.
    if (!downloads)
        return QStringLiteral("—");
    return L("%@ file · %@", downloads->first, fmtGB(downloads->second));
}

QString doneTitle(const std::optional<CleanResult>& last)
{
    // With no result yet, the title reports fmtGB(0).
    return L("Đã chuyển %@ vào Thùng rác", fmtGB(last ? last->trashedBytes : 0));
}

QString doneDetail(const std::optional<CleanResult>& last)
{
    // The base sentence is always present, with a count of 0 when there is no result. A sentence
    // about bytes emptied is appended only when emptiedBytes is positive. Skipped items are
    // counted as the size of the errors list.
    QString text = L("%@ mục — vẫn khôi phục được. Ổ chỉ trống thêm khi Thùng rác được làm rỗng.",
                     last ? last->trashedCount : 0);
    if (last && last->emptiedBytes > 0)
        text += L(" Đã xoá vĩnh viễn %@ cũ trong Thùng rác.", fmtGB(last->emptiedBytes));
    if (last && !last->errors.isEmpty())
        text += L(" %@ mục được bỏ qua.", last->errors.size());
    return text;
}

bool purgeOffered(const std::optional<CleanResult>& last, const QString& purgeMsg, bool purging)
{
    // All four must hold. Any purge message, whatever it says, hides the button, as does a running
    // purge or a result with no trashed ids.
    return purgeMsg.isEmpty() && !purging && last && !last->trashedIDs.isEmpty();
}

} // namespace CareRules
