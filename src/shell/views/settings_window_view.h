#pragma once

#include "shell/views/outlined_box.h"

#include <QString>
#include <QWidget>

#include <functional>

class GreenButton;
class MiniSwitch;
class Prefs;
class Segmented;
class TextLabel;
struct ShellServices;

// The settings window's content: a header and five cards (appearance, language, the feature
// introduction, health alerts, start at login), and a line when there is no tray. It keeps no state: Themed
// rebuilds it on every change of language or appearance.
class SettingsWindowView : public FilledBackground {
    Q_OBJECT
public:
    // services supplies the notification switch and the login-item text; showOnboarding opens or
    // fronts the onboarding window (empty: the button does nothing). Without a tray a quiet line at
    // the bottom says what is missing.
    SettingsWindowView(Prefs& prefs, const ShellServices& services,
                       const std::function<void()>& showOnboarding, bool trayAvailable = true,
                       QWidget* parent = nullptr);

    static constexpr int kWidth = 460;
    static constexpr int kHeight = 620;

    Segmented* appearanceSelector() const { return appearance_; }
    Segmented* languageSelector() const { return language_; }
    GreenButton* onboardingButton() const { return onboarding_; }
    MiniSwitch* notifySwitch() const { return notify_; }
    TextLabel* loginLine() const { return login_; }
    TextLabel* noTrayLine() const { return noTray_; } // null with a tray

    // A titled card around content; the title is already translated.
    static QWidget* section(const QString& title, QWidget* content);

private:
    Segmented* appearance_;
    Segmented* language_;
    GreenButton* onboarding_;
    MiniSwitch* notify_;
    TextLabel* login_;
    TextLabel* noTray_ = nullptr;
};
