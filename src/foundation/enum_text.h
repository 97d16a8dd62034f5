#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

// The one way an enumeration names its values: enumerators in lower camel case, and, where a value
// is stored or shown as text, one table of its raw texts beside the enumeration, in listing order.
// A raw text that is a C++ keyword gets a spelled-out enumerator ("auto" is `automatic`).
//
//   enum class AppLook { automatic, light, dark };
//   constexpr std::array<EnumText<AppLook>, 3> enumTexts(AppLook)
//   {
//       return {{{AppLook::automatic, "auto"}, {AppLook::light, "light"}, {AppLook::dark, "dark"}}};
//   }
//   rawText(AppLook::dark) == u"dark";  fromRawText<AppLook>(u"auto") == AppLook::automatic
template <typename E> struct EnumText {
    E value;
    const char* raw; // ASCII
};

template <typename E>
concept HasEnumTexts = requires(E e)
{
    {enumTexts(e)};
};

// Every value in the table's order.
template <HasEnumTexts E> constexpr auto allOf()
{
    constexpr auto table = enumTexts(E{});
    std::array<E, table.size()> out{};
    for (std::size_t i = 0; i < table.size(); ++i)
        out[i] = table[i].value;
    return out;
}

// The raw text of a value; empty for a value missing from the table.
template <HasEnumTexts E> QString rawText(E value)
{
    for (const EnumText<E>& t : enumTexts(E{})) {
        if (t.value == value)
            return QString::fromLatin1(t.raw);
    }
    return {};
}

// The value whose raw text is exactly `raw`; nothing for any other text.
template <HasEnumTexts E> std::optional<E> fromRawText(QStringView raw)
{
    for (const EnumText<E>& t : enumTexts(E{})) {
        if (raw == QLatin1StringView(t.raw))
            return t.value;
    }
    return std::nullopt;
}

// The position of a value in the table; -1 when missing.
template <HasEnumTexts E> int positionOf(E value)
{
    const auto table = enumTexts(E{});
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].value == value)
            return static_cast<int>(i);
    }
    return -1;
}
