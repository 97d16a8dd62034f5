#pragma once

#include "foundation/enum_text.h"

#include <array>

// The appearance preference; the raw texts are the stored values.
enum class AppLook { automatic, light, dark };

constexpr std::array<EnumText<AppLook>, 3> enumTexts(AppLook)
{
    return {{{AppLook::automatic, "auto"}, {AppLook::light, "light"}, {AppLook::dark, "dark"}}};
}
