/*
 * Derives scores, a verdict and fixed texts from one scanned HealthReport, recomputing from the
 * battery and SSD fields on every call. batteryScore and ssdScore each end in 0..100 through
 * clampScore. overallScore averages the two, or uses the SSD score alone when there is no battery
 * score. knownScore withholds it when nothing was read. verdict takes its title from overallScore
 * and its detail from one battery sentence, one SSD sentence and an optional space warning.
 */
#include "health/health_report.h"

#include "foundation/lang.h"
#include "foundation/text_tools.h"

#include <algorithm>

namespace {

std::int64_t clampScore(double value)
{
    // Clamped to 0..100 before rounding, so a penalty can never push the score negative.
    return roundHalfAway(std::clamp(value, 0.0, 100.0));
}

// The share of the volume that is free; absent for an unknown volume.
std::optional<double> freeRatio(const SSDInfo& ssd)
{
    // A zero or negative total counts as an unknown volume rather than dividing by it.
    if (ssd.totalBytes <= 0)
        return std::nullopt;
    return static_cast<double>(ssd.freeBytes) / static_cast<double>(ssd.totalBytes);
}

} // namespace

HealthReport HealthReport::placeholder(const QDateTime& now)
{
    HealthReport r;
    r.scannedAt = now;
    return r;
}

std::optional<std::int64_t> HealthReport::batteryScore() const
{
    const auto health = battery.healthPercent();
    if (!battery.present || !health)
        return std::nullopt;
    double score = static_cast<double>(*health);
    // Ten points come off once cycles reach the rated count, and a service request caps the score
    // at 60. Example: health 85 at 1000 of 1000 rated cycles gives 75, and a service request
    // lowers that to 60.
    if (battery.cycleCount && battery.ratedCycles && *battery.cycleCount >= *battery.ratedCycles)
        score -= 10;
    if (battery.serviceRecommended())
        score = std::min(score, 60.0);
    return clampScore(score);
}

std::int64_t HealthReport::ssdScore() const
{
    double score = 100;
    // A failed S.M.A.R.T. status scores 20 whatever the wear. A readable record scores 100 minus
    // percent_used, or 0 past 100, capped at 40 on any critical warning. Example: 30 used with 10%
    // free space gives 70 − 10 = 60.
    if (ssd.smartFailed()) {
        score = 20;
    } else if (ssd.smart.ok == 1) {
        score = ssd.smart.percent_used >= 101 ? 0 : 100 - ssd.smart.percent_used;
        if (ssd.smart.critical_warning != 0)
            score = std::min(score, 40.0);
    }
    if (const auto ratio = freeRatio(ssd)) {
        if (*ratio < 0.05)
            score -= 25;
        else if (*ratio < 0.15)
            score -= 10;
    }
    return clampScore(score);
}

std::int64_t HealthReport::overallScore() const
{
    const auto b = batteryScore();
    const std::int64_t s = ssdScore();
    if (!b)
        return s;
    // Example: battery 80 and SSD 65 average to 72.5, which rounds half away to 73.
    return roundHalfAway(0.5 * static_cast<double>(*b) + 0.5 * static_cast<double>(s));
}

bool HealthReport::hasScoreReading() const
{
    // The drive counts as read when its status is anything but the dash or its S.M.A.R.T. record
    // is ok.
    return batteryScore().has_value() || ssd.smartStatus != u"—" || ssd.smart.ok == 1;
}

std::optional<std::int64_t> HealthReport::knownScore() const
{
    if (!hasScoreReading())
        return std::nullopt;
    return overallScore();
}

QString HealthReport::unreadScoreTitle()
{
    return L("Chưa chấm được điểm");
}

QString HealthReport::unreadScoreText(bool batteryPresent)
{
    if (batteryPresent)
        return L(
            "Chưa đọc được sức khoẻ máy: chưa đọc được tình trạng pin và ổ đĩa không cho đọc S.M.A.R.T.");
    return L("Chưa đọc được sức khoẻ máy: không có pin và ổ đĩa không cho đọc S.M.A.R.T.");
}

QString HealthReport::readingTitle()
{
    return L("Đang đọc…");
}

QString HealthReport::readingText()
{
    return L("{app} đang đọc pin, ổ SSD và thông tin máy. Kết quả hiện ở đây khi lần quét đầu tiên xong.");
}

ReportVerdict HealthReport::verdict() const
{
    const std::int64_t overall = overallScore();
    ReportVerdict v;
    // Titles step down at 85, 70 and 50.
    if (overall >= 85)
        v.title = L("Máy đang rất tốt");
    else if (overall >= 70)
        v.title = L("Máy ổn, cần chú ý");
    else if (overall >= 50)
        v.title = L("Cần kiểm tra");
    else
        v.title = L("Cần xử lý sớm");

    QStringList sentences;
    // At most one battery sentence is added. A present battery that needs no replacement, has no
    // health percent and whose condition is not unread gets none.
    if (!battery.present)
        sentences.append(L("Máy không dùng pin nên điểm chỉ tính theo ổ SSD."));
    else if (battery.needsReplacement())
        sentences.append(L("Pin đã chai, nên cân nhắc thay."));
    else if (battery.healthPercent())
        sentences.append(L("Pin còn tốt."));
    else if (battery.conditionUnread())
        sentences.append(L("Chưa đọc được tình trạng pin nên điểm chỉ tính theo ổ SSD."));

    const bool failed = ssd.smartFailed();
    const int used = ssd.smart.percent_used;
    // Wear above 100 is shown as 100. Wear from 21 to 100 is shown as is. Lower wear, or no
    // readable record, counts as normal.
    if (failed)
        sentences.append(L("S.M.A.R.T. SSD báo lỗi — nên sao lưu ngay."));
    else if (ssd.smart.ok == 1 && used > 100)
        sentences.append(L("SSD đã hao mòn %@%, nên sao lưu dữ liệu thường xuyên.", 100));
    else if (ssd.smart.ok == 1 && used >= 21)
        sentences.append(L("SSD đã hao mòn %@%, nên sao lưu dữ liệu thường xuyên.", used));
    else
        sentences.append(L("SSD hoạt động bình thường."));

    const auto ratio = freeRatio(ssd);
    // The space warning is left out when S.M.A.R.T. failed, since the backup advice already leads.
    if (!failed && ratio && *ratio < 0.15)
        sentences.append(L("SSD sắp đầy, nên dọn bớt."));
    v.detail = sentences.join(u' ');
    return v;
}
