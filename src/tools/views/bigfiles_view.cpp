/*
 * Builds the large-file and duplicate screen and keeps it in step with ToolsModel. A header, a tab
 * switch, two scan buttons, a line of unreadable names and a notice sit above a stacked layout
 * with two pages: one lists files over a threshold, the other finds duplicate groups. Every
 * control calls the model, and the model's changed signal reaches refresh through a CoalescedCall.
 * refresh sets the shared parts, then runs refreshLarge and refreshDups. Each of these rebuilds
 * its RowStack only when the model's list version has moved on; otherwise it refills just the rows
 * already built whose tick no longer matches the picks.
 */
#include "tools/views/bigfiles_view.h"

#include "foundation/lang.h"
#include "foundation/scan_progress.h"
#include "kit/coalesced_call.h"
#include "kit/theme.h"
#include "kit/views/card.h"
#include "kit/views/green_button.h"
#include "kit/views/hairline.h"
#include "kit/views/kit_text.h"
#include "kit/views/layout_parts.h"
#include "kit/views/notice.h"
#include "kit/views/page_header.h"
#include "kit/views/press_style.h"
#include "kit/views/row_stack.h"
#include "kit/views/scan_panel.h"
#include "kit/views/scroller.h"
#include "kit/views/segmented.h"
#include "kit/views/term_label.h"
#include "kit/views/text_label.h"
#include "tools/tools_model.h"
#include "tools/tools_rules.h"
#include "tools/views/file_row.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// Lets a card's content take the card's whole height (a list that scrolls inside it).
// A threshold chip: its label in a one-point capsule outline, green when chosen.
class Chip : public PlainButton {
public:
    explicit Chip(const QString& label, QWidget* parent = nullptr) : PlainButton(parent), label_(label)
    {
        setCursor(Qt::PointingHandCursor);
    }
    // Returns early when the state is unchanged, so refreshLarge can call this on every chip each
    // time without causing repaints.
    void setChosen(bool chosen)
    {
        if (chosen == chosen_)
            return;
        chosen_ = chosen;
        update();
    }
    bool chosen() const { return chosen_; }
    // The width is the label's advance in the same 12-point DemiBold font that paintEvent uses,
    // plus 24 px of padding; the height is fixed at 24. For example, a label 40 px wide gives a
    // 64×24 chip.
    QSize sizeHint() const override
    {
        const QFontMetricsF fm(KitText::font(12, QFont::DemiBold));
        return QSize(int(fm.horizontalAdvance(label_)) + 24, 24);
    }
    // The minimum equals the hint, so a crowded chips row cannot squeeze a chip below its label's
    // width.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor c = chosen_ ? Tone::green().now() : Tone::secondaryText().now();
        // A half-pixel inset keeps the 1-px outline inside the widget, so neither side is clipped.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // The outline turns green only when the chip is chosen; otherwise it uses the divider tone
        // while the text stays in the secondary tone.
        p.setPen(QPen(chosen_ ? c : Tone::divider().now(), 1));
        // A corner radius of half the height gives the capsule's round ends.
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        p.setPen(c);
        p.setFont(KitText::font(12, QFont::DemiBold));
        p.drawText(rect(), Qt::AlignCenter, label_);
    }

private:
    QString label_;
    bool chosen_ = false;
};

// A row of a duplicate group's card: the header line and its file rows.
class GroupCard : public Card {
public:
    GroupCard() : Card(6)
    {
        // Header line: the group's title on the left and its hash on the right, pushed apart by
        // the stretch.
        auto* head = new QHBoxLayout;
        head->setContentsMargins(10, 6, 10, 0);
        title = new TextLabel(QString(), TextStyle{11.5, QFont::DemiBold, Tone::primaryText()});
        head->addWidget(title);
        head->addStretch(1);
        TextStyle hashStyle{10.5, QFont::Normal, Tone::mutedText()};
        hash = new TextLabel(QString(), hashStyle);
        head->addWidget(hash);
        addLayout(head);
    }
    // title and hash are written by fillGroup each time the card is filled.
    TextLabel* title;
    TextLabel* hash;
    // One FileRow per file of the group, in the group's order. fillGroup grows or trims this list
    // and the card's widgets together, so rows[0] is always the keeper row.
    QList<FileRow*> rows;
};

} // namespace

BigFilesView::BigFilesView(ToolsModel& tools, QWidget* parent) : QWidget(parent), m_(tools)
{
    // Model changes reach refresh through this object's request slot, connected at the end of the
    // constructor, rather than through a direct connection.
    refreshLater_ = new CoalescedCall([this] { refresh(); }, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    header_ = new PageHeader(L("File lớn & trùng"), QString());
    column->addWidget(header_);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(10);
    tabs_ = new Segmented({L("File lớn"), L("File trùng")}, 0);
    // A pick only tells the model. The shown page and the tab's selection change when refresh
    // reads fileTab back.
    connect(tabs_, &Segmented::picked, this, [this](int i) { m_.setFileTab(i); });
    controls->addWidget(tabs_);
    controls->addStretch(1);
    scan_ = new GreenButton(L("Quét ngay"), false);
    rescan_ = new GreenButton(L("Quét lại"), true);
    // Both buttons start the same scan. refresh shows exactly one of them, chosen by the rules'
    // ghost flag.
    for (GreenButton* b : {scan_, rescan_}) {
        connect(b, &QAbstractButton::clicked, this, [this] { m_.scanFiles(); });
        controls->addWidget(b);
    }
    column->addLayout(controls);

    // This line stays hidden until the last scan reports names it could not read.
    TextStyle skippedStyle{12, QFont::Normal, Tone::level(Level::warn)};
    skippedStyle.wrap = true;
    unreadableNames_ = new TextLabel(QString(), skippedStyle);
    column->addWidget(unreadableNames_);

    notice_ = new Notice(QString(), Level::ok);
    column->addWidget(notice_);

    // Page 0 is the large-file list and page 1 is the duplicate finder. refresh picks the page by
    // index from fileTab, so this order must stay.
    pages_ = new QStackedLayout;
    pages_->addWidget(buildLarge());
    pages_->addWidget(buildDups());
    column->addLayout(pages_, 1);

    // The connection comes before the first refresh, and that refresh fills the view from the
    // model's current state, since no change signal has arrived yet.
    connect(&m_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    refresh();
}

QWidget* BigFilesView::buildLarge()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* chipsRow = new QHBoxLayout;
    chipsRow->setSpacing(8);
    chipsRow->addWidget(new TextLabel(L("Lớn hơn"), TextStyle{12.5, QFont::Normal, Tone::mutedText()}));
    // One chip per rule threshold, appended to chips_ in the same order. refreshLarge pairs
    // chips_[i] with chips()[i] by index, so both lists must keep matching order and length.
    for (const BigFilesRules::Chip& c : BigFilesRules::chips()) {
        auto* chip = new Chip(c.label);
        // The byte count is captured by value, so a click sets the threshold this chip was built
        // for.
        const std::int64_t bytes = c.bytes;
        connect(chip, &QAbstractButton::clicked, this, [this, bytes] { m_.setThreshold(bytes); });
        chipsRow->addWidget(chip);
        chips_.append(chip);
    }
    chipsRow->addStretch(1);
    count_ = new TextLabel(QString(), TextStyle{12.5, QFont::DemiBold, Tone::primaryText()});
    chipsRow->addWidget(count_);
    column->addLayout(chipsRow);

    auto* card = new Card(0);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    TextStyle textStyle{13, QFont::Normal, Tone::mutedText()};
    textStyle.wrap = true;
    // largeText_ and largeScroll_ share the card. refreshLarge shows the text when the rules give
    // a message for the state (no scan, scanning, empty list) and shows the scroller otherwise.
    largeText_ = new TextLabel(QString(), textStyle);
    largeText_->setContentsMargins(14, 14, 14, 14);
    card->addWidget(largeText_);
    largeRows_ = new RowStack(0, Qt::AlignTop, true);
    largeScroll_ = new Scroller(8, largeRows_);
    card->addWidget(largeScroll_, 1);
    fillHeight(card);
    column->addWidget(card, 1);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(10);
    // The title and enabled state are set by refreshLarge from the number and size of the picked
    // files.
    trashLarge_ = new GreenButton(QString(), false);
    connect(trashLarge_, &QAbstractButton::clicked, this, [this] { m_.trashLarge(); });
    footer->addWidget(trashLarge_);
    TextStyle noteStyle{11.5, QFont::Normal, Tone::mutedText()};
    noteStyle.wrap = true;
    footer->addWidget(new TextLabel(L("Mặc định không chọn file nào. Hãy xem kỹ trước khi xoá."), noteStyle),
                      1);
    column->addLayout(footer);
    return page;
}

// Builds three parts that take turns on the page: the intro card before any search, the progress
// card while searching, and the results. refreshDups shows only the one that fits the model's
// state.
QWidget* BigFilesView::buildDups()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // Before any search.
    dupIntro_ = new Card(16);
    auto* intro = new QHBoxLayout;
    intro->setSpacing(12);
    TextStyle introStyle{13, QFont::Normal, Tone::mutedText()};
    introStyle.wrap = true;
    intro->addWidget(
        new TextLabel(L("So sánh nội dung các file trên 1 MB có cùng dung lượng. Chạy nền, huỷ được "
                        "bất cứ lúc nào."),
                      introStyle),
        1);
    find_ = new GreenButton(L("Tìm file trùng"), false);
    connect(find_, &QAbstractButton::clicked, this, [this] { m_.findDuplicates(); });
    intro->addWidget(find_, 0, Qt::AlignVCenter);
    dupIntro_->addLayout(intro);
    column->addWidget(dupIntro_);

    // While searching.
    dupRunning_ = new Card(16);
    // The panel starts with empty progress; refreshDups fills it on each refresh while a search
    // runs. Its cancel callback asks the model to stop.
    dupPanel_ =
        new ScanPanel(L("Đang tìm file giống hệt nhau"), ScanProgress{}, [this] { m_.cancelDuplicates(); });
    dupRunning_->addWidget(dupPanel_);
    dupRunning_->addSpacing(6);
    dupRunning_->addWidget(new TermLabel(QStringLiteral("SHA-256"), std::nullopt, 11.5, QFont::Normal));
    column->addWidget(dupRunning_);

    // The groups.
    dupResults_ = new QWidget;
    auto* results = new QVBoxLayout(dupResults_);
    results->setContentsMargins(0, 0, 0, 0);
    results->setSpacing(12);
    auto* summary = new QHBoxLayout;
    dupSummary_ = new TextLabel(QString(), TextStyle{13, QFont::DemiBold, Tone::primaryText()});
    summary->addWidget(dupSummary_, 1);
    findAgain_ = new GreenButton(L("Tìm lại"), true);
    connect(findAgain_, &QAbstractButton::clicked, this, [this] { m_.findDuplicates(); });
    summary->addWidget(findAgain_);
    results->addLayout(summary);
    // Each row of this stack is a GroupCard built and refilled by fillGroup.
    groupRows_ = new RowStack(10, Qt::AlignTop, true);
    results->addWidget(new Scroller(8, groupRows_), 1);
    // Title and enabled state come from refreshDups, which also disables it while files are being
    // moved.
    trashDup_ = new GreenButton(QString(), false);
    connect(trashDup_, &QAbstractButton::clicked, this, [this] { m_.trashDuplicates(); });
    results->addWidget(trashDup_, 0, Qt::AlignLeft);
    column->addWidget(dupResults_, 1);

    // This filler is shown only alongside the intro card. It takes the page's spare height so the
    // intro keeps its natural height at the top.
    dupIntroSpace_ = new QWidget;
    dupIntroSpace_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    column->addWidget(dupIntroSpace_, 1);
    return page;
}

void BigFilesView::refresh()
{
    const bool hasScan = m_.fileScan().has_value();
    // The subtitle gets the scanned-file count only when a scan result exists, and nullopt
    // otherwise, so the rules can tell "never scanned" from a scan of zero files.
    header_->setTexts(
        L("File lớn & trùng"),
        BigFilesRules::subtitle(m_.fileScanning(), m_.fileProgress(),
                                hasScan ? std::optional<int>(m_.fileScan()->scannedFiles) : std::nullopt));
    // Any tab value other than 0 maps to the duplicates tab, matching the page index set further
    // down.
    tabs_->setSelected(m_.fileTab() == 0 ? 0 : 1);
    const BigFilesRules::ScanButton scan = BigFilesRules::scanButton(hasScan, m_.fileScanning());
    scan_->setTitle(scan.title);
    // A non-ghost state shows scan_ with the title from the rules; a ghost state shows rescan_
    // with its fixed title instead.
    scan_->setVisible(!scan.ghost);
    rescan_->setVisible(scan.ghost);
    // With no scan the count passed is 0. A nullopt from the rules hides the line and clears its
    // text.
    const std::optional<QString> skipped =
        BigFilesRules::unreadableNamesLine(hasScan ? m_.fileScan()->unreadableNames : 0);
    unreadableNames_->setText(skipped.value_or(QString()));
    unreadableNames_->setVisible(skipped.has_value());
    // The notice is hidden whenever the model's message is empty, whatever level was set.
    notice_->setText(m_.fileMsg());
    notice_->setLevel(m_.fileMsgLevel());
    notice_->setVisible(!m_.fileMsg().isEmpty());
    pages_->setCurrentIndex(m_.fileTab() == 0 ? 0 : 1);
    // Both pages are refreshed even though one is hidden, so switching tabs shows current data
    // without waiting for another change.
    refreshLarge();
    refreshDups();
}

void BigFilesView::refreshLarge()
{
    // A chip is chosen when its byte count equals the model's threshold exactly; if the threshold
    // matches no chip, none is shown as chosen.
    for (qsizetype i = 0; i < chips_.size(); ++i)
        static_cast<Chip*>(chips_[i])->setChosen(BigFilesRules::chips()[i].bytes == m_.threshold());
    count_->setText(BigFilesRules::countLine(m_.largeList().size(), m_.largeListBytes()));
    // A value from listText means there is no list to show (before a scan, while scanning, or with
    // nothing over the threshold), so the message replaces the scroller.
    const std::optional<QString> text =
        BigFilesRules::listText(m_.fileScan().has_value(), m_.fileScanning(), m_.largeList().isEmpty());
    largeText_->setText(text.value_or(QString()));
    largeText_->setVisible(text.has_value());
    largeScroll_->setVisible(!text);
    // largeVersion_ starts at -1. The first refresh therefore builds the rows unless the model's
    // version is also -1, and later builds happen only when the model hands out a new list.
    if (largeVersion_ != m_.largeVersion()) {
        // A new list: the rows are made again as they come into view.
        largeVersion_ = m_.largeVersion();
        // setRows receives the row count, a builder for a new row, and a refiller for a row that
        // is reused for another index.
        largeRows_->setRows(
            int(m_.largeList().size()),
            [this](int i) {
                // Each row is a box holding the FileRow over a hairline indented 44 px;
                // fillLargeRow later finds both by type inside the box.
                auto* box = new QWidget;
                auto* col = new QVBoxLayout(box);
                col->setContentsMargins(0, 0, 0, 0);
                col->setSpacing(0);
                auto* row = new FileRow([this](const QString& p) { return m_.homeRel(p); });
                col->addWidget(row);
                auto* line = new Hairline;
                auto* indent = new QHBoxLayout;
                indent->setContentsMargins(44, 0, 0, 0);
                indent->addWidget(line);
                col->addLayout(indent);
                fillLargeRow(row, i);
                return box;
            },
            [this](QWidget* box, int i) { fillLargeRow(box->findChild<FileRow*>(), i); });
    } else {
        // Ticks only: the rows that exist follow the picks.
        for (int i = 0; i < largeRows_->builtCount(); ++i)
            if (auto* row = largeRows_->rowAt(i)->findChild<FileRow*>())
                if (row->on() != m_.pickedLarge().contains(row->path()))
                    fillLargeRow(row, i);
    }
    // The trash button reflects the current picks whether or not the rows were rebuilt.
    const ButtonText b = BigFilesRules::trashLargeButton(m_.pickedLargeCount(), m_.pickedLargeBytes());
    trashLarge_->setTitle(b.title);
    trashLarge_->setEnabled(b.enabled);
}

void BigFilesView::fillLargeRow(FileRow* row, int index)
{
    // Does nothing for a missing row or an index past the list's end, for example after the list
    // has shrunk.
    if (!row || index >= m_.largeList().size())
        return;
    const BigFile& f = m_.largeList()[index];
    // Large-file rows are never keepers, so the tick is always shown. The toggle captures the file
    // by value, so it names this file even after the list changes.
    row->setFile(f, m_.pickedLarge().contains(f.url), false, [this, f] { m_.toggleLarge(f); });
    // The last file has no divider below it.
    if (QWidget* box = row->parentWidget())
        if (auto* line = box->findChild<Hairline*>())
            line->setVisible(index + 1 < m_.largeList().size());
}

// Picks one of the three duplicate-page states. While a search runs it feeds the progress panel;
// once groups exist it updates the summary, the group cards and the trash button.
void BigFilesView::refreshDups()
{
    const bool running = m_.dupRunning();
    const bool has = m_.dupGroups().has_value();
    // Running shows only the progress card. Not running with groups shows the results. Not running
    // without groups shows the intro and its filler.
    dupRunning_->setVisible(running);
    dupResults_->setVisible(!running && has);
    dupIntro_->setVisible(!running && !has);
    dupIntroSpace_->setVisible(!running && !has);
    if (running) {
        ScanProgress p;
        // Two phases. Grouping by size is always passed as done; the hashing phase counts as done
        // once the model's progress reaches 1.0.
        p.phases = {
            ScanPhase{QStringLiteral("size"), L("Gom các file cùng dung lượng…"),
                      L("Gom file cùng dung lượng"), 1.0, true},
            ScanPhase{QStringLiteral("hash"), L("Đang so sánh nội dung từng file (SHA-256)…"),
                      QStringLiteral("SHA-256"), 1.0, m_.dupProgress() >= 1.0},
        };
        p.started = m_.dupStarted();
        // The model's own fraction is passed to the panel as fractionOverride.
        p.fractionOverride = m_.dupProgress();
        dupPanel_->setProgress(p);
    }
    // Without groups the results widgets keep their last contents; they are hidden by the checks
    // above.
    if (!has)
        return;
    const QList<DupGroup>& groups = *m_.dupGroups();
    dupSummary_->setText(BigFilesRules::dupSummary(groups.size(), m_.dupFreeable()));
    // A new search is blocked while the model is moving files.
    findAgain_->setEnabled(!m_.dupMoving());
    // dupVersion_ works like largeVersion_: a new group list rebuilds the stack, and the same list
    // only refreshes ticks.
    if (dupVersion_ != m_.dupVersion()) {
        dupVersion_ = m_.dupVersion();
        groupRows_->setRows(
            int(groups.size()),
            [this](int i) {
                auto* card = new GroupCard;
                fillGroup(card, i);
                return card;
            },
            [this](QWidget* card, int i) { fillGroup(card, i); });
    } else {
        // A card is refilled as a whole as soon as one of its rows disagrees with the picks. The
        // break stops the same card from being refilled again.
        for (int i = 0; i < groupRows_->builtCount(); ++i) {
            // The cast relies on the builder above, which creates only GroupCards for this stack.
            auto* card = static_cast<GroupCard*>(groupRows_->rowAt(i));
            for (FileRow* row : std::as_const(card->rows))
                if (row->on() != m_.pickedDup().contains(row->path())) {
                    fillGroup(card, i);
                    break;
                }
        }
    }
    // The button's title and enabled state depend on the picked count, the picked bytes and
    // whether a move is under way.
    const ButtonText b =
        BigFilesRules::trashDupButton(m_.pickedDup().size(), m_.pickedDupBytes(), m_.dupMoving());
    trashDup_->setTitle(b.title);
    trashDup_->setEnabled(b.enabled);
}

void BigFilesView::fillGroup(QWidget* widget, int index)
{
    // The cast holds because groupRows_ only ever contains GroupCards.
    auto* card = static_cast<GroupCard*>(widget);
    // With no groups, or an index past the end, the card is left as it was.
    if (!m_.dupGroups() || index >= m_.dupGroups()->size())
        return;
    const DupGroup& g = (*m_.dupGroups())[index];
    card->title->setText(BigFilesRules::groupHeader(g.files.size(), g.size));
    card->hash->setText(BigFilesRules::hashText(g.hash));
    // Extra rows are deleted from the end, and missing ones are appended, so existing rows are
    // reused in order. For example, a card with 4 rows given a 2-file group deletes rows 3 and 2.
    while (card->rows.size() > g.files.size())
        delete card->rows.takeLast();
    while (card->rows.size() < g.files.size()) {
        auto* row = new FileRow([this](const QString& p) { return m_.homeRel(p); });
        card->addWidget(row);
        card->rows.append(row);
    }
    const bool moving = m_.dupMoving();
    for (qsizetype i = 0; i < g.files.size(); ++i) {
        const BigFile& f = g.files[i];
        // The first file of each group is the keeper: its row shows the lock and badge instead of
        // a tick. The toggle captures the group and the file by value.
        card->rows[i]->setFile(f, m_.pickedDup().contains(f.url), i == 0,
                               [this, g, f] { m_.toggleDup(g, f); });
        // Ticks are disabled while files are moving, so the picks cannot change under the move.
        card->rows[i]->tickButton()->setEnabled(!moving);
    }
}
