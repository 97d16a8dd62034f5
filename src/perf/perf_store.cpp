/*
 * Keeps performance test records as one compact JSON array in user defaults under kHistory, newest
 * first and capped at kLimit. Each read decodes the whole array, and decoding is all-or-nothing:
 * one malformed record makes all() return an empty list. Dates are stored as seconds offset by
 * kReferenceOffset, and every field must come back with its exact JSON type. figure and count are
 * the plausibility checks the display rules use to show a dash instead of an impossible value.
 */
#include "perf/perf_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

namespace PerfStore {
namespace {

// A JSON integer (no fraction or exponent in the text).
std::optional<std::int64_t> integer(const QJsonValue& v)
{
    // A count written as 5.0 or 5e0 is not read as LongLong, so it fails here, and the whole
    // record fails with it.
    const QVariant x = v.toVariant();
    if (x.typeId() != QMetaType::LongLong)
        return std::nullopt;
    return x.toLongLong();
}

std::optional<double> number(const QJsonValue& v)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // Rejects NaN and infinity, so a record holding them does not decode.
    if (!std::isfinite(d))
        return std::nullopt;
    return d;
}

QJsonValue toJson(double seconds)
{
    // JSON has no NaN or infinity, so a non-finite value is written as 0 and reads back as 0.
    return QJsonValue(std::isfinite(seconds) ? seconds : 0.0);
}

QJsonObject toJson(const PerfRecord& r)
{
    // Milliseconds since the epoch become seconds, minus kReferenceOffset; fromJson adds the
    // offset back and rounds to whole milliseconds.
    const double date = static_cast<double>(r.date.toMSecsSinceEpoch()) / 1000.0 - kReferenceOffset;
    return QJsonObject{
        {QStringLiteral("id"), r.id.toString(QUuid::WithoutBraces).toUpper()},
        {QStringLiteral("date"), date},
        {QStringLiteral("kind"), r.kind},
        {QStringLiteral("writeMBs"), toJson(r.writeMBs)},
        {QStringLiteral("readMBs"), toJson(r.readMBs)},
        {QStringLiteral("sizeGB"), qint64(r.sizeGB)},
        {QStringLiteral("errors"), qint64(r.errors)},
        {QStringLiteral("testedGB"), toJson(r.testedGB)},
        {QStringLiteral("writeGBs"), toJson(r.writeGBs)},
        {QStringLiteral("readGBs"), toJson(r.readGBs)},
        {QStringLiteral("passes"), qint64(r.passes)},
        {QStringLiteral("seconds"), toJson(r.seconds)},
    };
}

std::optional<PerfRecord> fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const QJsonValue id = o.value(QStringLiteral("id"));
    const QJsonValue kind = o.value(QStringLiteral("kind"));
    const auto date = number(o.value(QStringLiteral("date")));
    const auto writeMBs = number(o.value(QStringLiteral("writeMBs")));
    const auto readMBs = number(o.value(QStringLiteral("readMBs")));
    const auto sizeGB = integer(o.value(QStringLiteral("sizeGB")));
    const auto errors = integer(o.value(QStringLiteral("errors")));
    const auto testedGB = number(o.value(QStringLiteral("testedGB")));
    const auto writeGBs = number(o.value(QStringLiteral("writeGBs")));
    const auto readGBs = number(o.value(QStringLiteral("readGBs")));
    const auto passes = integer(o.value(QStringLiteral("passes")));
    const auto seconds = number(o.value(QStringLiteral("seconds")));
    // Every field is required; a missing field or one of the wrong type rejects the record.
    if (!id.isString() || !kind.isString() || !date || !writeMBs || !readMBs || !sizeGB || !errors ||
        !testedGB || !writeGBs || !readGBs || !passes || !seconds)
        return std::nullopt;
    const QString idText = id.toString();
    const QUuid uuid = QUuid::fromString(idText);
    // The 36-character check rejects braced ids, and a null uuid is rejected too.
    if (idText.size() != 36 || uuid.isNull())
        return std::nullopt;
    const double ms = std::round((*date + kReferenceOffset) * 1000.0);
    // Bounding the milliseconds at 8.64e18 keeps the cast to qint64 below within range, since that
    // type ends at about 9.22e18.
    if (std::abs(ms) > 8.64e18)
        return std::nullopt;
    PerfRecord r;
    r.id = uuid;
    r.date = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), Qt::UTC);
    r.kind = kind.toString();
    r.writeMBs = *writeMBs;
    r.readMBs = *readMBs;
    r.sizeGB = *sizeGB;
    r.errors = *errors;
    r.testedGB = *testedGB;
    r.writeGBs = *writeGBs;
    r.readGBs = *readGBs;
    r.passes = *passes;
    r.seconds = *seconds;
    return r;
}

std::optional<PerfRecord> firstOfKind(const UserDefaults& store, const QString& kind)
{
    // The list is newest first, so the first match is the latest record of that kind; each call
    // reads and decodes the whole store.
    for (const PerfRecord& r : all(store)) {
        if (r.kind == kind)
            return r;
    }
    return std::nullopt;
}

} // namespace

QByteArray encode(const QList<PerfRecord>& records)
{
    QJsonArray array;
    for (const PerfRecord& r : records)
        array.append(toJson(r));
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<PerfRecord>> decode(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // A parse error or a top-level value that is not an array gives no list at all.
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    QList<PerfRecord> out;
    for (const auto& v : doc.array()) {
        auto r = fromJson(v);
        // A single bad record fails the whole decode rather than being skipped.
        if (!r)
            return std::nullopt;
        out.append(std::move(*r));
    }
    return out;
}

QList<PerfRecord> all(const UserDefaults& store)
{
    const std::optional<QByteArray> data = kHistory.stored(store);
    if (!data)
        return {};
    // Stored data that does not decode reads as an empty list, so the next add() writes just the
    // new record over it.
    return decode(*data).value_or(QList<PerfRecord>());
}

void add(const PerfRecord& record, UserDefaults& store)
{
    QList<PerfRecord> list = all(store);
    // Prepending keeps the newest first, and resize drops the oldest entries past kLimit.
    list.prepend(record);
    if (list.size() > kLimit)
        list.resize(kLimit);
    const QByteArray json = encode(list);
    // When encoding gives nothing, the stored history is left as it was.
    if (json.isEmpty())
        return;
    kHistory.write(store, json);
}

std::optional<PerfRecord> lastSSD(const UserDefaults& store)
{
    return firstOfKind(store, QStringLiteral("ssd"));
}

std::optional<PerfRecord> lastRAM(const UserDefaults& store)
{
    return firstOfKind(store, QStringLiteral("ram"));
}

std::optional<double> figure(double value)
{
    constexpr double kLargest = 1e9;
    // NaN fails isfinite; 0 and 1e9 itself pass.
    if (!std::isfinite(value) || value < 0 || value > kLargest)
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> count(std::int64_t value)
{
    // Zero is a valid count; only negatives are rejected.
    if (value < 0)
        return std::nullopt;
    return value;
}

} // namespace PerfStore
