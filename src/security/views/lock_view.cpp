/*
 * Draws the lock and warranty page: an MDM card with six evidence rows, an activation-lock card, a
 * warranty card with the serial, and a reminders card with settings-pane buttons. Everything shown
 * comes from LockModel's status and HealthModel's machine info. Both models' changes reach refresh
 * through refreshLater_, and refresh rewrites each piece in place; only the reminder bullets are
 * ever rebuilt. A status is requested when the page is shown without one, and again from the
 * recheck button. The copy buttons write to the clipboard and record the copy in LockModel, whose
 * flags refresh reads for the button titles.
 */
#include "security/views/lock_view.h"

#include "foundation/lang.h"
#include "health/health_model.h"
#include "kit/coalesced_call.h"
#include "kit/views/card.h"
#include "kit/views/green_button.h"
#include "kit/views/icon_square.h"
#include "kit/views/layout_parts.h"
#include "kit/views/page_header.h"
#include "kit/views/scroller.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_label.h"
#include "platform/settings_panes.h"
#include "security/lock_model.h"
#include "security/lock_rules.h"
#include "security/views/level_tint.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Gives the text tone for a level. refresh pairs it with levelTint, which colours the matching
// icon square.
Tone levelTone(Level level)
{
    return Tone::level(level);
}

// One evidence row: the state's symbol, the label and the value (at most two lines) under it.
class EvidenceRowView : public QWidget {
public:
    EvidenceRowView()
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        // The row starts as a question-mark symbol in the muted tone until show sets its state.
        icon_ = new SymbolLabel(QStringLiteral("questionmark.circle"), 11.5, Tone::mutedText());
        icon_->setFrameWidth(14);
        row->addWidget(icon_, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        label_ = wrapped(QString(), 11.5, QFont::Medium, Tone::primaryText());
        TextStyle valueStyle{11.5, QFont::Normal, Tone::mutedText()};
        valueStyle.wrap = true;
        valueStyle.maxLines = 2;
        value_ = new TextLabel(QString(), valueStyle);
        value_->setObjectName(QStringLiteral("evidenceValue")); // cut at two lines by design
        texts->addWidget(label_);
        texts->addWidget(value_);
        row->addLayout(texts, 1);
    }

    void show(const EvidenceRow& r)
    {
        icon_->setSymbol(LockRules::evidenceIcon(r.state));
        // The state is an optional flag: empty gives the muted tone, true gives green and false
        // gives orange. The symbol itself comes from LockRules.
        if (!r.state)
            icon_->setTone(Tone::mutedText());
        else
            icon_->setTone(*r.state ? Tone(Theme::green2()) : Tone(Theme::orange()));
        label_->setText(r.label);
        value_->setText(r.value);
    }

    TextLabel* value() const { return value_; }

private:
    SymbolLabel* icon_;
    TextLabel* label_;
    TextLabel* value_;
};

} // namespace

LockView::LockView(HealthModel& health, LockModel& lm, QWidget* parent)
    : QWidget(parent), health_(health), lm_(lm), refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(new PageHeader(
        L("Khoá & bảo hành"),
        L("Kiểm tra máy có bị công ty quản lý (MDM) hay khoá iCloud không · chỉ đọc, không cần mật khẩu")));

    auto* cards = new QHBoxLayout;
    cards->setSpacing(14);
    // The MDM card takes the row's spare width with stretch 1, while the activation card keeps the
    // fixed 300 pixels set in makeActivationCard.
    cards->addWidget(makeMdmCard(), 1);
    cards->addWidget(makeActivationCard(), 0);
    column->addLayout(cards);
    column->addWidget(makeWarrantyCard());
    column->addWidget(makeRemindersCard());
    column->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new Scroller(8, content, this));

    // Both models notify through refreshLater_, so their changes reach refresh through the
    // CoalescedCall rather than directly.
    connect(&lm_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    connect(&health_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    // The first refresh draws the page before any status exists, with every status-dependent piece
    // hidden or in its loading text.
    refresh();
}

QWidget* LockView::makeMdmCard()
{
    auto* card = new Card(18);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    mdmIcon_ = new IconSquare(QStringLiteral("building.2.fill"), Theme::orange(), 30);
    header->addWidget(mdmIcon_, 0, Qt::AlignVCenter);
    header->addWidget(wrapped(L("Máy công ty quản lý (MDM)"), 14, QFont::DemiBold, Tone::primaryText()), 1,
                      Qt::AlignVCenter);
    // The button starts with the not-copied title. refresh then sets the title from reportCopied
    // and hides the button until a status exists.
    reportButton_ = new GreenButton(LockRules::reportButtonTitle(false), true);
    connect(reportButton_, &QAbstractButton::clicked, this, &LockView::copyReport);
    header->addWidget(reportButton_, 0, Qt::AlignVCenter);
    card->addLayout(header);
    card->addSpacing(8);

    mdmHeadline_ = wrapped(QString(), 20, QFont::Bold, Tone::level(Level::warn));
    card->addWidget(mdmHeadline_);
    org_ = wrapped(QString(), 13.5, QFont::DemiBold, Tone::primaryText());
    card->addSpacing(4);
    card->addWidget(org_);
    explain_ = wrapped(QString(), 12.5, QFont::Normal, Tone::mutedText());
    card->addSpacing(4);
    card->addWidget(explain_);

    evidence_ = new QWidget;
    evidenceRows_ = new QVBoxLayout(evidence_);
    evidenceRows_->setContentsMargins(0, 10, 0, 0);
    evidenceRows_->setSpacing(4);
    // Exactly six rows are made, once. The accessors cast every layout item back to
    // EvidenceRowView, which holds because nothing else is ever added to this layout.
    for (int i = 0; i < 6; ++i)
        evidenceRows_->addWidget(new EvidenceRowView);
    card->addWidget(evidence_);
    return card;
}

QWidget* LockView::makeActivationCard()
{
    auto* card = new Card(18);
    card->setFixedWidth(300);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    activationIcon_ = new IconSquare(QStringLiteral("lock.icloud.fill"), Theme::orange(), 30);
    header->addWidget(activationIcon_, 0, Qt::AlignVCenter);
    header->addWidget(wrapped(L("Khoá kích hoạt (iCloud)"), 14, QFont::DemiBold, Tone::primaryText()), 1,
                      Qt::AlignVCenter);
    card->addLayout(header);
    card->addSpacing(10);
    // The value starts in the warn tone; refresh replaces it with the tone of the activation
    // level.
    activationValue_ = wrapped(QString(), 22, QFont::Bold, Tone::level(Level::warn));
    card->addWidget(activationValue_);
    card->addSpacing(6);
    activationExplain_ = wrapped(QString(), 12.5, QFont::Normal, Tone::mutedText());
    card->addWidget(activationExplain_);
    return card;
}

QWidget* LockView::makeWarrantyCard()
{
    auto* card = new Card(18);
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    row->addWidget(
        new IconSquare(QStringLiteral("checkmark.shield.fill"), QColor::fromRgbF(0.2f, 0.5f, 0.96f), 38), 0,
        Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(new TextLabel(L("Bảo hành Apple"), 15, QFont::DemiBold, Tone::primaryText()));
    warranty_ = wrapped(QString(), 12.5, QFont::Normal, Tone::mutedText());
    texts->addWidget(warranty_);

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 6, 0, 0);
    actions->setSpacing(10);
    TextStyle serialStyle{13, QFont::Medium, Tone::primaryText()};
    serialStyle.monospace = true;
    serial_ = new TextLabel(QString(), serialStyle);
    actions->addWidget(serial_, 0, Qt::AlignVCenter);
    serialButton_ = new GreenButton(LockRules::serialButtonTitle(false), true);
    connect(serialButton_, &QAbstractButton::clicked, this, &LockView::copySerial);
    actions->addWidget(serialButton_, 0, Qt::AlignVCenter);
    coverageButton_ = new GreenButton(LockRules::coverageButtonTitle(), false);
    // Opens the coverage address from LockRules with the desktop's default handler.
    connect(coverageButton_, &QAbstractButton::clicked, this,
            [] { QDesktopServices::openUrl(LockRules::coverageURL()); });
    actions->addWidget(coverageButton_, 0, Qt::AlignVCenter);
    actions->addStretch(1);
    texts->addLayout(actions);
    row->addLayout(texts, 1);
    card->addLayout(row);
    return card;
}

QWidget* LockView::makeRemindersCard()
{
    auto* card = new Card(14);
    card->addWidget(new CardTitle(L("Người mua máy cũ nên nhớ")));
    reminders_ = new QWidget;
    auto* bullets = new QVBoxLayout(reminders_);
    bullets->setContentsMargins(0, 0, 0, 0);
    bullets->setSpacing(5);
    card->addWidget(reminders_);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 10, 0, 0);
    buttons->setSpacing(10);
    // The panes exist only where the desktop has them.
    for (const LockRules::Pane& pane : LockRules::panes()) {
        // A pane the desktop cannot open gets no button, so the row may hold only the recheck
        // button.
        if (!SettingsPanes::canOpen(pane.id))
            continue;
        auto* b = new GreenButton(pane.title, true);
        // The id is copied into the slot, so the lambda does not depend on the panes list after
        // the loop ends.
        const QString id = pane.id;
        connect(b, &QAbstractButton::clicked, this, [id] { SettingsPanes::open(id); });
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    recheckButton_ = new GreenButton(LockRules::recheckTitle(false), true);
    // The recheck passes the current health report, the same call showEvent makes for the first
    // reading.
    connect(recheckButton_, &QAbstractButton::clicked, this, [this] { lm_.refresh(health_.report()); });
    buttons->addWidget(recheckButton_);
    card->addLayout(buttons);
    return card;
}

// The bullets are made again only when their texts changed (they follow the machine read).
void LockView::showReminders(const QStringList& texts)
{
    // When the texts are the same as last time nothing is rebuilt, so refresh can call this on
    // every change.
    if (texts == reminderTexts_)
        return;
    reminderTexts_ = texts;
    // Only the direct child widgets, the bullets, are deleted. The layout survives, and Qt removes
    // a deleted widget from its layout.
    qDeleteAll(reminders_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    for (const QString& text : texts) {
        auto* bullet = new QWidget;
        auto* line = new QHBoxLayout(bullet);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        line->addWidget(new TextLabel(QStringLiteral("•"), 12.5, QFont::Normal, Tone::mutedText()), 0,
                        Qt::AlignTop);
        line->addWidget(wrapped(text, 12.5, QFont::Normal, Tone::primaryText()), 1);
        reminders_->layout()->addWidget(bullet);
    }
}

void LockView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A reading starts only when there is no status yet and the show came from the program, so
    // restoring the window does not begin another one.
    if (!event->spontaneous() && !lm_.status())
        lm_.refresh(health_.report());
}

void LockView::refresh()
{
    const std::optional<LockStatus>& status = lm_.status();
    const bool loading = lm_.loading();

    const Level mdm = LockRules::mdmLevel(status);
    mdmIcon_->setTint(levelTint(mdm));
    reportButton_->setVisible(status.has_value());
    reportButton_->setTitle(LockRules::reportButtonTitle(lm_.reportCopied()));
    mdmHeadline_->setTone(levelTone(mdm));
    mdmHeadline_->setText(LockRules::mdmHeadline(status, loading));
    // The organisation line appears only when the status carries an organisation.
    org_->setVisible(status && status->sig.org);
    org_->setText(status && status->sig.org ? L("Tổ chức: %@", *status->sig.org) : QString());
    explain_->setVisible(status.has_value());
    explain_->setText(status ? status->mdmExplain() : QString());
    evidence_->setVisible(status.has_value());
    if (status) {
        const QList<EvidenceRow> rows = status->signalRows();
        // The loop is bounded by both counts: a status with more than six signal rows shows the
        // first six, and one with fewer leaves the remaining rows unchanged.
        for (int i = 0; i < rows.size() && i < evidenceRows_->count(); ++i)
            static_cast<EvidenceRowView*>(evidenceRows_->itemAt(i)->widget())->show(rows[i]);
    }

    // The activation state is rated by LockRules::stateLevel with TriState::no as its second
    // argument. The icon and the text then take that same level.
    const Level activation = LockRules::stateLevel(LockRules::activationState(status), TriState::no);
    activationIcon_->setTint(levelTint(activation));
    activationValue_->setTone(levelTone(activation));
    activationValue_->setText(LockRules::activationValue(status, loading));
    activationExplain_->setVisible(status.has_value());
    activationExplain_->setText(LockRules::activationExplain(status));

    // The machine info comes from the health report, so the warranty card fills in whether or not
    // a lock status exists.
    const MachineInfo& machine = health_.report().machine;
    warranty_->setText(LockRules::warrantyText(machine));
    serial_->setText(LockRules::serialLine(machine.serialMasked));
    serialButton_->setTitle(LockRules::serialButtonTitle(lm_.copied()));
    // An empty serial disables the copy button, and copySerial makes the same check.
    serialButton_->setEnabled(!machine.serial.isEmpty());
    coverageButton_->setVisible(LockRules::coverageOffered(machine));
    showReminders(LockRules::reminders(machine));
    recheckButton_->setTitle(LockRules::recheckTitle(loading));
}

QList<QWidget*> LockView::evidenceRows() const
{
    QList<QWidget*> out;
    // Returns the six row widgets in layout order.
    for (int i = 0; i < evidenceRows_->count(); ++i)
        out.append(evidenceRows_->itemAt(i)->widget());
    return out;
}

QList<TextLabel*> LockView::evidenceValues() const
{
    QList<TextLabel*> out;
    for (QWidget* row : evidenceRows())
        out.append(static_cast<EvidenceRowView*>(row)->value());
    return out;
}

void LockView::copyReport()
{
    if (!lm_.status())
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard is cleared, then given the report. The copied flag lets refresh show the
    // copied title.
    clipboard->clear();
    clipboard->setText(lm_.status()->mdmReport());
    lm_.setReportCopied();
}

void LockView::copySerial()
{
    // The full serial is copied, while the label shows only serialMasked.
    const QString serial = health_.report().machine.serial;
    if (serial.isEmpty())
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(serial);
    lm_.setCopied();
}
