#pragma once

#include "foundation/enum_text.h"

#include <array>

// The interface-language preference; the raw texts are the stored values.
enum class AppLang { automatic, vi, en };

constexpr std::array<EnumText<AppLang>, 3> enumTexts(AppLang)
{
    return {{{AppLang::automatic, "auto"}, {AppLang::vi, "vi"}, {AppLang::en, "en"}}};
}
