#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <concepts>
#include <cstdint>
#include <optional>
#include <variant>

// One value of a property-list-like tree: the shape in which registry records, recorded fixtures and
// the system profiler's JSON reach the readers. Numbers, Booleans, text and bytes stay distinct.
// Dictionary keys are kept in NFC and looked up in NFC.
class PlistValue {
public:
    enum class Kind { null, boolean, integer, real, text, bytes, array, dict };
    using Array = QList<PlistValue>;
    using Dict = QMap<QString, PlistValue>;

    PlistValue() = default;
    PlistValue(bool value) : v_(value) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) PlistValue(T value) : v_(static_cast<std::int64_t>(value)) {}
    PlistValue(double value) : v_(value) {}
    PlistValue(const QString& text) : v_(text) {}
    PlistValue(const char* utf8) : v_(QString::fromUtf8(utf8)) {}
    PlistValue(const Array& array) : v_(array) {}
    PlistValue(const Dict& dict);
    static PlistValue bytes(const QByteArray& data);

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isNull() const { return kind() == Kind::null; }

    // Each gives the value only when it is of that kind.
    std::optional<bool> boolean() const;
    std::optional<std::int64_t> integer() const;
    std::optional<double> real() const;
    const QString* text() const { return std::get_if<QString>(&v_); }
    const QByteArray* data() const { return std::get_if<QByteArray>(&v_); }
    const Array* array() const { return std::get_if<Array>(&v_); }
    const Dict* dict() const { return std::get_if<Dict>(&v_); }

    // The value under `key` of a dictionary; a null value when this is no dictionary or lacks the key.
    const PlistValue& operator[](const QString& key) const;
    const PlistValue& operator[](const char* key) const { return (*this)[QString::fromUtf8(key)]; }

    // JSON: whole numbers become integers, others reals.
    static PlistValue fromJson(const QJsonValue& json);
    // The whole text parsed as JSON; null when it does not parse.
    static PlistValue parseJson(const QByteArray& text);

private:
    std::variant<std::monostate, bool, std::int64_t, double, QString, QByteArray, Array, Dict> v_;
};
