#pragma once

#include "foundation/enum_text.h"
#include "platform/user_defaults.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <type_traits>
#include <utility>

// One preference declared once, beside the code that owns it: its key, its type and the value it
// has when the store holds none or holds another type. Reads and writes go through the store
// handed in, so tests use a MemoryDefaults.
//
//   // in alerts.cpp
//   const UserSetting<bool> kNotify{"alerts.notify", true};
//   if (kNotify.read(defaults)) ...
//   kNotify.write(defaults, false);
template <typename T> class UserSetting {
public:
    UserSetting(const char* key, T fallback) : key_(QString::fromLatin1(key)), fallback_(std::move(fallback))
    {
    }

    const QString& key() const { return key_; }
    const T& fallback() const { return fallback_; }

    // The stored value when it has this setting's type, else the fallback. An enumeration is
    // stored as its raw text; an unknown text reads as the fallback.
    T read(const UserDefaults& store) const { return stored(store).value_or(fallback_); }
    // The stored value only when it has this setting's type.
    std::optional<T> stored(const UserDefaults& store) const
    {
        if constexpr (std::is_same_v<T, bool>)
            return store.boolValue(key_);
        else if constexpr (std::is_same_v<T, double>)
            return store.doubleValue(key_);
        else if constexpr (std::is_integral_v<T>) {
            const std::optional<qint64> v = store.intValue(key_);
            return v ? std::optional<T>(static_cast<T>(*v)) : std::nullopt;
        } else if constexpr (std::is_same_v<T, QString>)
            return store.stringValue(key_);
        else if constexpr (std::is_same_v<T, QDateTime>)
            return store.dateValue(key_);
        else if constexpr (std::is_same_v<T, QByteArray>)
            return store.dataValue(key_);
        else if constexpr (std::is_same_v<T, QStringList>)
            return store.stringListValue(key_);
        else if constexpr (std::is_same_v<T, QVariantList>)
            return store.arrayValue(key_);
        else {
            static_assert(HasEnumTexts<T>, "a setting holds a stored type or an enumeration with texts");
            const std::optional<QString> raw = store.stringValue(key_);
            return raw ? fromRawText<T>(*raw) : std::nullopt;
        }
    }
    void write(UserDefaults& store, const T& value) const
    {
        if constexpr (HasEnumTexts<T>)
            store.setValue(key_, rawText(value));
        else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
            store.setValue(key_, static_cast<qint64>(value));
        else
            store.setValue(key_, value);
    }
    void remove(UserDefaults& store) const { store.remove(key_); }

private:
    QString key_;
    T fallback_;
};
