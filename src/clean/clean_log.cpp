#include "clean/clean_log.h"

#include "platform/user_defaults.h"
#include "platform/user_setting.h"

#include <QList>
#include <QTimeZone>
#include <QVariantList>

#include <cmath>
#include <limits>
#include <utility>

namespace CleanLog {
namespace {

// Rows of [seconds since 1970, bytes].
const UserSetting<QVariantList> kLog{"cleanLog", {}};
const UserSetting<double> kLastJunk{"lastJunkBytes", 0};
const UserSetting<QDateTime> kLastCare{"lastCare", {}};

using Entry = std::pair<double, double>; // seconds since 1970, bytes

// A stored number as a byte count: truncated, held within range, nothing for NaN.
std::int64_t toBytes(double v)
{
    constexpr double kLimit = 9'223'372'036'854'775'808.0; // 2^63
    if (std::isnan(v))
        return 0;
    if (v >= kLimit)
        return std::numeric_limits<std::int64_t>::max();
    if (v <= -kLimit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

// The stored log; anything that is not entirely lists of numbers counts as an empty log. An entry
// with fewer than two numbers means nothing and is left out (and so dropped at the next record).
QList<Entry> readLog(const Store& store)
{
    QList<Entry> out;
    const std::optional<QVariantList> rows = kLog.stored(store);
    if (!rows)
        return out;
    for (const QVariant& row : *rows) {
        if (row.typeId() != QMetaType::QVariantList)
            return {};
        const QVariantList numbers = row.toList();
        for (const QVariant& n : numbers) {
            if (!UserDefaults::isNumber(n))
                return {};
        }
        if (numbers.size() >= 2)
            out.append({numbers[0].toDouble(), numbers[1].toDouble()});
    }
    return out;
}

} // namespace

void record(Store& store, std::int64_t bytes, const QDateTime& now)
{
    if (bytes < 1)
        return;
    QList<Entry> log = readLog(store);
    const double nowSeconds = static_cast<double>(now.toMSecsSinceEpoch()) / 1000.0;
    log.append({nowSeconds, static_cast<double>(bytes)});
    QVariantList kept;
    for (const Entry& e : log) {
        if (e.first > nowSeconds - static_cast<double>(kRetentionSeconds))
            kept.append(QVariant(QVariantList{e.first, e.second}));
    }
    kLog.write(store, kept);
}

std::int64_t thisWeek(const Store& store, const QDateTime& now)
{
    const QDate today = now.date();
    // Where Monday's midnight is skipped, the week starts at that day's first valid moment.
    const QDateTime monday = today.addDays(1 - today.dayOfWeek()).startOfDay(now.timeZone());
    if (!monday.isValid())
        return 0;
    const double start = static_cast<double>(monday.toMSecsSinceEpoch()) / 1000.0;
    double sum = 0;
    for (const Entry& e : readLog(store)) {
        if (e.first >= start)
            sum += e.second;
    }
    return toBytes(sum);
}

std::int64_t lastJunk(const Store& store)
{
    const std::optional<double> v = kLastJunk.stored(store);
    return v ? toBytes(*v) : 0;
}

void setLastJunk(Store& store, std::int64_t bytes)
{
    kLastJunk.write(store, static_cast<double>(bytes));
}

std::optional<QDateTime> lastCare(const Store& store)
{
    return kLastCare.stored(store);
}

void setLastCare(Store& store, const std::optional<QDateTime>& when)
{
    if (when)
        kLastCare.write(store, *when);
    else
        kLastCare.remove(store);
}

} // namespace CleanLog
