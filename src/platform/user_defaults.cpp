/*
 * Implements the typed preference store. Every write passes through normalized, so only a small
 * set of types is ever kept. The typed readers then accept a value only when its stored type
 * matches. MemoryDefaults holds the values in one hash guarded by one mutex, and each change that
 * alters the hash calls persist while that lock is held, so a subclass writing to disk sees a
 * consistent snapshot. standard() builds the single JsonDefaults instance on its first call.
 */
#include "platform/user_defaults.h"

#include "platform/linux/json_defaults.h"

#include <QLoggingCategory>
#include <QStandardPaths>

#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcDefaults, "kelvaro.defaults")

bool UserDefaults::isNumber(const QVariant& value)
{
    // Float, the unsigned types and the 32-bit types are accepted even though normalized never
    // stores them, so a value from another store still reads as a number. Bool is not listed, so a
    // Boolean never counts as a number.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

QVariant UserDefaults::normalized(const QVariant& value)
{
    // Lists and maps are normalised recursively. One unsupported or non-finite element invalidates
    // the whole container instead of being dropped, so [1, NaN] gives an invalid QVariant and
    // setValue refuses it.
    switch (value.typeId()) {
    case QMetaType::Double:
        // NaN and infinities give an invalid value, so they are refused.
        return std::isfinite(value.toDouble()) ? value : QVariant();
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return value;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
        // Every narrower signed and unsigned type fits in qint64, so it widens losslessly to the
        // one integer type kept.
        return QVariant(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        bool ok = false;
        const qulonglong u = value.toULongLong(&ok);
        // Above qint64's maximum the cast would wrap to a negative number, so such values are
        // refused: 2^63 gives invalid, while 2^63−1 is kept.
        if (!ok || u > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            return {};
        return QVariant(static_cast<qint64>(u));
    }
    case QMetaType::Float:
        // Floats are kept as double, so reads only ever see one floating type.
        return std::isfinite(value.toDouble()) ? QVariant(value.toDouble()) : QVariant();
    case QMetaType::QDateTime: {
        const QDateTime when = value.toDateTime();
        // Converted to UTC so the stored value does not depend on the zone it was set in; an
        // invalid date is refused.
        return when.isValid() ? QVariant(when.toUTC()) : QVariant();
    }
    case QMetaType::QStringList: {
        QVariantList list;
        // Each text becomes a QString QVariant, the only item type stringListValue accepts.
        for (const QString& s : value.toStringList())
            list.append(s);
        return list;
    }
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant& item : value.toList()) {
            QVariant n = normalized(item);
            if (!n.isValid())
                return {};
            list.append(n);
        }
        return list;
    }
    case QMetaType::QVariantMap: {
        QVariantMap map;
        const QVariantMap in = value.toMap();
        for (auto it = in.cbegin(); it != in.cend(); ++it) {
            QVariant n = normalized(it.value());
            if (!n.isValid())
                return {};
            map.insert(it.key(), n);
        }
        return map;
    }
    default:
        return {};
    }
}

std::optional<bool> UserDefaults::boolValue(const QString& key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::Bool ? std::optional(v.toBool()) : std::nullopt;
}

std::optional<qint64> UserDefaults::intValue(const QString& key) const
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::LongLong)
        return v.toLongLong();
    // The bounds sit just inside qint64's ±9.22e18, so the cast below cannot overflow. For
    // example, 3.0 reads as 3, while 3.5 or NaN reads as nothing.
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // Out of range, not a number or not whole: not an integer.
        if (!(d > -9.2e18 && d < 9.2e18) || d != std::trunc(d))
            return std::nullopt;
        return static_cast<qint64>(d);
    }
    return std::nullopt;
}

std::optional<double> UserDefaults::doubleValue(const QString& key) const
{
    const QVariant v = value(key);
    // Any number type converts, so a stored integer 5 reads as 5.0.
    return isNumber(v) ? std::optional(v.toDouble()) : std::nullopt;
}

std::optional<QString> UserDefaults::stringValue(const QString& key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::QString ? std::optional(v.toString()) : std::nullopt;
}

std::optional<QDateTime> UserDefaults::dateValue(const QString& key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::QDateTime ? std::optional(v.toDateTime()) : std::nullopt;
}

std::optional<QByteArray> UserDefaults::dataValue(const QString& key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::QByteArray ? std::optional(v.toByteArray()) : std::nullopt;
}

std::optional<QVariantList> UserDefaults::arrayValue(const QString& key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::QVariantList ? std::optional(v.toList()) : std::nullopt;
}

std::optional<QStringList> UserDefaults::stringListValue(const QString& key) const
{
    const std::optional<QVariantList> list = arrayValue(key);
    if (!list)
        return std::nullopt;
    QStringList out;
    // A single non-text item, as in ["a", 1], makes the whole read empty instead of being skipped.
    for (const QVariant& item : *list) {
        if (item.typeId() != QMetaType::QString)
            return std::nullopt;
        out.append(item.toString());
    }
    return out;
}

UserDefaults& UserDefaults::standard()
{
    // Lives for the whole process, past the application object.
    static UserDefaults* const store = [] {
        // The store's file sits in a Kelvaro folder inside the user's generic config location. The
        // lambda runs once even if several threads make the first call together, because a
        // function-local static is initialised thread-safely.
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                               QStringLiteral("/Kelvaro");
        return new JsonDefaults(folder + QStringLiteral("/preferences.json"));
    }();
    return *store;
}

QVariant MemoryDefaults::value(const QString& key) const
{
    // A copy is returned under the lock, so the caller never reads the hash while another thread
    // changes it.
    std::lock_guard guard(lock_);
    return values_.value(key);
}

void MemoryDefaults::setValue(const QString& key, const QVariant& value)
{
    // An invalid QVariant means removal.
    if (!value.isValid()) {
        remove(key);
        return;
    }
    // Normalising runs before the lock is taken; only the insert and the persist run under it.
    const QVariant n = normalized(value);
    if (!n.isValid()) {
        qCWarning(lcDefaults) << "not stored, unsupported type" << value.typeName() << "for" << key;
        return;
    }
    std::lock_guard guard(lock_);
    values_.insert(key, n);
    // persist receives the whole hash while the lock is still held, so changes from two threads
    // reach it in the order they were made.
    persist(values_);
}

void MemoryDefaults::remove(const QString& key)
{
    std::lock_guard guard(lock_);
    // Removing an absent key changes nothing and does not persist.
    if (values_.remove(key))
        persist(values_);
}

void MemoryDefaults::replaceAll(QHash<QString, QVariant> values)
{
    // Unlike setValue and remove, this does not call persist.
    std::lock_guard guard(lock_);
    values_ = std::move(values);
}
