/*
 * Keeps the user defaults as one JSON object whose values are each wrapped in a single-member
 * object naming their type. The constructor calls load, which reads the file through
 * FileRead::regular, decodes each entry and hands the results to replaceAll. Entries that fail to
 * decode are named in the launch log and mark the file to be moved aside. persist encodes the
 * whole value set, moves that marked file aside once, then hands the JSON text to the
 * LatestWriter. A file that does not parse is renamed during load, and the store starts empty.
 */
#include "platform/linux/json_defaults.h"

#include "foundation/launch_log.h"
#include "platform/file_read.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace {

// encode and decode share these tags; an entry written under a tag that decode does not know is
// ignored on load and its file is moved aside.
const QString kBool = QStringLiteral("bool");
const QString kInt = QStringLiteral("int");
const QString kDouble = QStringLiteral("double");
const QString kString = QStringLiteral("string");
const QString kDate = QStringLiteral("date");
const QString kData = QStringLiteral("data");
const QString kArray = QStringLiteral("array");
const QString kDict = QStringLiteral("dict");

QJsonObject tagged(const QString& tag, const QJsonValue& payload)
{
    return QJsonObject{{tag, payload}};
}

// Values come from normalized(), so every type here is one the store keeps.
QJsonValue encode(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return tagged(kBool, v.toBool());
    case QMetaType::LongLong:
        return tagged(kInt, v.toLongLong());
    case QMetaType::Double:
        return tagged(kDouble, v.toDouble());
    case QMetaType::QString:
        return tagged(kString, v.toString());
    case QMetaType::QDateTime:
        // Dates are stored in UTC with milliseconds, so decode gets back the same instant.
        return tagged(kDate, v.toDateTime().toUTC().toString(Qt::ISODateWithMs));
    case QMetaType::QByteArray:
        // Bytes are stored as base64, which is ASCII and so passes through Latin-1 unchanged.
        return tagged(kData, QString::fromLatin1(v.toByteArray().toBase64()));
    case QMetaType::QVariantList: {
        QJsonArray items;
        for (const QVariant& item : v.toList())
            items.append(encode(item));
        return tagged(kArray, items);
    }
    case QMetaType::QVariantMap: {
        QJsonObject members;
        const QVariantMap map = v.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            members.insert(it.key(), encode(it.value()));
        return tagged(kDict, members);
    }
    default:
        // A null JSON value is not an object, so decode refuses it on the next load.
        return QJsonValue();
    }
}

std::optional<QVariant> decode(const QJsonValue& json)
{
    // Each stored value must be an object with exactly one member, its tag; a bare number or
    // string is refused.
    if (!json.isObject() || json.toObject().size() != 1)
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const QString tag = object.constBegin().key();
    const QJsonValue payload = object.constBegin().value();
    if (tag == kBool && payload.isBool())
        return QVariant(payload.toBool());
    // The payload must be a whole number, so {"int": 30} decodes but {"int": 30.5} is refused.
    if (tag == kInt && payload.isDouble() && payload.toVariant().typeId() == QMetaType::LongLong)
        return QVariant(payload.toInteger());
    if (tag == kDouble && payload.isDouble())
        return QVariant(payload.toDouble());
    if (tag == kString && payload.isString())
        return QVariant(payload.toString());
    if (tag == kDate && payload.isString()) {
        const QDateTime when = QDateTime::fromString(payload.toString(), Qt::ISODateWithMs);
        // A date that does not parse refuses the entry rather than loading an invalid date.
        return when.isValid() ? std::optional(QVariant(when.toUTC())) : std::nullopt;
    }
    if (tag == kData && payload.isString()) {
        // Any character outside base64 refuses the entry instead of being skipped.
        const auto bytes = QByteArray::fromBase64Encoding(payload.toString().toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
        return bytes ? std::optional(QVariant(*bytes)) : std::nullopt;
    }
    if (tag == kArray && payload.isArray()) {
        QVariantList list;
        for (const QJsonValue item : payload.toArray()) {
            std::optional<QVariant> v = decode(item);
            // One bad item refuses the whole array, and with it the entry that holds it, so a
            // partial list never loads.
            if (!v)
                return std::nullopt;
            list.append(*v);
        }
        return QVariant(list);
    }
    if (tag == kDict && payload.isObject()) {
        QVariantMap map;
        const QJsonObject members = payload.toObject();
        for (auto it = members.constBegin(); it != members.constEnd(); ++it) {
            std::optional<QVariant> v = decode(it.value());
            if (!v)
                return std::nullopt;
            map.insert(it.key(), *v);
        }
        return QVariant(map);
    }
    return std::nullopt;
}

void moveAside(const QString& path, const QString& why)
{
    // The copy gets ".bad-" and a UTC time stamp to the millisecond, so each move gets its own
    // name.
    const QString aside = path + QStringLiteral(".bad-") +
                          QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmsszzz"));
    // When the rename fails, the file stays at the path and only the launch log records it.
    if (QFile::rename(path, aside))
        LaunchLog::report(QStringLiteral("preferences %1: kept as %2").arg(why, aside));
    else
        LaunchLog::report(QStringLiteral("preferences %1, and could not be kept aside: %2").arg(why, path));
}

struct Loaded {
    QHash<QString, QVariant> values;
    bool keepAside = false; // the file holds what a rewrite would lose
};

Loaded load(const QString& path)
{
    // A missing file gives an empty store with nothing to keep aside.
    if (!QFile::exists(path))
        return {};
    // Never waited on (a pipe) nor read without end (a device).
    const std::optional<QByteArray> bytes = FileRead::regular(path, JsonDefaults::kMaxFileBytes);
    if (!bytes) {
        LaunchLog::report(
            QStringLiteral("cannot read the preferences %1: not a readable file of at most %2 bytes")
                .arg(path)
                .arg(JsonDefaults::kMaxFileBytes));
        // No values but keepAside set, so the first persist renames whatever is at the path
        // instead of overwriting it.
        return {{}, true};
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        // Invalid JSON or a top level that is not an object is renamed at once, so keepAside stays
        // false because nothing is left at the path.
        moveAside(path, QStringLiteral("unreadable"));
        return {};
    }
    Loaded loaded;
    QStringList ignored;
    const QJsonObject root = doc.object();
    for (auto it = root.constBegin(); it != root.constEnd(); ++it) {
        if (std::optional<QVariant> v = decode(it.value()))
            loaded.values.insert(it.key(), *v);
        else
            ignored << it.key();
    }
    if (!ignored.isEmpty()) {
        LaunchLog::report(QStringLiteral("preferences: ignored what is not in the program's own form: ") +
                          ignored.join(QStringLiteral(", ")));
        // The decodable entries still load, and the flag makes sure the file holding the ignored
        // ones is renamed before the rewrite drops them.
        loaded.keepAside = true;
    }
    return loaded;
}

} // namespace

JsonDefaults::JsonDefaults(QString path)
    : path_(std::move(path)), file_(QStringLiteral("preferences"), path_, "preferences file")
{
    Loaded loaded = load(path_);
    keepAside_ = loaded.keepAside;
    replaceAll(std::move(loaded.values));
}

void JsonDefaults::persist(const QHash<QString, QVariant>& values)
{
    QJsonObject root;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        root.insert(it.key(), encode(it.value()));

    // What was ignored stays readable in a copy: the rewrite keeps only the program's own keys.
    if (keepAside_) {
        // The flag is cleared first, so the move is tried only at the first rewrite, even when the
        // rename fails.
        keepAside_ = false;
        moveAside(path_, QStringLiteral("held what could not be read"));
    }
    // Each write carries the whole document, never a change alone.
    file_.write(QJsonDocument(root).toJson());
}
