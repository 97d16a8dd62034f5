#pragma once

#include <QWidget>

class Prefs;
class Segmented;

// The compact settings of the toolbar's gear popover: a title, the language and appearance
// selectors and a note. Put it inside Themed: a choice rebuilds it in the new language or colours.
class SettingsPanel : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPanel(Prefs& prefs, QWidget* parent = nullptr);

    Segmented* languageSelector() const { return language_; }
    Segmented* appearanceSelector() const { return appearance_; }

private:
    Segmented* language_;
    Segmented* appearance_;
};

// Selectors bound by position to the preference: they show its value and assign the chosen case,
// which stores and applies it.
Segmented* makeLanguageSelector(Prefs& prefs, QWidget* parent = nullptr);
Segmented* makeAppearanceSelector(Prefs& prefs, QWidget* parent = nullptr);
