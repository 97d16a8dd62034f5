#pragma once

#include <QString>

#include <array>
#include <optional>

// The appearance preference; the raw texts are the stored values.
enum class AppLook { Auto, Light, Dark };

inline constexpr std::array<AppLook, 3> kAppLooks = {AppLook::Auto, AppLook::Light, AppLook::Dark};

inline QString rawText(AppLook look)
{
    switch (look) {
    case AppLook::Light:
        return QStringLiteral("light");
    case AppLook::Dark:
        return QStringLiteral("dark");
    case AppLook::Auto:
        break;
    }
    return QStringLiteral("auto");
}

inline std::optional<AppLook> appLookFromRaw(const QString& raw)
{
    if (raw == u"auto")
        return AppLook::Auto;
    if (raw == u"light")
        return AppLook::Light;
    if (raw == u"dark")
        return AppLook::Dark;
    return std::nullopt;
}
