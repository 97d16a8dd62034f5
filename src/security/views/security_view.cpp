/*
 * Builds the security screen once, then redraws it in place from the security model, the health
 * report and the lock status. Changes from the security and health models request a coalesced call
 * into refresh(). refresh() shows either the loading card or the reading block, and updates labels
 * and status rows without rebuilding them. When the application itself shows the screen and the
 * security model has no status, it starts a reading, first asking the lock model for one if that
 * has none. The recheck button hands the current lock status to the security model.
 */
#include "security/views/security_view.h"

#include "foundation/lang.h"
#include "health/health_model.h"
#include "health/model_catalogs.h"
#include "kit/coalesced_call.h"
#include "kit/views/card.h"
#include "kit/views/green_button.h"
#include "kit/views/page_header.h"
#include "kit/views/reading_card.h"
#include "kit/views/scroller.h"
#include "kit/views/status_row.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_label.h"
#include "security/lock_model.h"
#include "security/security_model.h"
#include "security/security_rules.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// A present level takes that level's signal tone; no level falls back to the muted text tone.
Tone verdictTone(const std::optional<Level>& level)
{
    return level ? Tone::signal(*level) : Tone::mutedText();
}

} // namespace

// Lays out the header, loading card, verdict card, the two settings cards and the footnote inside
// a scroller. The refresh() at the end fills them from the models, so the first paint matches
// their state before any change signal arrives.
SecurityView::SecurityView(HealthModel& health, LockModel& lock, SecurityModel& sm, QWidget* parent)
    : QWidget(parent), health_(health), lock_(lock), sm_(sm),
      refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    auto* pageHeader =
        new PageHeader(L("Bảo mật máy"), L("Chỉ đọc · không cần quyền quản trị · không đổi cài đặt nào"));
    // Pulled 6 pt closer to what follows.
    const QMargins below = pageHeader->layout()->contentsMargins();
    pageHeader->layout()->setContentsMargins(below.left(), below.top(), below.right(), below.bottom() - 6);
    header->addWidget(pageHeader, 1, Qt::AlignBottom);
    recheck_ = new GreenButton(SecurityRules::recheckTitle(false), true);
    connect(recheck_, &QAbstractButton::clicked, this, [this] { sm_.refresh(lock_.status()); });
    // Level with the title line, above the header's own space below it.
    auto* buttonBox = new QVBoxLayout;
    // This sum reads the page header's layout margin after it was cut by 6 above, so the two
    // margin statements must stay in this order.
    buttonBox->setContentsMargins(
        0, 0, 0, pageHeader->contentsMargins().bottom() + pageHeader->layout()->contentsMargins().bottom());
    buttonBox->addStretch(1);
    buttonBox->addWidget(recheck_);
    header->addLayout(buttonBox);
    column->addLayout(header);

    loading_ = new ReadingCard(L("Đang đọc…"));
    column->addWidget(loading_);

    // Holds everything shown once a status exists; refresh() keeps this block and the loading card
    // from showing together.
    reading_ = new QWidget;
    auto* blocks = new QVBoxLayout(reading_);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(14);

    auto* verdict = new Card(16);
    auto* verdictRow = new QHBoxLayout;
    verdictRow->setSpacing(14);
    verdictIcon_ = new SymbolLabel(SecurityRules::verdictIcon(Level::ok), 34, Theme::green2());
    verdictRow->addWidget(verdictIcon_, 0, Qt::AlignVCenter);
    auto* verdictTexts = new QVBoxLayout;
    verdictTexts->setSpacing(3);
    TextStyle headlineStyle{19, QFont::Bold, Tone::primaryText()};
    headlineStyle.wrap = true;
    headline_ = new TextLabel(QString(), headlineStyle);
    verdictTexts->addWidget(headline_);
    TextStyle explainStyle{12.5, QFont::Normal, Tone::secondaryText()};
    explainStyle.wrap = true;
    explain_ = new TextLabel(QString(), explainStyle);
    verdictTexts->addWidget(explain_);
    verdictRow->addLayout(verdictTexts, 1);
    verdict->addLayout(verdictRow);
    blocks->addWidget(verdict);

    auto* settings = new QHBoxLayout;
    settings->setSpacing(14);
    auto* left = new Card(12);
    protectionTitle_ = new CardTitle(QString());
    left->addWidget(protectionTitle_);
    protectionBox_ = new QVBoxLayout;
    protectionBox_->setSpacing(2);
    left->addLayout(protectionBox_);
    auto* right = new Card(12);
    right->addWidget(new CardTitle(L("Tài khoản & hệ điều hành")));
    accountBox_ = new QVBoxLayout;
    accountBox_->setSpacing(2);
    right->addLayout(accountBox_);
    settings->addWidget(left, 1, Qt::AlignTop);
    settings->addWidget(right, 1, Qt::AlignTop);
    blocks->addLayout(settings);

    TextStyle footStyle{11, QFont::Normal, Tone::mutedText()};
    footStyle.wrap = true;
    footnote_ = new TextLabel(QString(), footStyle);
    blocks->addWidget(footnote_);
    column->addWidget(reading_);
    column->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new Scroller(8, content, this));

    // Changes from either model request the coalesced call instead of calling refresh() directly.
    connect(&sm_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    connect(&health_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    refresh();
}

bool SecurityView::loadingShown() const
{
    // isHidden is used rather than isVisible, so the answer reflects refresh()'s choice even while
    // the view itself is not on screen.
    return !loading_->isHidden();
}

void SecurityView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events, such as the system restoring a window, start nothing; neither does
    // a show when the security model already has a status.
    if (event->spontaneous() || sm_.status())
        return;
    // The lock reading is taken from the current health report and starts only when the lock model
    // has no status.
    if (!lock_.status())
        lock_.refresh(health_.report());
    // At once, without waiting for the lock reading just started.
    sm_.refresh(lock_.status());
}

void SecurityView::refresh()
{
    // While a reading runs, the recheck button shows its busy title and is disabled, so a second
    // reading cannot be started from here.
    const bool reading = sm_.reading();
    recheck_->setTitle(SecurityRules::recheckTitle(reading));
    recheck_->setEnabled(!reading);

    const std::optional<SecurityStatus>& status = sm_.status();
    loading_->setVisible(!status);
    reading_->setVisible(status.has_value());
    // Without a status only the button and the two blocks' visibility change; the previous
    // reading's labels keep their texts but stay hidden.
    if (!status)
        return;
    const SecurityStatus& s = *status;

    const std::optional<Level> level = s.level();
    verdictIcon_->setSymbol(SecurityRules::verdictIcon(level));
    verdictIcon_->setTone(verdictTone(level));
    // Only a bad level colours the headline with the red tone pair; every other level, and no
    // level, keeps the primary text tone.
    headline_->setTone(level == Level::bad ? Tone::pair(Theme::red(), QColor::fromRgbF(1.0f, 0.478f, 0.451f))
                                           : Tone::primaryText());
    headline_->setText(s.headline());
    explain_->setText(SecurityRules::explanation(s));

    // Each card's rows keep their place and symbol; only the account card's last row comes and goes.
    const auto show = [](QList<StatusRow*>& rows, QVBoxLayout* box, const QList<SecurityRules::Row>& wanted) {
        // Surplus rows are deleted from the end. Each wanted index then either appends a new row,
        // when the index equals the current count, or updates the existing one. An existing row
        // keeps the icon it was built with, since only its title, value with level, and help are
        // set. For example, four rows shown and five wanted updates rows 0 to 3 and appends row 4;
        // five shown and four wanted deletes row 4 first.
        while (rows.size() > wanted.size())
            delete rows.takeLast();
        for (qsizetype i = 0; i < wanted.size(); ++i) {
            const SecurityRules::Row& r = wanted[i];
            if (i == rows.size()) {
                rows.append(new StatusRow(r.icon, r.title, r.value, r.level, r.help));
                box->addWidget(rows.last());
                continue;
            }
            rows[i]->setTitle(r.title);
            rows[i]->setValue(r.value, r.level);
            rows[i]->setHelp(r.help);
        }
    };
    // The protection card's title depends on the machine in the health report. The account rows
    // also take the upgrade catalog entry looked up by that machine's model identifier.
    protectionTitle_->setText(SecurityRules::protectionTitle(health_.report().machine));
    show(protection_, protectionBox_, SecurityRules::protectionRows(s));
    show(account_, accountBox_,
         SecurityRules::accountRows(s, UpgradeCatalog::lookup(health_.report().machine.modelIdentifier)));
    // The footnote is built from the time the status was read.
    footnote_->setText(SecurityRules::footnote(s.readAt));
}
