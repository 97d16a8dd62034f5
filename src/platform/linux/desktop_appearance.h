#pragma once

#include "platform/system_appearance.h"

#include <QDBusConnection>
#include <QDBusVariant>

#include <optional>

// The desktop's colour scheme: the settings portal's "color-scheme" (1 dark, 2 light, 0 no
// preference) where the portal answers, else the application palette. The portal is asked
// asynchronously and followed through its SettingChanged signal; palette changes are followed too.
class DesktopAppearance final : public SystemAppearance {
    Q_OBJECT
public:
    // bus: a connected session bus, or nothing to read the palette only.
    DesktopAppearance(std::optional<QDBusConnection> bus, QObject* parent = nullptr);

    bool isDark() const override;

    // The portal's last answer, if any.
    std::optional<uint> colorScheme() const { return scheme_; }

    // The scheme in a portal reply or signal, unwrapping nested variants.
    static std::optional<uint> colorSchemeFrom(const QVariant& value);
    // paletteDark is absent without a GUI application, and the answer is then false.
    static bool darkFrom(std::optional<uint> scheme, std::optional<bool> paletteDark);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void settingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    void ask(const QString& method);
    void take(std::optional<uint> scheme);

    std::optional<QDBusConnection> bus_;
    std::optional<uint> scheme_;
};
