#pragma once

#include "foundation/app_lang.h"
#include "shell/app_look.h"

#include <QStringList>

#include <array>
#include <optional>

// The language and appearance selectors' items and how a position maps to a preference: each
// selector holds the three cases in their declared order.
namespace PrefChoices {

inline constexpr std::array<AppLang, 3> kLanguages = {AppLang::automatic, AppLang::vi, AppLang::en};
inline constexpr std::array<AppLook, 3> kLooks = {AppLook::automatic, AppLook::light, AppLook::dark};

// "Tự động" translated; the two language names always in their own language.
QStringList languageItems();
QStringList appearanceItems();

// The position of a value in its list, 0 when it is not there.
int position(AppLang lang);
int position(AppLook look);
// The case at a position; nothing outside 0...2.
std::optional<AppLang> languageAt(int position);
std::optional<AppLook> lookAt(int position);

} // namespace PrefChoices
