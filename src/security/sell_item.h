#pragma once

#include <QString>

#include <array>
#include <optional>

// The seven things a seller does before a Mac changes hands, raw values 0 to 6 in this order.
enum class SellItem { backup, icloud, findMy, messages, appStore, bluetooth, erase };

inline constexpr int kSellItemCount = 7;

inline std::optional<SellItem> sellItemFromRaw(int raw)
{
    if (raw < 0 || raw >= kSellItemCount)
        return std::nullopt;
    return static_cast<SellItem>(raw);
}

inline int rawValue(SellItem item)
{
    return static_cast<int>(item);
}

namespace SellItems {

const std::array<SellItem, kSellItemCount>& allCases();

// Texts in the interface language at the time of asking.
QString title(SellItem item);
QString guide(SellItem item);
QString icon(SellItem item); // symbol name

} // namespace SellItems
