/*
 * PlistValue keeps one value of a tagged tree in a std::variant whose alternatives are in the same
 * order as Kind. Values come from JSON through fromJson and parseJson, or from property-list bytes
 * through parsePlist, which converts the libplist nodes recursively with fromNode and then frees
 * the libplist tree. Every dictionary built on either path passes through the Dict constructor,
 * which rewrites its keys into NFC, and operator[] looks a key up as given and then in NFC.
 */
#include "foundation/plist_value.h"

#include "foundation/text_tools.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>

// The loop walks the caller's dict, not the copy in v_, so removing and inserting keys in own
// never disturbs it; when one key has both an NFC spelling and another spelling, the value under
// the other spelling ends up under the NFC key.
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
    // A function-local static gives a lasting null value to return by reference on every miss.
    static const PlistValue none;
    const Dict* d = dict();
    if (!d)
        return none;
    auto it = d->constFind(key);
    // Stored keys are NFC, so a key given in decomposed form still finds its entry on this second
    // try.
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
        // toVariant reports LongLong when Qt holds the number as a 64-bit integer, so 3 becomes an
        // integer while 3.5 stays a real.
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
        for (const QJsonValue item : in)
            out.append(fromJson(item));
        return out;
    }
    case QJsonValue::Object: {
        Dict out;
        const QJsonObject in = json.toObject();
        for (auto it = in.begin(); it != in.end(); ++it)
            out.insert(it.key(), fromJson(it.value()));
        // This goes through the Dict constructor, which brings the keys into NFC.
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
    // Text that does not parse and a top-level value that is neither an object nor an array both
    // give null.
    if (error.error != QJsonParseError::NoError)
        return {};
    if (doc.isObject())
        return fromJson(doc.object());
    if (doc.isArray())
        return fromJson(doc.array());
    return {};
}

namespace {

PlistValue fromNode(plist_t node, int depth)
{
    // A null node and nesting deeper than 64 levels both give a null value, which bounds the
    // recursion.
    if (!node || depth > 64)
        return {};
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return b != 0;
    }
    case PLIST_UINT: {
        // Stored as 64 bits; negative registry values come back in two's complement.
        uint64_t u = 0;
        plist_get_uint_val(node, &u);
        // For example, a stored value of 2^64 - 1 reads back as -1.
        return static_cast<std::int64_t>(u);
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return d;
    }
    case PLIST_STRING: {
        char* s = nullptr;
        plist_get_string_val(node, &s);
        const QString text = s ? QString::fromUtf8(s) : QString();
        // libplist hands back a malloc'ed copy, which is freed here after conversion.
        std::free(s);
        return text;
    }
    case PLIST_DATA: {
        char* d = nullptr;
        uint64_t len = 0;
        plist_get_data_val(node, &d, &len);
        const QByteArray data = d ? QByteArray(d, static_cast<qsizetype>(len)) : QByteArray();
        std::free(d);
        return PlistValue::bytes(data);
    }
    case PLIST_ARRAY: {
        PlistValue::Array out;
        const uint32_t n = plist_array_get_size(node);
        for (uint32_t i = 0; i < n; ++i)
            out.append(fromNode(plist_array_get_item(node, i), depth + 1));
        return out;
    }
    case PLIST_DICT: {
        PlistValue::Dict out;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        while (it) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            // libplist gives a null key once the dictionary is exhausted.
            if (!key)
                break;
            out.insert(QString::fromUtf8(key), fromNode(value, depth + 1));
            std::free(key);
        }
        std::free(it);
        return out;
    }
    default:
        break; // dates, UIDs: no reader needs them
    }
    return {};
}

} // namespace

PlistValue PlistValue::parsePlist(const QByteArray& data)
{
    // An empty input gives null, and so does one too long for plist_from_memory's 32-bit length.
    if (data.isEmpty() || data.size() > std::numeric_limits<uint32_t>::max())
        return {};
    plist_t root = nullptr;
    plist_from_memory(data.constData(), static_cast<uint32_t>(data.size()), &root);
    if (!root)
        return {};
    // fromNode copies everything out, so the libplist tree is freed when this returns, including
    // on an exception.
    const std::unique_ptr<void, void (*)(plist_t)> guard(root, plist_free);
    return fromNode(root, 0);
}
