#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <mutex>
#include <optional>

class LatestWriter;

// The user's preferences: one value per key, each kept with its type (Boolean, integer, double, text,
// date, data, array, dictionary). Safe to use from any thread.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    // The stored value, or an invalid QVariant when the key is absent.
    virtual QVariant value(const QString& key) const = 0;
    // Stores a value of a kept type (see normalized); an invalid QVariant removes the key.
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;

    // Typed reads: nothing when the key is absent or holds another type. Integers and doubles are both
    // numbers (a double read as an integer is truncated); a Boolean is not a number.
    std::optional<bool> boolValue(const QString& key) const;
    std::optional<qint64> intValue(const QString& key) const;
    std::optional<double> doubleValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    std::optional<QDateTime> dateValue(const QString& key) const;
    std::optional<QByteArray> dataValue(const QString& key) const;
    std::optional<QVariantList> arrayValue(const QString& key) const;
    // An array made only of texts.
    std::optional<QStringList> stringListValue(const QString& key) const;

    // A value in the store's own types: bool, qint64, double, QString, QDateTime (UTC), QByteArray,
    // QVariantList and QVariantMap of those; other integer types widen, a QStringList becomes a
    // list of texts. Anything else gives an invalid QVariant.
    static QVariant normalized(const QVariant& value);
    // Any number type a store may hand back (the program's own stores keep only qint64 and double).
    static bool isNumber(const QVariant& value);

    // The writer of the file the store is kept in; none for a store in memory.
    virtual const LatestWriter* fileWriter() const { return nullptr; }

    // The program's store: a typed JSON file in the user's configuration folder, loaded on first use
    // (on the main thread).
    static UserDefaults& standard();
};

// A store that lives in memory only; file-backed stores extend it with persist.
class MemoryDefaults : public UserDefaults {
public:
    QVariant value(const QString& key) const override;
    // A value of a type the store cannot keep is refused with a warning; the old value stays.
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;

protected:
    // Called under the lock after every change, with all values.
    virtual void persist(const QHash<QString, QVariant>& values) { Q_UNUSED(values); }
    void replaceAll(QHash<QString, QVariant> values);

private:
    mutable std::mutex lock_;
    QHash<QString, QVariant> values_;
};
