/*
 * Builds the inspection's summary page: a header whose subtitle counts the results, an optional
 * banner, a card listing every step with its result pill and note, and a side column with the PDF
 * export, the shop card, and buttons for a valuation or starting over. The step rows are built
 * once in UsedSteps::allCases order, and refresh relies on that same order to match titles_,
 * pills_ and notes_ back to their steps. Changes of UsedMacModel and HealthModel reach refresh
 * through one CoalescedCall. The export runs through UsedMacExport, its resulting text is stored
 * as Navigation's note, and showStatus reads it back into the status line.
 */
#include "usedmac/views/used_mac_summary.h"

#include "foundation/lang.h"
#include "foundation/maker_links.h"
#include "health/health_model.h"
#include "kit/coalesced_call.h"
#include "kit/views/card.h"
#include "kit/views/check_box.h"
#include "kit/views/green_button.h"
#include "kit/views/hairline.h"
#include "kit/views/icon_square.h"
#include "kit/views/kit_text.h"
#include "kit/views/layout_parts.h"
#include "kit/views/notice.h"
#include "kit/views/page_header.h"
#include "kit/views/pair_row.h"
#include "kit/views/pill.h"
#include "kit/views/press_style.h"
#include "kit/views/scroller.h"
#include "kit/views/text_button.h"
#include "kit/views/text_label.h"
#include "shell/navigation.h"
#include "usedmac/summary_rules.h"
#include "usedmac/used_mac_model.h"
#include "usedmac/views/status_icon.h"
#include "usedmac/views/used_mac_export.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

UsedMacSummary::UsedMacSummary(const HealthModel& health, Navigation& nav, UsedMacModel& um,
                               const UserDefaults& store, UrlOpener open, QWidget* parent)
    : QWidget(parent), health_(health), nav_(nav), um_(um), store_(store), open_(std::move(open)),
      refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    header_ = new PageHeader(L("Tổng kết kiểm tra"), QString());
    column->addWidget(header_);
    // Negative spacing pulls the banner up toward the header.
    column->addSpacing(-8);
    // Text and level stay empty and warn until refresh shows or hides the banner.
    banner_ = new Notice(QString(), Level::warn);
    column->addWidget(banner_);

    // The results beside the sheet's column; stacked when the pane is narrow.
    auto* pair = new QWidget;
    auto* layout = new PairRow(PairRowSpec{14, 620, 290, 290}, pair);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makeStepList());
    layout->addWidget(makeSideColumn());
    column->addWidget(pair);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new Scroller(8, content, this));

    connect(&um_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    connect(&health_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    refresh();
}

QWidget* UsedMacSummary::makeStepList()
{
    auto* card = new Card(10);
    // Row i of the card, and index i of titles_, pills_ and notes_, belong to
    // UsedSteps::allCases()[i].
    for (UsedStep step : UsedSteps::allCases()) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(6, 4, 6, 4);
        line->setSpacing(10);
        // Every name at one size: a long one takes a second line.
        TextStyle titleStyle{12.5, QFont::Normal, Tone::primaryText()};
        titleStyle.wrap = true;
        titleStyle.maxLines = 2;
        auto* title = new TextLabel(UsedSteps::title(step, health_.report().machine), titleStyle);
        title->setFixedWidth(150);
        line->addWidget(title, 0, Qt::AlignVCenter);
        // The pill shows the empty result until the first refresh sets its text and level.
        auto* pill = new Pill(label(StepResult::none), Level::warn);
        line->addWidget(pill, 0, Qt::AlignVCenter);
        // The note keeps to one line and gives way first: cut at the row's end, whole in its tooltip.
        auto* note = new TextLabel(QString(), 11.5, QFont::Normal, Tone::mutedText());
        note->setObjectName(QStringLiteral("summaryNote"));
        // An ignored horizontal size keeps a long note from widening the row; it takes whatever
        // width is left.
        note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(note, 1, Qt::AlignVCenter);
        card->addWidget(row);
        // A hairline follows every row, the last one included.
        auto* divider = new Hairline(Tone::divider().faded(0.4));
        card->addWidget(divider);
        titles_.append(title);
        pills_.append(pill);
        notes_.append(note);
    }
    return card;
}

QWidget* UsedMacSummary::makeSideColumn()
{
    auto* side = new QWidget;
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* sheetCard = new Card(18);
    sheetCard->addWidget(new CardTitle(L("Phiếu kiểm tra máy cũ (PDF)")));
    // The check box and its text ignore the mouse, so the whole line is one button.
    fullSerial_ = new PlainButton;
    auto* toggle = new QHBoxLayout(fullSerial_);
    toggle->setContentsMargins(0, 0, 0, 0);
    toggle->setSpacing(4);
    // The box starts at the model's value; later it follows refresh, never its own clicks.
    fullSerialBox_ = new CheckBox(um_.fullSerialInSheet());
    fullSerialBox_->setAttribute(Qt::WA_TransparentForMouseEvents);
    toggle->addWidget(fullSerialBox_, 0, Qt::AlignVCenter);
    auto* toggleText = wrapped(L("In đầy đủ serial trong phiếu"), 12.5, QFont::Normal, Tone::primaryText());
    toggleText->setAttribute(Qt::WA_TransparentForMouseEvents);
    toggle->addWidget(toggleText, 1, Qt::AlignVCenter);
    fullSerial_->setCursor(Qt::PointingHandCursor);
    connect(fullSerial_, &QAbstractButton::clicked, this,
            [this] { um_.setFullSerialInSheet(!um_.fullSerialInSheet()); });
    sheetCard->addWidget(fullSerial_);
    sheetCard->addWidget(wrapped(L("Mặc định serial được ẩn bớt."), 11, QFont::Normal, Tone::mutedText()));
    sheetCard->addSpacing(8);
    export_ = new GreenButton(L("Xuất PDF"), false);
    connect(export_, &QAbstractButton::clicked, this, &UsedMacSummary::exportSheet);
    sheetCard->addWidget(export_, 0, Qt::AlignLeft);
    status_ = wrapped(QString(), 11.5, QFont::Normal, Tone::mutedText());
    status_->setContentsMargins(0, 6, 0, 0);
    // Shows a note already stored in Navigation when the page is built, such as after a rebuild.
    showStatus();
    sheetCard->addWidget(status_);
    column->addWidget(sheetCard);

    auto* shopCard = new Card(18);
    auto* shopRow = new QHBoxLayout;
    shopRow->setSpacing(10);
    shopRow->addWidget(new IconSquare(QStringLiteral("bag.fill"), Tone::grey(0.2, 0.34).now(), 32), 0,
                       Qt::AlignVCenter);
    auto* shopTexts = new QVBoxLayout;
    shopTexts->setSpacing(2);
    shopTexts->addWidget(
        wrapped(L("Mua Mac cũ đã kiểm tra tại Quenmart"), 13, QFont::DemiBold, Tone::primaryText()));
    shopTexts->addWidget(
        wrapped(L("Máy đã qua quy trình kiểm tra của cửa hàng."), 11.5, QFont::Normal, Tone::mutedText()));
    shopRow->addLayout(shopTexts, 1);
    shopCard->addLayout(shopRow);
    shopCard->addSpacing(8);
    shop_ = new TextButton(0, 2);
    shop_->addText(L("Xem trên %@ →", MakerLinks::siteDomain()),
                   TextStyle{12.5, QFont::DemiBold, Tone::accent()});
    shop_->setCursor(Qt::PointingHandCursor);
    // The link hands the site's URL to the injected opener instead of opening it here.
    connect(shop_, &QAbstractButton::clicked, this, [this] { open_(makerSiteURL()); });
    shopCard->addWidget(shop_, 0, Qt::AlignLeft);
    column->addWidget(shopCard);

    valuation_ = new GreenButton(L("Định giá máy này →"), false);
    connect(valuation_, &QAbstractButton::clicked, this, [this] { nav_.go(Screen::valuation); });
    column->addWidget(valuation_, 0, Qt::AlignLeft);
    reset_ = new GreenButton(L("Làm lại từ đầu"), true);
    // Starting over is the model's job; this page changes only when its change signal arrives.
    connect(reset_, &QAbstractButton::clicked, this, [this] { um_.reset(); });
    column->addWidget(reset_, 0, Qt::AlignLeft);
    column->addStretch(1);
    return side;
}

void UsedMacSummary::setSaveFlow(PdfSavePanel::AskPath ask, std::function<void(const QString& path)> reveal)
{
    // Both replace the defaults: ask_ starts as the file dialog and reveal_ starts empty.
    ask_ = std::move(ask);
    reveal_ = std::move(reveal);
}

void UsedMacSummary::exportSheet()
{
    // The sheet prints the report's facts: it waits for the first scan, as the certificate does.
    if (health_.isPlaceholder())
        return;
    // Whatever the export returns becomes the screen's note, then the status line is redrawn from
    // it.
    nav_.setNote(UsedMacExport::exportInteractive(window(), health_.report(), um_, store_, ask_, reveal_));
    showStatus();
}

// The status is the screen's note: what the last export said, in the language of the moment.
void UsedMacSummary::showStatus()
{
    status_->setText(nav_.note().text());
    // An empty note hides the line instead of leaving a blank gap.
    status_->setVisible(!nav_.note().isEmpty());
}

void UsedMacSummary::refresh()
{
    const StepRecords& records = um_.records();
    header_->setTexts(L("Tổng kết kiểm tra"), SummaryRules::subtitle(SummaryRules::counts(records)));
    const auto banner = SummaryRules::banner(records);
    banner_->setVisible(banner.has_value());
    // Text and level are set only when there is a banner; a hidden banner keeps its old content.
    if (banner) {
        banner_->setText(banner->text);
        banner_->setLevel(banner->level);
    }
    for (qsizetype i = 0; i < pills_.size(); ++i) {
        const UsedStep step = UsedSteps::allCases()[size_t(i)];
        // Titles are set again on each refresh because they depend on the machine in the report.
        titles_[i]->setText(UsedSteps::title(step, health_.report().machine));
        const StepRecord r = um_.rec(step);
        pills_[i]->setText(label(r.result));
        pills_[i]->setLevel(SummaryRules::pillLevel(r.result));
        notes_[i]->setText(r.shownNote());
        // The note is cut at the row's end, so its tooltip holds the whole text.
        KitText::setPlainToolTip(notes_[i], r.shownNote());
    }
    fullSerialBox_->setOn(um_.fullSerialInSheet());
    // Keeps the button off until the first scan, the same condition exportSheet checks.
    export_->setEnabled(!health_.isPlaceholder());
}
