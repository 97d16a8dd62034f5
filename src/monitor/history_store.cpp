/*
 * Keeps one health sample per local day in a JSON array file, and fits a battery forecast from
 * those samples. Loading reads the whole file once and decodes it strictly, so one bad element
 * rejects the file; a file that fails marks keepAside_, and the first save renames it aside before
 * the LatestWriter replaces it. recordIfNeeded appends at most one sample per day, trims to kLimit
 * and saves. The hand-written encoder emits the same keys the decoder reads, and forecast fits a
 * least-squares line to battery health over days.
 */
#include "monitor/history_store.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "foundation/launch_log.h"
#include "health/health_report.h"
#include "platform/file_read.h"
#include "platform/latest_writer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>

#include <sys/stat.h>

namespace {

constexpr double kDay = 86400;
// Beyond this a fitted figure cannot be shown as a whole number or a date.
constexpr double kLargest = 1e12;

// A JSON integer: written without a fraction or exponent and within 64 bits.
std::optional<std::int64_t> integer(const QJsonValue& v)
{
    // Rejecting every other variant type turns 80.5, true or a string into a failed read rather
    // than a rounded or converted value.
    const QVariant n = v.toVariant();
    if (n.typeId() != QMetaType::LongLong)
        return std::nullopt;
    return n.toLongLong();
}

std::optional<double> finiteNumber(const QJsonValue& v)
{
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        return std::nullopt;
    return v.toDouble();
}

// An optional key: absent or null is nothing, anything else must read.
template <typename T, typename Read>
bool optionalKey(const QJsonObject& o, const char* key, std::optional<T>& out, Read read)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // A key that is present with the wrong type fails the whole sample, and through decode it
    // fails the whole file.
    if (v.isUndefined() || v.isNull())
        return true;
    const auto value = read(v);
    if (!value)
        return false;
    out = *value;
    return true;
}

std::optional<HistorySample> decodeSample(const QJsonValue& element)
{
    if (!element.isObject())
        return std::nullopt;
    const QJsonObject o = element.toObject();
    HistorySample s;
    const QJsonValue day = o.value(QLatin1String("day"));
    const std::optional<double> ts = finiteNumber(o.value(QLatin1String("ts")));
    // day and ts are the only required keys; an element without either is not a sample.
    if (!day.isString() || !ts)
        return std::nullopt;
    s.day = day.toString();
    s.ts = *ts;
    const auto boolean = [](const QJsonValue& v) {
        return v.isBool() ? std::optional<bool>(v.toBool()) : std::nullopt;
    };
    if (!optionalKey(o, "score", s.score, integer) ||
        !optionalKey(o, "batteryHealth", s.batteryHealth, integer) ||
        !optionalKey(o, "cycles", s.cycles, integer) ||
        !optionalKey(o, "batteryPresent", s.batteryPresent, boolean) ||
        !optionalKey(o, "ssdUsedPct", s.ssdUsedPct, integer) ||
        !optionalKey(o, "dataWrittenTB", s.dataWrittenTB, finiteNumber) ||
        !optionalKey(o, "ssdFreePct", s.ssdFreePct, integer) || !optionalKey(o, "sample", s.sample, boolean))
        return std::nullopt;
    return s;
}

// JSON text written directly: ten years of samples encode in a few milliseconds.
void appendString(QByteArray& out, const QString& text)
{
    out.append('"');
    for (const char c : text.toUtf8()) {
        if (c == '"' || c == '\\') {
            out.append('\\').append(c);
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
            out.append(escaped);
        } else {
            out.append(c);
        }
    }
    out.append('"');
}

// The shortest text that reads back as the same number.
void appendNumber(QByteArray& out, double value)
{
    std::array<char, 32> buf{};
    // std::to_chars with no format gives the shortest form that reads back exactly, so a ts saved
    // and reloaded compares equal; 32 bytes hold any double in that form.
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    out.append(buf.data(), res.ptr - buf.data());
}

void appendKey(QByteArray& out, const char* key)
{
    out.append(",\"").append(key).append("\":");
}

void appendSample(QByteArray& out, const HistorySample& s)
{
    out.append("{\"day\":");
    appendString(out, s.day);
    appendKey(out, "ts");
    appendNumber(out, s.ts);
    // An absent optional writes no key at all, which matches optionalKey on read, where an absent
    // key means nothing.
    const auto integer = [&out](const char* key, const std::optional<std::int64_t>& v) {
        if (v) {
            appendKey(out, key);
            out.append(QByteArray::number(qint64(*v)));
        }
    };
    const auto flag = [&out](const char* key, const std::optional<bool>& v) {
        if (v) {
            appendKey(out, key);
            out.append(*v ? "true" : "false");
        }
    };
    integer("score", s.score);
    integer("batteryHealth", s.batteryHealth);
    integer("cycles", s.cycles);
    flag("batteryPresent", s.batteryPresent);
    integer("ssdUsedPct", s.ssdUsedPct);
    if (s.dataWrittenTB) {
        appendKey(out, "dataWrittenTB");
        appendNumber(out, *s.dataWrittenTB);
    }
    integer("ssdFreePct", s.ssdFreePct);
    flag("sample", s.sample);
    out.append('}');
}

bool exists(const QString& path)
{
    struct stat st {};
    // lstat rather than stat means a symbolic link counts as present even when its target is
    // missing.
    return lstat(QFile::encodeName(path).constData(), &st) == 0;
}

HistoryStore::Forecast unsure()
{
    return {L("Chưa đủ biến động để ước tính."), std::nullopt, std::nullopt};
}

} // namespace

HistorySample HistorySample::from(const HealthReport& r, const QDateTime& now)
{
    HistorySample s;
    s.day = HistoryStore::dayOf(now);
    // ts keeps the milliseconds as a fraction of a second.
    s.ts = double(now.toMSecsSinceEpoch()) / 1000.0;
    if (r.battery.present) {
        s.batteryPresent = true;
        s.batteryHealth = r.battery.healthPercent();
        s.cycles = r.battery.cycleCount;
    }
    if (r.ssd.smart.ok == 1) {
        s.ssdUsedPct = r.ssd.smart.percent_used;
        // Each data unit is 512,000 bytes, as NVMe counts them, so 2,000,000 units make 1.024 TB.
        if (const double tb = r.ssd.smart.data_units_written * 512000.0 / 1e12; std::isfinite(tb))
            s.dataWrittenTB = tb;
    }
    if (r.ssd.totalBytes > 0)
        s.ssdFreePct = std::llround(double(r.ssd.freeBytes) / double(r.ssd.totalBytes) * 100.0);
    s.score = r.knownScore();
    return s;
}

qint64 HistorySample::msSinceEpoch(double ts)
{
    constexpr double kLimit = 1e14; // seconds: what a date can hold, with room
    // Clamping before scaling keeps the product inside a 64-bit integer whatever ts a hand-edited
    // file holds: 1e14 seconds is 1e17 ms, below about 9.2e18.
    return std::llround(std::clamp(ts, -kLimit, kLimit) * 1000.0);
}

QDateTime HistorySample::date() const
{
    return QDateTime::fromMSecsSinceEpoch(msSinceEpoch(ts));
}

HistoryStore::HistoryStore(QString file, QObject* parent) : Observable(parent), url_(std::move(file))
{
    if (!url_.isEmpty())
        file_ = new LatestWriter(QStringLiteral("history"), url_, "history file", LatestWriter::replaceFile,
                                 this);
    load();
}

QString HistoryStore::fileInDataHome(const QString& dataHome)
{
    return dataHome + QStringLiteral("/Kelvaro/history.json");
}

QString HistoryStore::fileInMacHome(const QString& home)
{
    return home + QStringLiteral("/Library/Application Support/Kelvaro/history.json");
}

QString HistoryStore::dayOf(const QDateTime& when)
{
    return QLocale::c().toString(when.toLocalTime(), QStringLiteral("yyyy-MM-dd"));
}

void HistoryStore::load()
{
    // A missing file is not an error and leaves keepAside_ false, so the first save simply creates
    // the file.
    if (url_.isEmpty() || !exists(url_))
        return; // nothing kept yet
    const std::optional<QByteArray> bytes = FileRead::regular(url_, kMaxFileBytes);
    const std::optional<QList<HistorySample>> decoded = bytes ? decode(*bytes) : std::nullopt;
    if (!decoded) {
        // The samples stay empty, and the bad file is not overwritten until save has moved it
        // aside.
        keepAside_ = true;
        LaunchLog::report(QStringLiteral("history %1 cannot be read or decoded: starting empty").arg(url_));
        return;
    }
    samples_ = *decoded;
}

void HistoryStore::recordIfNeeded(const HealthReport& report, const QDateTime& now)
{
    // A report with no drive size records nothing, which leaves today open for a later report that
    // has one.
    if (report.ssd.totalBytes <= 0)
        return;
    const QString today = dayOf(now);
    if (std::any_of(samples_.cbegin(), samples_.cend(),
                    [&](const HistorySample& s) { return s.day == today; }))
        return;
    samples_.append(HistorySample::from(report, now));
    // Trimming drops from the front, which holds the oldest samples because decode sorts by ts and
    // each new day is appended; 3651 samples lose the first one.
    if (samples_.size() > kLimit)
        samples_.remove(0, samples_.size() - kLimit);
    save(now);
    Q_EMIT changed();
}

void HistoryStore::save(const QDateTime& now)
{
    if (!file_)
        return;
    // The move is tried once. On success keepAside_ clears; on failure blocked_ is set, and every
    // later save this run is refused instead of written.
    if (keepAside_ && !blocked_) {
        const QString aside =
            url_ + QStringLiteral(".bad-") + now.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        // If the file has vanished since load, there is nothing to move, and that counts as done.
        if (exists(url_) &&
            std::rename(QFile::encodeName(url_).constData(), QFile::encodeName(aside).constData()) != 0) {
            blocked_ = WriteResult::failed(errno);
            LaunchLog::report(
                QStringLiteral("history %1 could not be kept aside: not saving this run").arg(url_));
        } else {
            keepAside_ = false;
            LaunchLog::report(QStringLiteral("history: the unreadable file was kept as %1").arg(aside));
        }
    }
    if (blocked_)
        file_->refused(*blocked_);
    else
        file_->write(encode(samples_));
}

int HistoryStore::dayCount() const
{
    // Counts distinct day strings, so two samples on one day in a hand-edited file count as one
    // day.
    QSet<QString> days;
    for (const HistorySample& s : samples_)
        days.insert(s.day);
    return int(days.size());
}

bool HistoryStore::hasSampleData() const
{
    return std::any_of(samples_.cbegin(), samples_.cend(),
                       [](const HistorySample& s) { return s.sample.value_or(false); });
}

QByteArray HistoryStore::encode(const QList<HistorySample>& samples)
{
    QByteArray out;
    // About 160 bytes per sample, plus the two brackets, are reserved up front to limit regrowth
    // of the buffer.
    out.reserve(samples.size() * 160 + 2);
    out.append('[');
    for (qsizetype i = 0; i < samples.size(); ++i) {
        if (i > 0)
            out.append(',');
        appendSample(out, samples[i]);
    }
    out.append(']');
    return out;
}

std::optional<QList<HistorySample>> HistoryStore::decode(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    QList<HistorySample> out;
    const QJsonArray array = doc.array();
    out.reserve(array.size());
    for (const QJsonValue element : array) {
        std::optional<HistorySample> s = decodeSample(element);
        if (!s)
            return std::nullopt;
        out.append(std::move(*s));
    }
    // stable_sort keeps file order among samples with equal ts, so such samples decode in the same
    // order every time.
    std::stable_sort(out.begin(), out.end(),
                     [](const HistorySample& a, const HistorySample& b) { return a.ts < b.ts; });
    return out;
}

HistoryStore::Forecast HistoryStore::forecast(const QList<HistorySample>& samples)
{
    QList<std::pair<double, double>> points;
    QSet<QString> days;
    for (const HistorySample& s : samples) {
        if (!s.batteryHealth)
            continue;
        // x is in days since 1970, so the slope is health points per day, and 30 days give the
        // per-month figure.
        points.append({s.ts / kDay, double(*s.batteryHealth)});
        days.insert(s.day);
    }
    const qsizetype d = days.size();
    if (points.isEmpty()) {
        if (!samples.isEmpty() && samples.last().batteryPresent.value_or(false))
            return {L("Chưa đọc được tình trạng pin — chỉ theo dõi SSD."), std::nullopt, std::nullopt};
        return {L("Máy này không có pin (hoặc chưa đọc được) — chỉ theo dõi SSD."), std::nullopt,
                std::nullopt};
    }
    const double xFirst = points.first().first;
    const double xLast = points.last().first;
    // Both a day count and a span are needed: 14 distinct days from day 0 to day 13 span 13.0 and
    // pass. Several samples on one day count once in d, yet each one enters the fit.
    if (d < 14 || xLast - xFirst < 13.0)
        return {L("Mới có %@ ngày dữ liệu — cần ít nhất 14 ngày để dự báo pin.", d), std::nullopt,
                std::nullopt};

    double meanX = 0;
    double meanY = 0;
    for (const auto& [x, y] : points) {
        meanX += x;
        meanY += y;
    }
    meanX /= double(points.size());
    meanY /= double(points.size());
    double sxx = 0;
    double sxy = 0;
    for (const auto& [x, y] : points) {
        sxx += (x - meanX) * (x - meanX);
        sxy += (x - meanX) * (y - meanY);
    }
    // Not positive, or no number at all: times from a hand-edited file can make it either.
    if (!(sxx > 0) || !std::isfinite(sxx) || !std::isfinite(sxy))
        return unsure();
    // This is ordinary least squares. With health 100 at day 0 and 97 at day 30, the means are 15
    // and 98.5, sxx is 450 and sxy is −45, so the slope is −0.1 a day and the intercept is 100.
    const double slope = sxy / sxx;
    const double intercept = meanY - meanX * slope;
    // p is the fitted health at the newest point, not the raw newest reading.
    const double p = xLast * slope + intercept;
    // Figures from a hand-edited file can leave the range of numbers the sentences can show.
    if (!std::isfinite(slope) || !std::isfinite(intercept) || !std::isfinite(p) || std::abs(p) > kLargest)
        return unsure();
    const double perMonth = 30 * slope;
    if (p <= 80)
        return {L("Pin đã ở khoảng %@% — dưới mức 80% Apple khuyên thay.", std::llround(p)), std::nullopt,
                perMonth};
    // A fall slower than 0.0005 points a day, or 0.015 a month, counts as flat.
    if (slope >= -0.0005)
        return {L("Chưa thấy pin giảm rõ rệt trong %@ ngày qua — chưa ước tính được ngày chạm 80%.", d),
                std::nullopt, perMonth};
    // Continuing the example, the line crosses 80 at day (80 − 100) / −0.1 = 200; with xLast at
    // 30, months = 170 / 30, which rounds to 6.
    const double x80 = (80 - intercept) / slope;
    const double months = (x80 - xLast) / 30;
    if (!std::isfinite(x80) || !std::isfinite(months))
        return unsure();
    if (months > 120)
        return {L("Theo xu hướng hiện tại, pin còn rất lâu mới chạm 80% (hơn 10 năm)."), std::nullopt,
                perMonth};
    // Checked after the 120-month case, this bound keeps x80 × kDay × 1000 within what llround and
    // a date can hold.
    if (std::abs(x80) > kLargest / kDay)
        return unsure();
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(std::llround(x80 * kDay * 1000.0));
    const QString month = fmt(QStringLiteral("MM/yyyy"), QStringLiteral("yMMM")).format(date);
    return {
        L("Dự báo từ %@ ngày dữ liệu: pin xuống 80% vào khoảng tháng %@ (còn ~%@ tháng). Chỉ là ước lượng.",
          d, month, std::llround(months)),
        date, perMonth};
}
