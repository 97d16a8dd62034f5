/*
 * Keeps the chosen language and appearance, stores them in the user defaults, and turns them into
 * the process-wide Lang and Ink switches. The constructor only loads the choices and sets the
 * language. apply() and start() bring the dark flag in line, and start() subscribes to desktop
 * changes once. Each dark synchronisation advances the token and emits changed, then synced; the
 * onChange hooks hang on synced.
 */
#include "shell/prefs.h"

#include "foundation/ink.h"
#include "foundation/lang.h"
#include "platform/system_appearance.h"
#include "platform/system_language.h"
#include "platform/user_defaults.h"

Prefs::Prefs(UserDefaults& defaults, SystemAppearance* appearance, SystemLanguage* language, QObject* parent)
    : Observable(parent), defaults_(defaults), appearance_(appearance), language_(language)
{
    lang_ = kLanguage.read(defaults_);
    look_ = kAppearance.read(defaults_);
    // The language is set here, so texts built before apply() already follow the stored choice;
    // Ink is left untouched until apply() or start().
    Lang::setEn(Lang::resolve(lang_));
}

void Prefs::setLang(AppLang lang)
{
    lang_ = lang;
    Q_EMIT changed();
    // With persist off, the choice lives only in memory for this run.
    if (persist_)
        kLanguage.write(defaults_, lang);
    apply();
}

void Prefs::setLook(AppLook look)
{
    look_ = look;
    Q_EMIT changed();
    if (persist_)
        kAppearance.write(defaults_, look);
    apply();
}

void Prefs::setShowSettings(bool show)
{
    if (showSettings_ == show)
        return;
    showSettings_ = show;
    Q_EMIT changed();
}

void Prefs::onChange(const QObject* context, std::function<void()> hook)
{
    connect(this, &Prefs::synced, context, std::move(hook));
}

void Prefs::apply()
{
    Lang::setEn(Lang::resolve(lang_));
    // The sync is forced, so the token advances and the hooks run even when darkness did not flip.
    // A language change alone therefore still rebuilds themed windows.
    syncDark(true);
}

bool Prefs::systemDark() const
{
    // Without an appearance source, automatic resolves to light.
    return appearance_ && appearance_->isDark();
}

void Prefs::syncDark(bool force)
{
    bool dark = false;
    switch (look_) {
    case AppLook::dark:
        dark = true;
        break;
    case AppLook::light:
        dark = false;
        break;
    case AppLook::automatic:
        dark = systemDark();
        break;
    }
    // Unforced calls, such as those from desktop notifications, stop here when Ink already
    // matches, so repeated signals do not rebuild windows.
    if (!force && dark == Ink::dark())
        return;
    Ink::setDark(dark);
    ++token_;
    Q_EMIT changed();
    Q_EMIT synced();
}

void Prefs::start()
{
    // Guards against connecting the signals twice, which would run each handler twice per change.
    if (started_)
        return;
    started_ = true;
    if (appearance_)
        connect(appearance_, &SystemAppearance::changed, this, [this] { syncDark(false); });
    if (language_) {
        connect(language_, &SystemLanguage::changed, this, [this] {
            // An explicit language choice ignores the system's language changes; only automatic
            // follows them.
            if (lang_ == AppLang::automatic)
                apply();
        });
    }
    // The desktop may have answered between apply() and now.
    syncDark(false);
}
