/*
 * Builds the health certificate's content from one scan: headline tiles, detail rows and the list
 * of parts, each with an optional severity level. The SMART status text is sorted once into
 * verified, unknown and other, and that state drives the SSD tile, the SMART row and whether the
 * SSD part counts as read. make fills every field in one pass from the report and the latest SSD
 * and RAM tests. readingContents gives the placeholder list shown before any scan.
 */
#include "report/report_card_model.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "foundation/maker_links.h"
#include "health/health_report.h"
#include "perf/perf_rules.h"

#include <algorithm>

namespace {

// Figures of a stored test come from a file the user may have edited: anything not finite, negative
// or beyond any real machine reads as unknown.
bool plausible(double v)
{
    // The range check is left to PerfStore::figure; only whether it yields a value matters here.
    return PerfStore::figure(v).has_value();
}

enum class SmartState { verified, unknown, other };

SmartState smartState(const QString& status)
{
    // The comparison ignores case, so "Verified" and "VERIFIED" both match.
    const QString lower = status.toLower();
    if (lower == u"verified")
        return SmartState::verified;
    // An empty status or the dash placeholder means SMART was never read.
    if (lower.isEmpty() || lower == kDash)
        return SmartState::unknown;
    return SmartState::other;
}

ReportCardModel::Tile ssdTile(const SSDInfo& ssd)
{
    const SmartState state = smartState(ssd.smartStatus);
    // Only ok == 1 counts as a record that was read.
    const bool recordRead = ssd.smart.ok == 1;
    ReportCardModel::Tile tile{QString(), QStringLiteral("SSD"), std::nullopt};
    if (recordRead)
        tile.value =
            QString::number(std::clamp<std::int64_t>(100 - std::int64_t(ssd.smart.percent_used), 0, 100)) +
            u'%';
    else
        tile.value = state == SmartState::verified ? L("Tốt") : smartVN(ssd.smartStatus);
    switch (state) {
    case SmartState::unknown:
        break; // not read is not failing
    case SmartState::other:
        tile.level = Level::bad;
        break;
    case SmartState::verified:
        // With a verified status, up to 20% used is ok, up to 40 is warn and above 40 is bad. A
        // verified drive with no record is ok.
        if (!recordRead || ssd.smart.percent_used <= 20)
            tile.level = Level::ok;
        else
            tile.level = ssd.smart.percent_used <= 40 ? Level::warn : Level::bad;
        break;
    }
    return tile;
}

// The parts the report screen lists, but the battery of a machine without one.
QString machinePart()
{
    return L("Thông tin máy & serial (ẩn bớt số)");
}

QString batteryPart()
{
    return L("Sức khoẻ pin");
}

QString ssdPart()
{
    return L("Sức khoẻ SSD & S.M.A.R.T.");
}

QString scorePart()
{
    return L("Điểm sức khoẻ tổng");
}

} // namespace

QList<ReportCardModel::Content> ReportCardModel::readingContents()
{
    QList<Content> parts;
    // Every part, the battery included, is marked with the report's reading title as not yet read.
    for (const QString& text : {machinePart(), batteryPart(), ssdPart(), scorePart()})
        parts.append({text, false, HealthReport::readingTitle()});
    return parts;
}

Level ReportCardModel::scoreLevel(std::int64_t score)
{
    // For example, 85 is ok, 65 is warn and 59 is bad.
    if (score >= 80)
        return Level::ok;
    return score >= 60 ? Level::warn : Level::bad;
}

std::optional<Level> ReportCardModel::healthLevel(std::optional<std::int64_t> health)
{
    if (!health)
        return std::nullopt;
    return scoreLevel(*health);
}

ReportCardModel ReportCardModel::make(const HealthReport& r, const std::optional<PerfRecord>& lastSSD,
                                      const std::optional<PerfRecord>& lastRAM)
{
    const MachineInfo& m = r.machine;
    const BatteryInfo& b = r.battery;
    const SSDInfo& ssd = r.ssd;

    ReportCardModel c;
    c.title = MachineInfo::isMacModel(m.modelIdentifier) ? L("Giấy khám sức khoẻ Mac")
                                                         : L("Giấy khám sức khoẻ máy tính");
    c.byLine = L("Tự kiểm tra bằng {app} · {by}");
    c.machineLine = m.marketingName() + QStringLiteral(" · ") + orDashIfBlank(m.memory) + u'/' +
                    fmtDiskBytes(ssd.totalBytes, ssd.totalBytes);
    c.serialLine = L("Serial %@ · %@", m.serialMasked,
                     fmt(QStringLiteral("dd/MM/yyyy"), QStringLiteral("yMMMd")).format(r.scannedAt));

    const std::optional<std::int64_t> overall = r.knownScore();
    if (overall) {
        c.tiles.append({QString::number(*overall), L("Điểm chung"), scoreLevel(*overall)});
    } else {
        c.tiles.append({kDash, L("Điểm chung"), std::nullopt});
        c.unreadNote = HealthReport::unreadScoreText(b.present);
    }
    const std::optional<std::int64_t> health = b.healthPercent();
    // A machine without a battery gets no battery tile. An installed battery whose health is
    // unread shows a dash in neutral.
    if (b.present)
        c.tiles.append({health ? QString::number(*health) + u'%' : kDash, L("Pin"), healthLevel(health)});
    c.tiles.append(ssdTile(ssd));

    // Each part is in the certificate; one whose figure could not be read says so instead.
    const auto content = [](const QString& text, bool read) {
        return Content{text, read, read ? L("Có") : L("Không đọc được")};
    };
    c.contents = {
        // The serial is named only where one was read and the certificate shows it partly hidden.
        content(m.serial.isEmpty() ? L("Thông tin máy (không đọc được serial)") : machinePart(), true),
        b.present ? content(batteryPart(), health.has_value()) : content(L("Pin (máy không dùng pin)"), true),
        content(ssdPart(), ssd.smart.ok == 1 || smartState(ssd.smartStatus) != SmartState::unknown),
        content(scorePart(), overall.has_value()),
    };

    const auto addRow = [&c](const QString& label, const QString& value) {
        c.rows.append({label, value, false, std::nullopt});
    };
    addRow(L("Mã đời máy"), orDash(m.modelIdentifier));
    addRow(L("Bộ xử lý"), orDash(m.chip));
    addRow(MachineInfo::systemLabel(), orDash(m.system));
    if (b.present)
        addRow(L("Số lần sạc"), b.cycleCount ? QString::number(*b.cycleCount) : kDash);
    else
        addRow(L("Pin"), L("Không dùng pin"));
    std::optional<Level> smartLevel;
    // The SMART row is bold: ok for verified, bad for any other read status, and neutral when
    // unread.
    if (const SmartState state = smartState(ssd.smartStatus); state != SmartState::unknown)
        smartLevel = state == SmartState::verified ? Level::ok : Level::bad;
    c.rows.append({QStringLiteral("S.M.A.R.T. SSD"), smartVN(ssd.smartStatus), true, smartLevel});
    addRow(L("Dung lượng SSD"), diskMeasured(ssd.totalBytes)
                                    ? L("%@ · trống %@", fmtBytes(ssd.totalBytes), fmtBytes(ssd.freeBytes))
                                    : kDash);
    if (ssd.smart.ok == 1) {
        // Each unit counts as 512,000 bytes, so 20,000,000 units is 1.024e13 bytes, about 10.2 TB.
        const double tb = ssd.smart.data_units_written * 512000.0 / 1e12;
        // A figure that fails the plausibility check shows a dash.
        addRow(L("Dữ liệu SSD đã ghi"), plausible(tb) ? decimalText(tb, 1) + QStringLiteral(" TB") : kDash);
    }
    // The speed and RAM rows appear only when such a test has been stored.
    if (lastSSD)
        addRow(L("Tốc độ SSD"), L("ghi %@ · đọc %@ MB/s", PerfRules::wholeSpeed(lastSSD->writeMBs),
                                  PerfRules::wholeSpeed(lastSSD->readMBs)));
    if (lastRAM)
        addRow(L("Kiểm tra RAM nhanh"), L("%@ lỗi · %@ GB", PerfRules::storedCount(lastRAM->errors),
                                          PerfRules::storedGB(lastRAM->testedGB)));

    c.footerNote = L("Báo cáo do máy tự tạo, không phải chứng nhận của Quenmart.");
    c.downloadLead = L("Tải {app} tại ");
    c.domain = MakerLinks::siteDomain();
    return c;
}
