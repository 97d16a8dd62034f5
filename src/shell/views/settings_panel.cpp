/*
 * Builds the compact settings panel and the two preference selectors it shares with the settings
 * window. Each selector starts at the position of the preference's current value. When a segment
 * is picked, the selector maps the index back to a value and assigns it through Prefs. The panel
 * stacks a title, each selector under its caption, and a wrapped note.
 */
#include "shell/views/settings_panel.h"

#include "foundation/lang.h"
#include "kit/views/segmented.h"
#include "kit/views/text_label.h"
#include "shell/pref_choices.h"
#include "shell/prefs.h"

#include <QVBoxLayout>

Segmented* makeLanguageSelector(Prefs& prefs, QWidget* parent)
{
    auto* s = new Segmented(PrefChoices::languageItems(), PrefChoices::position(prefs.lang()), parent);
    // The connection's context is prefs, so it ends when prefs is destroyed; an index with no
    // matching language is ignored.
    QObject::connect(s, &Segmented::picked, &prefs, [&prefs](int i) {
        if (const auto lang = PrefChoices::languageAt(i))
            prefs.setLang(*lang);
    });
    return s;
}

Segmented* makeAppearanceSelector(Prefs& prefs, QWidget* parent)
{
    auto* s = new Segmented(PrefChoices::appearanceItems(), PrefChoices::position(prefs.look()), parent);
    QObject::connect(s, &Segmented::picked, &prefs, [&prefs](int i) {
        if (const auto look = PrefChoices::lookAt(i))
            prefs.setLook(*look);
    });
    return s;
}

namespace {

QWidget* labelled(const QString& label, QWidget* control)
{
    auto* row = new QWidget;
    auto* box = new QVBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(6);
    box->addWidget(new TextLabel(label, 12, QFont::DemiBold, Tone::grey(0.45, 0.602)));
    // Left-aligned, the control keeps its own width instead of stretching across the row.
    box->addWidget(control, 0, Qt::AlignLeft);
    return row;
}

} // namespace

SettingsPanel::SettingsPanel(Prefs& prefs, QWidget* parent) : QWidget(parent)
{
    setFixedWidth(300);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(18, 18, 18, 18);
    box->setSpacing(14);
    box->addWidget(new TextLabel(L("Cài đặt ứng dụng"), 15, QFont::Bold, Tone::grey(0.10, 0.896)));
    language_ = makeLanguageSelector(prefs);
    box->addWidget(labelled(L("Ngôn ngữ"), language_));
    appearance_ = makeAppearanceSelector(prefs);
    box->addWidget(labelled(L("Giao diện"), appearance_));
    TextStyle note{11, QFont::Normal, Tone::grey(0.50, 0.56)};
    note.wrap = true;
    box->addWidget(new TextLabel(L("Tự động = theo cài đặt hệ thống. Đổi có hiệu lực ngay."), note));
}
