/*
 * Builds the strip above the main window as one row: a glass capsule with back and forward, the
 * screen's title, a stretch, then a capsule with rescan, monitor and settings. Changes in
 * navigation or the junk model request refreshLater_, which calls refresh; refresh sets the
 * buttons' enabled states, their symbol tones and the title text. Preference changes run
 * followSettings, which opens or drops the SettingsPopover to match showSettings. Closing the
 * popover by hand clears the preference through its hideEvent. dropQuietly leaves the preference
 * set, so a rebuilt toolbar opens the popover again when it is shown.
 */
#include "shell/views/toolbar.h"

#include "foundation/lang.h"
#include "kit/coalesced_call.h"
#include "kit/views/glass.h"
#include "kit/views/kit_text.h"
#include "kit/views/press_style.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_label.h"
#include "shell/app_state.h"
#include "shell/prefs.h"
#include "shell/toolbar_rules.h"
#include "shell/views/settings_panel.h"
#include "shell/views/themed.h"
#include "tools/tools_model.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>

namespace {

// A symbol's tone is made from ToolbarRules' two greys for the same enabled state, one for each
// value of the second flag.
Tone symbolTone(bool enabled)
{
    return Tone::grey(ToolbarRules::symbolGrey(enabled, false), ToolbarRules::symbolGrey(enabled, true));
}

// The gear's popover: the compact settings in their themed host, hanging below the button. A click
// outside closes it (and goes no further); closing it by hand clears the preference that opened it.
class SettingsPopover : public QWidget {
public:
    SettingsPopover(Prefs& prefs, QWidget* owner)
        : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), prefs_(prefs)
    {
        // The outside click that closes the popup is not replayed. A click on the gear while the
        // popover is open therefore only closes it: hideEvent clears the preference, and the
        // gear's own toggle never runs to turn it back on.
        setAttribute(Qt::WA_NoMouseReplay);
        auto* box = new QHBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(
            new Themed(prefs, [&prefs](QWidget* parent) { return new SettingsPanel(prefs, parent); }));
    }

    // Its owner goes away (a rebuild): the preference stays as it is.
    void dropQuietly()
    {
        // quiet_ is set before hide(), so the hideEvent that follows leaves the preference alone.
        quiet_ = true;
        hide();
        deleteLater();
    }

    void showBelow(const QWidget* anchor)
    {
        // adjustSize comes first because every later step uses width() as the laid-out width.
        adjustSize();
        const QPoint bottom = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height()));
        // The popover is centred under the middle of the anchor's bottom edge, 6 pixels lower.
        QPoint origin(bottom.x() - width() / 2, bottom.y() + 6);
        // Inside the window when it is wide enough, else inside the screen; never off the gear.
        QRect area(anchor->window()->mapToGlobal(QPoint(0, 0)), anchor->window()->size());
        if (area.width() < width())
            if (QScreen* screen = QGuiApplication::screenAt(bottom))
                area = screen->availableGeometry();
        // Worked example: gear bottom x 500, width 300, window spanning x 0 to 599. The centred
        // origin is 350. least is max(0, 201) = 201 and most is min(300, 500) = 300. clamp gives
        // 300, so the popover spans 300 to 599: it stays in the window and still covers x 500.
        const int least = std::max(area.left(), bottom.x() - width() + 1);
        const int most = std::min(area.right() + 1 - width(), bottom.x());
        // When most < least, std::max keeps clamp's bounds in order and least wins, which keeps
        // the gear's x covered.
        origin.setX(std::clamp(origin.x(), least, std::max(least, most)));
        move(origin);
        show();
    }

protected:
    void hideEvent(QHideEvent* event) override
    {
        QWidget::hideEvent(event);
        // Any hide that is not a quiet drop counts as closing by hand, for example an outside
        // click or Escape.
        if (!quiet_)
            prefs_.setShowSettings(false);
    }

private:
    Prefs& prefs_;
    bool quiet_ = false;
};

} // namespace

Toolbar::Toolbar(AppState& state, Prefs& prefs, QWidget* parent)
    : QWidget(parent), state_(state), prefs_(prefs),
      refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    // 36 pixels holds the 34-pixel capsules, which are centred vertically.
    setFixedHeight(36);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);

    const auto capsule = [](std::initializer_list<PlainButton*> items) {
        // Each capsule is a glass frame 34 pixels high; its buttons sit 2 pixels apart inside
        // 4-by-2 margins.
        auto* glass = new GlassFrame(17, 0.7);
        glass->setFixedHeight(34);
        auto* box = new QHBoxLayout(glass);
        box->setContentsMargins(4, 2, 4, 2);
        box->setSpacing(2);
        for (PlainButton* b : items)
            box->addWidget(b);
        return glass;
    };

    // The append order must match the Button enum, because button() and refresh index buttons_ by
    // enum value.
    buttons_.append(makeButton(QStringLiteral("chevron.left"), QString()));
    buttons_.append(makeButton(QStringLiteral("chevron.right"), QString()));
    buttons_.append(makeButton(QStringLiteral("arrow.clockwise"), L("Quét lại (chỉ đọc)")));
    buttons_.append(makeButton(QStringLiteral("waveform.path.ecg"), L("Theo dõi")));
    buttons_.append(makeButton(QStringLiteral("gearshape"), L("Cài đặt ứng dụng")));
    connect(button(back), &QAbstractButton::clicked, this, [this] { state_.goBack(); });
    connect(button(forward), &QAbstractButton::clicked, this, [this] { state_.goForward(); });
    connect(button(rescan), &QAbstractButton::clicked, this, &Toolbar::rescanAll);
    connect(button(monitor), &QAbstractButton::clicked, this, [this] { state_.go(Screen::monitor); });
    connect(button(settings), &QAbstractButton::clicked, this,
            [this] { prefs_.setShowSettings(!prefs_.showSettings()); });

    row->addWidget(capsule({button(back), button(forward)}), 0, Qt::AlignVCenter);
    title_ = new TextLabel(QString(), TextStyle{15, QFont::DemiBold, Tone::grey(0.12, 0.8792)});
    row->addWidget(title_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(capsule({button(rescan), button(monitor), button(settings)}), 0, Qt::AlignVCenter);

    // Both sources only request refreshLater_ rather than calling refresh directly.
    connect(&state_.navigation(), &Observable::changed, refreshLater_, &CoalescedCall::request);
    connect(&state_.junkModel(), &Observable::changed, refreshLater_, &CoalescedCall::request);
    connect(&prefs_, &Observable::changed, this, &Toolbar::followSettings);
    // Both are called once here so the initial state shows before any change arrives.
    refresh();
    followSettings();
}

Toolbar::Nav Toolbar::makeButton(const QString& icon, const QString& help)
{
    Nav nav{new PlainButton, nullptr};
    nav.button->setFixedSize(30, 30);
    // Back and forward have no help text, so their accessible name falls back to the symbol name.
    nav.button->setAccessibleName(help.isEmpty() ? icon : help);
    KitText::setPlainToolTip(nav.button, help);
    auto* box = new QHBoxLayout(nav.button);
    box->setContentsMargins(0, 0, 0, 0);
    nav.symbol = new SymbolLabel(icon, 13, symbolTone(true));
    box->addWidget(nav.symbol, 0, Qt::AlignCenter);
    return nav;
}

PlainButton* Toolbar::button(Button b) const
{
    // QList::value returns a value-initialised Nav for an index out of range, so such a call
    // yields null.
    return buttons_.value(int(b)).button;
}

void Toolbar::enable(const Nav& nav, bool enabled)
{
    nav.button->setEnabled(enabled);
    nav.symbol->setTone(symbolTone(enabled));
}

void Toolbar::refresh()
{
    // Back and forward are enabled only while their history lists are non-empty; rescan is
    // disabled while a scan runs.
    enable(buttons_[back], !state_.back().isEmpty());
    enable(buttons_[forward], !state_.fwd().isEmpty());
    enable(buttons_[rescan], !state_.scanning());
    title_->setText(ToolbarRules::title(state_.screen(), state_.healthTab(), state_.careStage()));
}

void Toolbar::rescanAll()
{
    // Read only; the large-file scan is not repeated here.
    state_.scanJunk();
    // With no tools model, only the junk and health rescans run.
    if (ToolsModel* tools = state_.tools()) {
        tools->loadApps();
        tools->relistStartup();
    }
    state_.rescanHealth();
}

Toolbar::~Toolbar()
{
    // The popover is dropped quietly so that destroying the toolbar, as a rebuild does, leaves
    // showSettings as it was.
    if (popover_)
        static_cast<SettingsPopover*>(popover_.data())->dropQuietly();
}

void Toolbar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A rebuilt toolbar opens the popover again when the preference still asks for it.
    QMetaObject::invokeMethod(this, &Toolbar::followSettings, Qt::QueuedConnection);
}

void Toolbar::followSettings()
{
    const bool wanted = prefs_.showSettings();
    if (!wanted && popover_) {
        static_cast<SettingsPopover*>(popover_.data())->dropQuietly();
        // The pointer is cleared at once, since deleteLater does not null popover_ until the
        // deletion actually runs.
        popover_ = nullptr;
    } else if (wanted && !popover_ && isVisible()) {
        auto* popover = new SettingsPopover(prefs_, this);
        popover_ = popover;
        popover->showBelow(button(settings));
    }
}
