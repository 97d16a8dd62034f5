/*
 * Turns one HealthReport into the texts, figures and colour levels of the overview tab's cards and
 * rows. Small helpers in the anonymous namespace map battery health and drive wear to a Level, and
 * scoreBand does the same for the score with the same cut at 80 and 60. lowSpace and freePercent
 * share the free-space ratio that both the SSD card and the disk card use. Texts are built through
 * L when each function runs, so calling it again after a language change gives the new language.
 */
#include "health/overview_rules.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "foundation/text_tools.h"

#include <algorithm>

namespace {

// Battery health and the wear of a drive on the shared bands.
Level healthBand(std::int64_t h)
{
    // Health of 80 and up is ok, 60–79 is warn, and below 60 is bad; for example, 79 gives warn.
    if (h >= 80)
        return Level::ok;
    return h >= 60 ? Level::warn : Level::bad;
}

Level wearBand(std::int64_t used)
{
    // Wear of 0–20 is ok, 21–40 is warn, and 41 and over is bad.
    if (used < 21)
        return Level::ok;
    return used > 40 ? Level::bad : Level::warn;
}

bool unread(const QString& status)
{
    // A status that was never read is either the dash placeholder or blank.
    return status == u"—" || status.trimmed().isEmpty();
}

QString percentText(std::int64_t value)
{
    return QString::number(value) + QStringLiteral("%");
}

} // namespace

namespace OverviewRules {

QString subLine(const HealthReport& r)
{
    QStringList parts;
    // Blank or whitespace-only parts are skipped so that no empty segment sits between separators;
    // the scan time is always appended.
    for (const QString& part : {r.machine.chip, r.machine.memory, r.machine.system})
        if (!part.trimmed().isEmpty())
            parts << part;
    parts << L("Quét lúc %@", fmt(QStringLiteral("HH:mm"), QStringLiteral("jmm")).format(r.scannedAt));
    return parts.join(QStringLiteral(" · "));
}

Level scoreBand(std::int64_t score)
{
    if (score > 79)
        return Level::ok;
    return score < 60 ? Level::bad : Level::warn;
}

ScoreCard scoreCard(const HealthReport& r)
{
    const std::optional<std::int64_t> score = r.knownScore();
    // With no known score, the title and text come from HealthReport's unread texts, and the text
    // depends on whether a battery is present.
    if (!score)
        return {std::nullopt, HealthReport::unreadScoreTitle(),
                HealthReport::unreadScoreText(r.battery.present)};
    const ReportVerdict v = r.verdict();
    return {score, v.title, v.detail};
}

BatteryCard batteryCard(const HealthReport& r)
{
    BatteryCard c;
    const BatteryInfo& b = r.battery;
    // Without a battery, the card returns early with only the mains-power title and text set.
    c.hasFigure = b.present;
    if (!c.hasFigure) {
        c.plugTitle = L("Máy này không dùng pin");
        c.plugText =
            L("%@ chạy bằng nguồn điện trực tiếp nên không cần kiểm tra pin.", r.machine.marketingName());
        return c;
    }
    // needsReplacement is checked apart from the health reading, so the replacement pill can
    // appear even when the health is unread.
    const bool replace = b.needsReplacement();
    const std::optional<std::int64_t> h = b.healthPercent();
    if (h) {
        c.figure = percentText(*h);
        c.level = healthBand(*h);
        c.caption = L("dung lượng còn lại");
        // For example, health 87 gives "87%", the ok level and a bar of 0.87.
        c.bar = double(*h) / 100.0;
        c.pill = replace ? L("Nên thay pin") : L("Bình thường");
    } else {
        // Installed but unread: nothing is called normal, and nothing says there is no battery.
        c.figure = kDash;
        c.caption = BatteryInfo::unreadText();
        if (replace)
            c.pill = L("Nên thay pin");
    }
    // The cycle count is appended to whichever caption was chosen, whether the health was read or
    // not.
    if (b.cycleCount)
        c.caption += L(" · %@ lần sạc", *b.cycleCount);
    // pillLevel is warn only when replacement is needed; when the pill text is empty, the level is
    // set but no pill shows.
    c.pillLevel = replace ? Level::warn : Level::ok;
    return c;
}

bool lowSpace(const SSDInfo& ssd)
{
    // A zero or negative total never counts as low. For example, 20 GB free of 256 GB is about
    // 7.8%, below 0.15, so it is low.
    return ssd.totalBytes > 0 && double(ssd.freeBytes) / double(ssd.totalBytes) < 0.15;
}

std::int64_t freePercent(const SSDInfo& ssd)
{
    if (ssd.totalBytes <= 0)
        return 100;
    // The clamp keeps the figure in 0–100 even when free exceeds the total or is negative; for
    // example, 38.4 free of 256 is 0.15, giving 15.
    const double share = std::clamp(double(ssd.freeBytes) / double(ssd.totalBytes), 0.0, 1.0);
    return roundHalfAway(share * 100);
}

SSDCard ssdCard(const HealthReport& r)
{
    SSDCard c;
    const SSDInfo& s = r.ssd;
    const bool low = lowSpace(s);
    // ok equal to 1 means the S.M.A.R.T. log was read, and only then are the wear figures used.
    if (s.smart.ok == 1) {
        const std::int64_t used = s.smart.percent_used;
        // Life left is floored at 0 for wear above 100; for example, percent_used 3 gives "97%".
        const std::int64_t life = std::max<std::int64_t>(0, 100 - used);
        // The drive's own verdict outweighs a low wear figure.
        const Level band = s.smartStatus.toLower() == u"failing" ? Level::bad : wearBand(used);
        c.figure = percentText(life);
        c.level = band;
        c.caption = L("tuổi thọ còn lại") +
                    L(" · đã ghi %@ TB", decimalText(s.smart.data_units_written * 512'000.0 / 1e12, 1));
        c.bar = double(life) / 100.0;
        c.barBand = band;
    } else {
        // Status words are compared lower-cased, so "Verified" and "verified" match alike.
        if (s.smartStatus.toLower() == u"verified") {
            c.figure = L("Tốt");
            c.level = Level::ok;
        } else if (unread(s.smartStatus)) {
            c.figure = QStringLiteral("—");
        } else {
            c.figure = L("Có lỗi");
            c.level = Level::bad;
        }
        c.caption = QStringLiteral("S.M.A.R.T.: ") + smartVN(s.smartStatus);
        // Without a log, the bar shows the used share (1 minus free over total, clamped) instead
        // of life left, and 0 when the total is unknown.
        c.bar =
            s.totalBytes > 0 ? 1.0 - std::clamp(double(s.freeBytes) / double(s.totalBytes), 0.0, 1.0) : 0.0;
        c.barBand = low ? Level::warn : Level::ok;
    }
    // An unmeasured drive has no free share to show.
    if (diskMeasured(s.totalBytes)) {
        c.pill = L("Còn trống %@%", freePercent(s));
        c.pillLevel = low ? Level::warn : Level::ok;
    }
    return c;
}

QList<Row> machineRows(const HealthReport& r)
{
    // An unread fact is the dash, as on the certificate.
    QList<Row> rows{{L("Số serial"), orDashIfBlank(r.machine.serialMasked)},
                    {L("Mã đời máy"), orDashIfBlank(r.machine.modelIdentifier)},
                    {L("Bộ xử lý"), orDashIfBlank(r.machine.chip)}};
    // The fourth row depends on the battery: its temperature to whole degrees, or the dash when
    // unread. Without a battery, the memory takes its place.
    if (r.battery.present) {
        const auto& t = r.battery.temperatureC;
        rows.append(
            {L("Nhiệt độ pin"), t ? fixedDecimals(*t, 0) + QStringLiteral("°C") : QStringLiteral("—")});
    } else {
        rows.append({L("Bộ nhớ RAM"), orDashIfBlank(r.machine.memory)});
    }
    return rows;
}

DiskCard diskCard(const SSDInfo& ssd)
{
    DiskCard c;
    c.total = fmtDiskBytes(ssd.totalBytes, ssd.totalBytes);
    // Used falls below 1 when free reaches or exceeds the total, or when both are 0, and is then
    // shown as 0. Every figure passes the total as the second argument.
    const std::int64_t used = ssd.totalBytes - ssd.freeBytes;
    c.used = fmtDiskBytes(used < 1 ? 0 : used, ssd.totalBytes);
    c.free = fmtDiskBytes(ssd.freeBytes, ssd.totalBytes);
    c.low = lowSpace(ssd);
    c.link = c.low ? L("Dọn máy an toàn →") : L("Cách giữ máy nhanh →");
    return c;
}

QString valuationTitle(const QString& marketingName)
{
    // Any name containing "MacBook" (case-sensitive) gets one fixed title; any other name is put
    // into the template.
    if (marketingName.contains(QStringLiteral("MacBook"), Qt::CaseSensitive))
        return L("Gửi định giá MacBook qua Zalo — vài bước");
    return L("Gửi định giá %@ qua Zalo — vài bước", marketingName);
}

QString valuationText()
{
    return L("Gửi cấu hình + ảnh tình trạng cho Quenmart qua Zalo để nhận giá tham khảo thu cũ đổi mới.");
}

QString valuationButton()
{
    return L("Nhận định giá");
}

} // namespace OverviewRules
