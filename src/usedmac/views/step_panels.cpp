/*
 * Builds the panel shown on each used-Mac inspection step's card. stepPanel picks the panel by
 * step. Each reading step gets a Panel subclass bound to the models it shows. The body step gets a
 * fixed sentence, and the hands-on steps go to handsOnPanel. Each subclass lays out its widgets in
 * its constructor, subscribes to its models through follow, then calls refresh once so it shows
 * current values before any change arrives. Panels keep references to the models, so the models
 * must outlive them. ThermalLive follows the same pattern with the monitor, but it is a public
 * class so its rows can be reached.
 */
#include "usedmac/views/step_panels.h"

#include "foundation/lang.h"
#include "health/health_model.h"
#include "kit/coalesced_call.h"
#include "kit/views/green_button.h"
#include "kit/views/layout_parts.h"
#include "kit/views/rows.h"
#include "kit/views/text_label.h"
#include "monitor/monitor.h"
#include "platform/settings_panes.h"
#include "security/lock_model.h"
#include "security/lock_rules.h"
#include "shell/navigation.h"
#include "usedmac/step_panel_rules.h"
#include "usedmac/used_mac_model.h"
#include "usedmac/views/hands_on_panels.h"
#include "usedmac/views/status_icon.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Maps each rule row's label and value to a Rows item, one for one and in the same order; an empty
// list gives an empty list.
QList<Rows::Item> items(const QList<StepPanelRules::Row>& rows)
{
    QList<Rows::Item> out;
    for (const StepPanelRules::Row& r : rows)
        out.append({r.label, r.value});
    return out;
}

// The layout is installed on panel, which owns it. Zero margins keep each panel's content flush
// with its card; only the spacing between children differs per panel.
QVBoxLayout* stack(QWidget* panel, int spacing)
{
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// A panel that redraws, once per burst, whenever one of the models it shows changes.
class Panel : public QWidget {
public:
    // refreshLater_ is a child of this panel, so it is deleted with it. Its callback is the
    // virtual refresh, so each subclass's own refresh runs.
    explicit Panel(QWidget* parent)
        : QWidget(parent), refreshLater_(new CoalescedCall([this] { refresh(); }, this))
    {
    }

    // The static_cast is unchecked, so model must really be an Observable. The connection targets
    // refreshLater_, so it ends when the panel is destroyed. Following the same model twice makes
    // two connections, which the coalesced call then merges into one redraw.
    void follow(const QObject* model)
    {
        connect(static_cast<const Observable*>(model), &Observable::changed, refreshLater_,
                &CoalescedCall::request);
    }

    // Rereads the models and rewrites every widget, so it can run at any time, including from a
    // subclass constructor once its widgets exist.
    virtual void refresh() = 0;

private:
    CoalescedCall* refreshLater_;
};

// The machine facts.
class InfoPanel final : public Panel {
public:
    InfoPanel(const HealthModel& health, QWidget* parent) : Panel(parent), health_(health)
    {
        rows_ = new Rows;
        rows_->setRowPadding(5); // the seven facts fit the card of the least window, Serial last

        stack(this, 0)->addWidget(rows_);
        follow(&health_);
        refresh();
    }
    void refresh() override
    {
        // The second argument tells the rules whether the report is a real reading or still the
        // placeholder.
        rows_->setItems(items(StepPanelRules::infoRows(health_.report(), !health_.isPlaceholder())));
    }

private:
    const HealthModel& health_;
    Rows* rows_;
};

// Device management and Activation Lock, read when shown without a reading.
class LockPanel final : public Panel {
public:
    LockPanel(const HealthModel& health, Navigation& nav, LockModel& lm, QWidget* parent)
        : Panel(parent), health_(health), nav_(nav), lm_(lm)
    {
        // Both value labels share one style that wraps and aligns right. The object names let each
        // value be found by name.
        auto* column = stack(this, 8);
        auto* rows = new Rows;
        TextStyle value{13.5, QFont::Bold, Tone::primaryText()};
        value.wrap = true;
        value.align = Qt::AlignRight;
        mdm_ = new TextLabel(QString(), value);
        mdm_->setObjectName(QStringLiteral("mdmValue"));
        activation_ = new TextLabel(QString(), value);
        activation_->setObjectName(QStringLiteral("activationValue"));
        rows->addRow(QStringLiteral("MDM / DEP"), mdm_);
        rows->addRow(L("Khoá kích hoạt"), activation_);
        column->addWidget(rows);

        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(10);
        auto* details = new GreenButton(L("Xem chi tiết Khoá & bảo hành"), true);
        // nav_ is a reference, so the Navigation must outlive the panel for this button to work.
        connect(details, &QAbstractButton::clicked, this, [this] { nav_.go(Screen::lock); });
        buttons->addWidget(details);
        // The account pane exists only where the desktop has it.
        if (const QString pane = QStringLiteral("com.apple.systempreferences.AppleIDSettings");
            SettingsPanes::canOpen(pane)) {
            auto* account = new GreenButton(L("Mở Tài khoản Apple"), true);
            // pane is captured by value because the if-statement's variable goes out of scope when
            // the constructor returns.
            connect(account, &QAbstractButton::clicked, this, [pane] { SettingsPanes::open(pane); });
            buttons->addWidget(account);
        }
        buttons->addStretch(1);
        column->addLayout(buttons);
        // Only the lock model is followed; a health change alone does not redraw this panel.
        follow(&lm_);
        refresh();
    }

    void refresh() override
    {
        const StepPanelRules::LevelText mdm = StepPanelRules::mdmValue(lm_.status());
        mdm_->setText(mdm.text);
        // The rules may give no level; the text then uses the ordinary primary colour.
        mdm_->setTone(mdm.level ? Tone::level(*mdm.level) : Tone::primaryText());
        activation_->setText(StepPanelRules::activationValue(lm_.status()));
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        // Reads only on a show the program caused, not one from the window system, and only while
        // no status is held. Once a status exists, later shows read nothing. The reading uses the
        // current report, and its result reaches the labels through follow(&lm_) when the lock
        // model changes.
        if (!event->spontaneous() && !lm_.status())
            lm_.refresh(health_.report());
    }

private:
    const HealthModel& health_;
    Navigation& nav_;
    LockModel& lm_;
    TextLabel* mdm_;
    TextLabel* activation_;
};

// The full serial number to compare with the case and the box.
class SerialPanel final : public Panel {
public:
    // The serial is plain text in a 30‑pixel bold fixed-width font, selectable with the mouse. Its
    // colour is taken once here and refresh never resets it.
    SerialPanel(const HealthModel& health, UsedMacModel& um, const UrlOpener& open, QWidget* parent)
        : Panel(parent), health_(health), um_(um)
    {
        auto* column = stack(this, 10);
        serial_ = new QLabel;
        serial_->setTextFormat(Qt::PlainText);
        serial_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPixelSize(30);
        font.setBold(true);
        serial_->setFont(font);
        QPalette palette = serial_->palette();
        palette.setColor(QPalette::WindowText, Tone::primaryText().now());
        serial_->setPalette(palette);
        column->addWidget(serial_);
        column->addWidget(
            wrapped(L("So với serial dưới đáy máy / trên hộp."), 12.5, QFont::Normal, Tone::mutedText()));

        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(10);
        copy_ = new GreenButton(L("Sao chép serial"), true);
        connect(copy_, &QAbstractButton::clicked, this, &SerialPanel::copy);
        buttons->addWidget(copy_, 0, Qt::AlignVCenter);
        coverage_ = new GreenButton(LockRules::coverageButtonTitle(), false);
        // open is copied into the lambda, so the button does not depend on the caller's context
        // staying alive.
        connect(coverage_, &QAbstractButton::clicked, this, [open] { open(LockRules::coverageURL()); });
        buttons->addWidget(coverage_, 0, Qt::AlignVCenter);
        buttons->addStretch(1);
        column->addLayout(buttons);
        msg_ = wrapped(QString(), 12, QFont::Normal, Tone::accent());
        column->addWidget(msg_);
        // Health supplies the serial and coverage button; the inspection model supplies the
        // message line.
        follow(&health_);
        follow(&um_);
        refresh();
    }

    void refresh() override
    {
        serial_->setText(StepPanelRules::serialText(health_.report().machine));
        // Nothing to copy while the serial number is unread.
        copy_->setEnabled(!health_.report().machine.serial.isEmpty());
        coverage_->setVisible(LockRules::coverageOffered(health_.report().machine));
        msg_->setText(um_.msg());
        // Hidden when empty so a blank line takes no space under the buttons.
        msg_->setVisible(!um_.msg().isEmpty());
    }

private:
    void copy()
    {
        // The serial is read again at click time, and an empty one copies nothing even if the
        // button has not yet been disabled.
        const QString serial = health_.report().machine.serial;
        if (serial.isEmpty())
            return;
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(serial);
        // The confirmation goes to the model rather than the label; it appears through
        // follow(&um_) on the next refresh.
        um_.setMsg(L("Đã sao chép serial."));
    }

    const HealthModel& health_;
    UsedMacModel& um_;
    QLabel* serial_;
    GreenButton* copy_;
    GreenButton* coverage_;
    TextLabel* msg_;
};

// The battery's health figures and the buying advice.
class BatteryPanel final : public Panel {
public:
    // Two layouts share the column: a lone sentence when there is no battery reading, and
    // otherwise the percent and reported figures on one baseline, the capacity line, a headline
    // and advice.
    BatteryPanel(const HealthModel& health, QWidget* parent) : Panel(parent), health_(health)
    {
        auto* column = stack(this, 6);
        sentence_ = wrapped(QString(), 13.5, QFont::Normal, Tone::mutedText());
        column->addWidget(sentence_);
        figures_ = new QWidget;
        auto* line = new QHBoxLayout(figures_);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(18);
        pct_ = new TextLabel(QString(), 34, QFont::Bold, Tone::mutedText());
        pct_->setObjectName(QStringLiteral("batteryPercent"));
        line->addWidget(pct_, 0, Qt::AlignBaseline);
        reported_ = new TextLabel(QString(), 18, QFont::DemiBold, Tone::mutedText());
        reported_->setObjectName(QStringLiteral("batteryReported"));
        line->addWidget(reported_, 0, Qt::AlignBaseline);
        line->addStretch(1);
        column->addWidget(figures_);
        capacity_ = wrapped(QString(), 13, QFont::Normal, Tone::mutedText());
        column->addWidget(capacity_);
        headline_ = wrapped(QString(), 13.5, QFont::Bold, Tone::primaryText());
        headline_->setObjectName(QStringLiteral("batteryHeadline"));
        column->addWidget(headline_);
        advice_ = wrapped(QString(), 13, QFont::Normal, Tone::primaryText());
        advice_->setObjectName(QStringLiteral("batteryAdvice"));
        column->addWidget(advice_);
        follow(&health_);
        refresh();
    }

    void refresh() override
    {
        using Kind = StepPanelRules::BatteryPanel::Kind;
        const StepPanelRules::BatteryPanel p =
            StepPanelRules::batteryPanel(health_.report(), !health_.isPlaceholder());
        // For example, a kind other than battery shows only the sentence, because the figures,
        // capacity, headline and advice are each gated on battery. Texts are still set while
        // hidden.
        const bool battery = p.kind == Kind::battery;
        sentence_->setVisible(!battery);
        sentence_->setText(p.sentence);
        // The brace list needs one element type, hence the cast of the TextLabel to QWidget.
        for (QWidget* w : {figures_, static_cast<QWidget*>(capacity_)})
            w->setVisible(battery);
        pct_->setText(p.pctText);
        pct_->setTone(p.pctLevel ? Tone::level(*p.pctLevel) : Tone::mutedText());
        reported_->setVisible(p.reported.has_value());
        if (p.reported) {
            reported_->setText(p.reported->text);
            reported_->setTone(p.reported->level ? Tone::level(*p.reported->level) : Tone::mutedText());
        }
        capacity_->setText(p.capacity);
        headline_->setVisible(battery && p.headline.has_value());
        if (p.headline) {
            headline_->setText(p.headline->text);
            // A headline with no level is drawn in the ok level's colour.
            headline_->setTone(Tone::level(p.headline->level.value_or(Level::ok)));
        }
        advice_->setVisible(battery && !p.advice.isEmpty());
        advice_->setText(p.advice);
    }

private:
    const HealthModel& health_;
    TextLabel* sentence_;
    QWidget* figures_;
    TextLabel* pct_;
    TextLabel* reported_;
    TextLabel* capacity_;
    TextLabel* headline_;
    TextLabel* advice_;
};

// The Wi‑Fi and Bluetooth states, read again on request.
class WirelessPanel final : public Panel {
public:
    WirelessPanel(UsedMacModel& um, QWidget* parent) : Panel(parent), um_(um)
    {
        auto* column = stack(this, 8);
        rows_ = new Rows;
        column->addWidget(rows_);
        auto* again = new GreenButton(L("Đọc lại"), true);
        // Asks the model to read again; new values arrive through follow(&um_).
        connect(again, &QAbstractButton::clicked, this, [this] { um_.refreshWireless(); });
        column->addWidget(again, 0, Qt::AlignLeft);
        follow(&um_);
        refresh();
    }
    void refresh() override
    {
        // Always exactly two rows, Wi‑Fi then Bluetooth, with the model's current strings.
        rows_->setItems(
            {{QStringLiteral("Wi‑Fi"), um_.wifi()}, {QStringLiteral("Bluetooth"), um_.bluetooth()}});
    }

private:
    UsedMacModel& um_;
    Rows* rows_;
};

// The diagnostics step's one sentence, worded for the machine as last read.
class DiagnosticsPanel final : public Panel {
public:
    DiagnosticsPanel(const HealthModel& health, QWidget* parent) : Panel(parent), health_(health)
    {
        note_ = wrapped(QString(), 12.5, QFont::Normal, Tone::mutedText());
        stack(this, 0)->addWidget(note_);
        follow(&health_);
        refresh();
    }
    // The note is reworded from the machine facts on every health change.
    void refresh() override { note_->setText(StepPanelRules::diagnosticsNote(health_.report().machine)); }

private:
    const HealthModel& health_;
    TextLabel* note_;
};

// A fixed sentence that follows no model and never refreshes.
QWidget* sentencePanel(const QString& text, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    stack(panel, 0)->addWidget(wrapped(text, 12.5, QFont::Normal, Tone::mutedText()));
    return panel;
}

} // namespace

// rows_ is created without a parent and is reparented to this widget when stack adds it. With a
// null monitor nothing is connected, so the rows are drawn once and never change.
ThermalLive::ThermalLive(Monitor* m, QWidget* parent)
    : QWidget(parent), m_(m), rows_(new Rows), refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    stack(this, 0)->addWidget(rows_);
    if (m_)
        connect(m_, &Monitor::changed, refreshLater_, &CoalescedCall::request);
    refresh();
}

void ThermalLive::refresh()
{
    // With no monitor, the rows are built from a load of 0 and no temperature or fan reading.
    const auto rows = m_ ? StepPanelRules::thermalRows(m_->cpu(), m_->tempC(), m_->fanRPM())
                         : StepPanelRules::thermalRows(0, std::nullopt, std::nullopt);
    rows_->setItems(items(rows));
}

QWidget* stepPanel(UsedStep step, const PanelContext& c, QWidget* parent)
{
    // Every step is listed and there is no default, so a compiler's switch warning can flag a step
    // added to UsedStep but missing here.
    switch (step) {
    case UsedStep::info:
        return new InfoPanel(c.models.health, parent);
    case UsedStep::lock:
        return new LockPanel(c.models.health, c.models.navigation, c.models.lock, parent);
    case UsedStep::serial:
        return new SerialPanel(c.models.health, c.models.um, c.open, parent);
    case UsedStep::battery:
        return new BatteryPanel(c.models.health, parent);
    case UsedStep::wireless:
        return new WirelessPanel(c.models.um, parent);
    case UsedStep::thermal:
        return new ThermalLive(c.models.monitor, parent);
    case UsedStep::diagnostics:
        return new DiagnosticsPanel(c.models.health, parent);
    case UsedStep::body:
        return sentencePanel(
            L("Kiểm tra bằng mắt và tay — ghi rõ vết móp/trầy/ốc toét vào Ghi chú để in vào phiếu."), parent);
    case UsedStep::display:
    case UsedStep::keyboard:
    case UsedStep::trackpad:
    case UsedStep::ports:
    case UsedStep::speakers:
    case UsedStep::mic:
    case UsedStep::camera:
        break;
    }
    // Reached by the seven hands-on steps and by any value not matched above.
    return handsOnPanel(step, c.models.um, c.models.health, parent);
}
