#include "foundation/plist_value.h"

#include "foundation/text_tools.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

PlistValue::PlistValue(const Dict& dict) : v_(dict)
{
    Dict& own = std::get<Dict>(v_);
    for (auto it = dict.cbegin(); it != dict.cend(); ++it) {
        const QString key = nfc(it.key());
        if (key != it.key()) {
            own.remove(it.key());
            own.insert(key, it.value());
        }
    }
}

PlistValue PlistValue::bytes(const QByteArray& data)
{
    PlistValue v;
    v.v_ = data;
    return v;
}

std::optional<bool> PlistValue::boolean() const
{
    if (const bool* b = std::get_if<bool>(&v_))
        return *b;
    return std::nullopt;
}

std::optional<std::int64_t> PlistValue::integer() const
{
    if (const std::int64_t* i = std::get_if<std::int64_t>(&v_))
        return *i;
    return std::nullopt;
}

std::optional<double> PlistValue::real() const
{
    if (const double* d = std::get_if<double>(&v_))
        return *d;
    return std::nullopt;
}

const PlistValue& PlistValue::operator[](const QString& key) const
{
    static const PlistValue none;
    const Dict* d = dict();
    if (!d)
        return none;
    auto it = d->constFind(key);
    if (it == d->cend())
        it = d->constFind(nfc(key));
    return it == d->cend() ? none : *it;
}

PlistValue PlistValue::fromJson(const QJsonValue& json)
{
    switch (json.type()) {
    case QJsonValue::Bool:
        return json.toBool();
    case QJsonValue::Double: {
        const QVariant v = json.toVariant();
        if (v.typeId() == QMetaType::LongLong)
            return v.toLongLong();
        return json.toDouble();
    }
    case QJsonValue::String:
        return json.toString();
    case QJsonValue::Array: {
        Array out;
        const QJsonArray in = json.toArray();
        out.reserve(in.size());
        for (const auto& item : in)
            out.append(fromJson(item));
        return out;
    }
    case QJsonValue::Object: {
        Dict out;
        const QJsonObject in = json.toObject();
        for (auto it = in.begin(); it != in.end(); ++it)
            out.insert(it.key(), fromJson(it.value()));
        return out;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

PlistValue PlistValue::parseJson(const QByteArray& text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return {};
    if (doc.isObject())
        return fromJson(doc.object());
    if (doc.isArray())
        return fromJson(doc.array());
    return {};
}
