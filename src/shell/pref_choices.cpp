/*
 * Maps each selector position to a language or appearance preference and back, using the two fixed
 * arrays in the header. The item lists are built in the same order as those arrays, so a
 * selector's index is the array index. A value that is not found gives position 0, the automatic
 * case. A position outside the array gives no value.
 */
#include "shell/pref_choices.h"

#include "foundation/lang.h"

#include <algorithm>

namespace {

// A linear search over the three cases; a value that is not in the list falls back to 0, so a
// selector always gets a valid position.
template <typename T, std::size_t N> int indexIn(const std::array<T, N>& list, T value)
{
    const auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? 0 : int(it - list.begin());
}

template <typename T, std::size_t N> std::optional<T> at(const std::array<T, N>& list, int position)
{
    // Bounds check before indexing: -1 (no selection) or 3 gives nullopt instead of reading past
    // the array.
    if (position < 0 || position >= int(N))
        return std::nullopt;
    return list[std::size_t(position)];
}

} // namespace

namespace PrefChoices {

QStringList languageItems()
{
    return {L("Tự động"), QStringLiteral("Tiếng Việt"), QStringLiteral("English")};
}

QStringList appearanceItems()
{
    return {L("Tự động"), L("Sáng"), L("Tối")};
}

int position(AppLang lang)
{
    return indexIn(kLanguages, lang);
}
int position(AppLook look)
{
    return indexIn(kLooks, look);
}
std::optional<AppLang> languageAt(int position)
{
    return at(kLanguages, position);
}
std::optional<AppLook> lookAt(int position)
{
    return at(kLooks, position);
}

} // namespace PrefChoices
