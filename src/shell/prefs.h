#pragma once

#include "foundation/app_lang.h"
#include "foundation/observable.h"
#include "platform/user_setting.h"
#include "shell/app_look.h"

#include <functional>

class SystemAppearance;
class SystemLanguage;
class UserDefaults;

// The interface language and appearance the user chose, stored in the user defaults, and the
// process-wide switches made from them (Lang::en, Ink::dark). While a choice is "auto" it follows
// the desktop. Every synchronisation advances `token`, which makes themed windows rebuild, and runs
// the change hooks. Main thread only.
class Prefs final : public Observable {
    Q_OBJECT
public:
    static inline const UserSetting<AppLang> kLanguage{"appLanguage", AppLang::automatic};
    static inline const UserSetting<AppLook> kAppearance{"appAppearance", AppLook::automatic};

    // Reads both choices from defaults and sets Lang::en; touches neither Ink::dark nor anything else.
    // appearance and language may be null (no desktop to follow); they must outlive this object.
    Prefs(UserDefaults& defaults, SystemAppearance* appearance, SystemLanguage* language,
          QObject* parent = nullptr);

    AppLang lang() const { return lang_; }
    // Publishes, stores when persist is on, and applies; also when the value is the one already set.
    void setLang(AppLang lang);
    AppLook look() const { return look_; }
    void setLook(AppLook look);

    int token() const { return token_; }

    // The toolbar's settings popover is open.
    bool showSettings() const { return showSettings_; }
    void setShowSettings(bool show);

    bool persist() const { return persist_; }
    void setPersist(bool persist) { persist_ = persist; }

    // Runs hook after every synchronisation, in the order the hooks were added, while context exists.
    void onChange(const QObject* context, std::function<void()> hook);

    // Makes the current choices effective: the language, then a forced dark synchronisation.
    void apply();
    // Recomputes the dark flag; when forced or when it flipped, sets Ink::dark, advances the token
    // and runs the hooks.
    void syncDark(bool force);
    // Starts following the desktop's appearance and the system's languages.
    void start();

    bool systemDark() const;

Q_SIGNALS:
    // After every synchronisation; the change hooks hang on it.
    void synced();

private:
    UserDefaults& defaults_;
    SystemAppearance* appearance_;
    SystemLanguage* language_;
    AppLang lang_ = AppLang::automatic;
    AppLook look_ = AppLook::automatic;
    int token_ = 0;
    bool showSettings_ = false;
    bool persist_ = true;
    bool started_ = false;
};
