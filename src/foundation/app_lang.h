#pragma once

#include <QString>

#include <optional>

// The interface-language preference; the raw texts are the stored values.
enum class AppLang { Auto, Vi, En };

inline QString rawText(AppLang lang)
{
    switch (lang) {
    case AppLang::Vi:
        return QStringLiteral("vi");
    case AppLang::En:
        return QStringLiteral("en");
    case AppLang::Auto:
        break;
    }
    return QStringLiteral("auto");
}

inline std::optional<AppLang> appLangFromRaw(const QString& raw)
{
    if (raw == u"auto")
        return AppLang::Auto;
    if (raw == u"vi")
        return AppLang::Vi;
    if (raw == u"en")
        return AppLang::En;
    return std::nullopt;
}
