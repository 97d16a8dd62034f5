/*
 * Builds the performance tab's three cards once and afterwards only updates their widgets in
 * place. The constructor creates every widget and keeps pointers to the ones refresh changes.
 * Reports from both test models reach refresh through one shared CoalescedCall rather than
 * directly. refresh reads the models and the stored results and passes the raw state through
 * PerfRules, which returns the texts, indexes, values and flags to show; the view keeps no test
 * state of its own. Each start button is disabled while the other card's test runs, and a
 * non-spontaneous show asks the RAM model to reload its facts.
 */
#include "perf/views/perf_view.h"

#include "foundation/lang.h"
#include "kit/coalesced_call.h"
#include "kit/views/bar.h"
#include "kit/views/card.h"
#include "kit/views/card_row.h"
#include "kit/views/green_button.h"
#include "kit/views/hover.h"
#include "kit/views/kit_text.h"
#include "kit/views/layout_parts.h"
#include "kit/views/page_header.h"
#include "kit/views/scroller.h"
#include "kit/views/segmented.h"
#include "kit/views/ssd_detail_grid.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_label.h"
#include "perf/perf_rules.h"
#include "perf/perf_store.h"
#include "perf/ram_test_model.h"
#include "perf/speed_test_model.h"
#include "perf/views/speed_gauge.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// A button's enabled state, set only when it changes (a press in flight keeps its state).
void enable(QWidget* w, bool on)
{
    if (w->isEnabled() != on)
        w->setEnabled(on);
}

} // namespace

// The models and the store are held by reference, so they must outlive the view.
PerfView::PerfView(SpeedTestModel& sp, RAMTestModel& rm, const UserDefaults& store, QWidget* parent)
    : QWidget(parent), sp_(sp), rm_(rm), store_(store),
      refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    // The cards go into a separate content widget that the Scroller below wraps, so a short window
    // scrolls the cards instead of squeezing them.
    auto* content = new QWidget;
    auto* page = column(content, 14);
    page->setContentsMargins(0, 0, 0, 6);
    auto* header = new PageHeader(
        L("Hiệu năng"), L("Đo tốc độ SSD và kiểm tra nhanh RAM ngay trên máy — không gửi dữ liệu đi đâu."));
    header->layout()->setContentsMargins(0, 0, 0, 14);
    page->addWidget(header);
    // Each make call fills the member pointers that refresh dereferences, so all three must run
    // before the first refresh at the end of the constructor; their order here is the order on
    // screen.
    page->addWidget(makeSpeedCard());
    page->addWidget(makeRAMCard());
    page->addWidget(makeHistoryCard());
    // The stretch takes any spare height, so the cards stay packed at the top when they are
    // shorter than the viewport.
    page->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new Scroller(8, content, this));

    // Either model's changed signal only requests refreshLater_; it does not call refresh itself.
    connect(&sp_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    connect(&rm_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    // Fills every widget from the models' current state at once; without it the cards would show
    // empty labels until the first report arrives.
    refresh();
}

// Puts the two gauges on one side of a CardRow and the progress, status, controls and notes on the
// other, keeping pointers to every widget that refreshSpeed changes.
QWidget* PerfView::makeSpeedCard()
{
    auto* card = new Card(18);
    card->addWidget(new CardTitle(L("Tốc độ đọc/ghi SSD")));

    auto* body = new QWidget;
    auto* row = new CardRow(CardRowSpec{20, 360, 320}, body);
    auto* gauges = new QWidget;
    auto* gaugeLine = new QHBoxLayout(gauges);
    gaugeLine->setContentsMargins(0, 0, 0, 0);
    gaugeLine->setSpacing(8);
    // A stretch on both sides of the pair centres the two gauges in their half of the row.
    gaugeLine->addStretch(1);
    write_ = new SpeedGauge(L("Ghi"), PerfRules::kGaugeMax, Theme::orange());
    KitText::setPlainToolTip(write_, L("Tốc độ ghi tuần tự: ghi file lớn liên tục, bỏ qua bộ nhớ đệm."));
    gaugeLine->addWidget(write_);
    read_ = new SpeedGauge(L("Đọc"), PerfRules::kGaugeMax, Theme::green2());
    KitText::setPlainToolTip(read_, L("Tốc độ đọc tuần tự của cùng file vừa ghi, bỏ qua bộ nhớ đệm."));
    gaugeLine->addWidget(read_);
    gaugeLine->addStretch(1);
    row->addWidget(gauges);

    auto* side = new QWidget;
    auto* sideColumn = column(side, 0);
    sideColumn->addStretch(1);
    // The bar sits inside its own widget so refreshSpeed can hide or show it with a single
    // setVisible.
    speedRunning_ = new QWidget;
    auto* running = column(speedRunning_, 4);
    speedBar_ = new Bar(0, Theme::green2());
    speedBar_->setTopPadding(0);
    running->addWidget(speedBar_);
    sideColumn->addWidget(speedRunning_);
    speedStatus_ = wrapped(12, Tone::mutedText());
    sideColumn->addWidget(speedStatus_);
    sideColumn->addSpacing(10);
    auto* controls = new QHBoxLayout;
    controls->setSpacing(10);
    // The picker's index comes from the model's size through sizeIndex, and a pick goes back
    // through sizeAt to the model; refreshSpeed re-selects from the model, so the model stays the
    // source of the shown size.
    sizes_ = new Segmented(PerfRules::sizeItems(), PerfRules::sizeIndex(sp_.sizeGB()));
    sizes_->setMinimumWidth(190);
    connect(sizes_, &Segmented::picked, this, [this](int i) { sp_.setSizeGB(PerfRules::sizeAt(i)); });
    controls->addWidget(sizes_, 0, Qt::AlignVCenter);
    controls->addStretch(1);
    // Cancel and start share one slot in the row; refreshSpeed shows exactly one of them,
    // depending on whether the test runs.
    speedCancel_ = new GreenButton(L("Huỷ"), true);
    // Cancelling only sets the model's cancel object; the buttons swap back once the model reports
    // and refreshSpeed runs.
    connect(speedCancel_, &QAbstractButton::clicked, this, [this] { sp_.cancel()->set(); });
    controls->addWidget(speedCancel_, 0, Qt::AlignVCenter);
    speedStart_ = new GreenButton(L("Kiểm tra tốc độ"), false);
    connect(speedStart_, &QAbstractButton::clicked, this, [this] { sp_.start(); });
    controls->addWidget(speedStart_, 0, Qt::AlignVCenter);
    sideColumn->addLayout(controls);
    speedMessage_ = wrapped(12, Tone::level(Level::warn));
    speedMessage_->setContentsMargins(0, 6, 0, 0);
    sideColumn->addWidget(speedMessage_);
    auto* note = wrapped(11, Tone::mutedText());
    note->setContentsMargins(0, 8, 0, 0);
    // The note is set once here and is never changed by a refresh.
    note->setText(PerfRules::speedNote());
    sideColumn->addWidget(note);
    sideColumn->addStretch(1);
    row->addWidget(side);
    card->addWidget(body);
    return card;
}

// The memory facts go on one side of the row; on the other, a progress block, a result block, the
// pass controls and the notes are stacked, and refreshRAM shows or fills each of them.
QWidget* PerfView::makeRAMCard()
{
    auto* card = new Card(18);
    card->addWidget(new CardTitle(L("Kiểm tra RAM nhanh")));
    auto* body = new QWidget;
    auto* row = new CardRow(CardRowSpec{22, 280, 380}, body);

    auto* facts = new QWidget;
    auto* factsColumn = column(facts, 0);
    grid_ = new SSDDetailGrid(1);
    factsColumn->addWidget(grid_);
    slots_ = wrapped(11, Tone::mutedText());
    slots_->setContentsMargins(0, 4, 0, 0);
    factsColumn->addWidget(slots_);
    factsColumn->addStretch(1);
    row->addWidget(facts);

    auto* test = new QWidget;
    auto* testColumn = column(test, 0);
    // The run line, errors line, bar and claim line are grouped so that refreshRAM can show them
    // together only while the test runs.
    ramProgress_ = new QWidget;
    auto* progress = column(ramProgress_, 0);
    auto* lines = new QHBoxLayout;
    runLine_ = new TextLabel(QString(), 12.5, QFont::DemiBold, Tone::primaryText());
    lines->addWidget(runLine_);
    lines->addStretch(1);
    errorsLine_ = new TextLabel(QString(), 12.5, QFont::DemiBold, Tone::level(Level::ok));
    lines->addWidget(errorsLine_);
    progress->addLayout(lines);
    ramBar_ = new Bar(0, Theme::green2());
    progress->addWidget(ramBar_);
    progress->addSpacing(4);
    claimLine_ = new TextLabel(QString(), 11.5, QFont::Normal, Tone::mutedText());
    progress->addWidget(claimLine_);
    testColumn->addWidget(ramProgress_);

    // The result block is shown only when PerfRules::ramShown returns something to show.
    result_ = new QWidget;
    auto* resultColumn = column(result_, 6);
    auto* verdictLine = new QHBoxLayout;
    verdictLine->setSpacing(10);
    // The icon starts as the passed seal; refreshRAM swaps its symbol and tone whenever there are
    // errors.
    resultIcon_ = new SymbolLabel(QStringLiteral("checkmark.seal.fill"), 26, Tone::level(Level::ok));
    verdictLine->addWidget(resultIcon_, 0, Qt::AlignVCenter);
    auto* verdictTexts = new QVBoxLayout;
    verdictTexts->setSpacing(1);
    verdict_ = wrapped(16, Tone::primaryText(), QFont::Bold);
    verdictTexts->addWidget(verdict_);
    detail_ = wrapped(11.5, Tone::mutedText());
    verdictTexts->addWidget(detail_);
    advice_ = wrapped(11.5, Tone::primaryText());
    // The advice text is fixed; refreshRAM only shows it when the shown result has errors.
    advice_->setText(PerfRules::adviceText());
    verdictTexts->addWidget(advice_);
    verdictLine->addLayout(verdictTexts, 1);
    resultColumn->addLayout(verdictLine);
    auto* rates = new QHBoxLayout;
    rates->setSpacing(18);
    writeRate_ = new TextLabel(QString(), 12.5, QFont::DemiBold, Tone::primaryText());
    KitText::setPlainToolTip(writeRate_, L("Băng thông ghi RAM đo được khi điền mẫu kiểm tra (một luồng)."));
    rates->addWidget(writeRate_);
    readRate_ = new TextLabel(QString(), 12.5, QFont::DemiBold, Tone::primaryText());
    KitText::setPlainToolTip(readRate_, L("Băng thông đọc + so sánh mẫu (một luồng)."));
    rates->addWidget(readRate_);
    rates->addStretch(1);
    resultColumn->addLayout(rates);
    note_ = wrapped(11, Tone::mutedText());
    resultColumn->addWidget(note_);
    testColumn->addWidget(result_);

    testColumn->addSpacing(10);
    auto* controls = new QHBoxLayout;
    controls->setSpacing(10);
    // The picker is zero-based and the pass count starts at one: with 3 passes the model's count
    // selects index 2, and picking index 0 sets 1 pass.
    passes_ = new Segmented(PerfRules::passItems(), rm_.passes() - 1);
    connect(passes_, &Segmented::picked, this, [this](int i) { rm_.setPasses(i + 1); });
    controls->addWidget(passes_, 0, Qt::AlignVCenter);
    controls->addStretch(1);
    ramCancel_ = new GreenButton(L("Huỷ"), true);
    // Same pattern as the speed card: only the model's cancel object is set, and the refresh that
    // follows swaps the buttons.
    connect(ramCancel_, &QAbstractButton::clicked, this, [this] { rm_.cancel()->set(); });
    controls->addWidget(ramCancel_, 0, Qt::AlignVCenter);
    ramStart_ = new GreenButton(L("Kiểm tra RAM"), false);
    connect(ramStart_, &QAbstractButton::clicked, this, [this] { rm_.start(); });
    controls->addWidget(ramStart_, 0, Qt::AlignVCenter);
    testColumn->addLayout(controls);
    ramMessage_ = wrapped(12, Tone::level(Level::warn));
    ramMessage_->setContentsMargins(0, 6, 0, 0);
    testColumn->addWidget(ramMessage_);
    budget_ = wrapped(11, Tone::mutedText());
    budget_->setContentsMargins(0, 8, 0, 0);
    testColumn->addWidget(budget_);
    testColumn->addStretch(1);
    row->addWidget(test);
    card->addWidget(body);
    return card;
}

// Creates a fixed pool of kHistoryRows rows up front; refreshHistory fills or hides these rows and
// never creates or deletes widgets.
QWidget* PerfView::makeHistoryCard()
{
    auto* card = new Card(18);
    card->addWidget(new CardTitle(L("Lịch sử đo")));
    for (int i = 0; i < PerfRules::kHistoryRows; ++i) {
        // Value-initialising the row sets every pointer to null before each one is assigned.
        HistoryRow r{};
        r.row = new QWidget;
        auto* line = new QHBoxLayout(r.row);
        line->setContentsMargins(4, 5, 4, 5);
        line->setSpacing(8);
        r.icon = new SymbolLabel(QStringLiteral("internaldrive.fill"), 13, Tone::level(Level::ok));
        r.icon->setFrameWidth(20);
        line->addWidget(r.icon, 0, Qt::AlignVCenter);
        r.when = new TextLabel(QString(), 12.5, QFont::Normal, Tone::secondaryText());
        // The fixed width lines the summaries up in one column across all rows.
        r.when->setFixedWidth(150);
        line->addWidget(r.when, 0, Qt::AlignVCenter);
        r.summary = new TextLabel(QString(), 12.5, QFont::Normal, Tone::primaryText());
        line->addWidget(r.summary, 0, Qt::AlignVCenter);
        line->addStretch(1);
        hoverRow(r.row, QString(), 9, false);
        card->addWidget(r.row);
        rows_.append(r);
    }
    // The card itself is kept so that refreshHistory can hide it whole when nothing is stored.
    history_ = card;
    return card;
}

// Qt marks show events that come from the window system as spontaneous; only a show the program
// itself causes, such as opening this tab, reloads the RAM facts.
void PerfView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        rm_.refresh();
}

// Every widget is set from the models' current state on each call, so an extra call changes
// nothing; the three parts do not depend on one another's order.
void PerfView::refresh()
{
    refreshSpeed();
    refreshRAM();
    refreshHistory();
}

void PerfView::refreshSpeed()
{
    const bool running = sp_.running();
    const SpeedProgress& prog = sp_.prog();
    // PerfRules::gauges decides, from the running flag, the live progress and the last result,
    // which value each gauge shows and which phase is marked active.
    const PerfRules::Gauges g = PerfRules::gauges(running, prog, sp_.last());
    write_->setValue(g.write);
    write_->setActive(g.writeActive);
    read_->setValue(g.read);
    read_->setActive(g.readActive);

    speedRunning_->setVisible(running);
    speedBar_->setValue(PerfRules::speedBar(prog));
    // The status text can be empty, for instance before any run, and it is then hidden.
    const QString status = PerfRules::speedStatus(running, prog, sp_.sizeGB(), sp_.last());
    speedStatus_->setText(status);
    speedStatus_->setVisible(!status.isEmpty());
    // While the test runs, the bar sits directly above the status; when the bar is hidden, a 6 px
    // top margin takes its place. The margins are set only when they differ.
    const QMargins statusMargins(0, running ? 0 : 6, 0, 0);
    if (speedStatus_->contentsMargins() != statusMargins)
        speedStatus_->setContentsMargins(statusMargins);

    // The picker is re-selected from the model on every refresh, so it shows the model's size
    // whatever set that size.
    sizes_->setSelected(PerfRules::sizeIndex(sp_.sizeGB()));
    enable(sizes_, !running);
    speedCancel_->setVisible(running);
    speedStart_->setVisible(!running);
    // The start button is disabled while the RAM test runs; refreshRAM disables RAM start the same
    // way while this test runs.
    enable(speedStart_, !rm_.running());
    speedMessage_->setText(sp_.message());
    speedMessage_->setVisible(!sp_.message().isEmpty());
}

void PerfView::refreshRAM()
{
    const RAMInfo& info = rm_.info();
    // The memory facts are rebuilt on every refresh, including refreshes caused by speed test
    // reports.
    grid_->setRows(PerfRules::ramRows(info));
    const QString slotText = PerfRules::slotsLine(info.slots);
    slots_->setText(slotText);
    slots_->setVisible(!slotText.isEmpty());

    const bool running = rm_.running();
    const RAMProgress& prog = rm_.prog();
    ramProgress_->setVisible(running);
    runLine_->setText(PerfRules::runLine(prog));
    // The tooltip names the pattern the current pass writes.
    KitText::setPlainToolTip(runLine_, PerfRules::patternName(prog.pattern));
    errorsLine_->setText(PerfRules::errorsLine(prog.errors));
    // The errors line uses the ok tone only at zero errors; any error count switches it to the bad
    // tone.
    errorsLine_->setTone(Tone::level(prog.errors == 0 ? Level::ok : Level::bad));
    ramBar_->setValue(prog.fraction);
    claimLine_->setText(PerfRules::claimLine(prog.allocatedGB));

    // ramShown picks the block from the running flag, the model's current result and its last
    // stored one; nullopt hides the whole block and leaves its labels unchanged.
    const std::optional<PerfRules::ResultBlock> block =
        PerfRules::ramShown(running, rm_.result(), rm_.last());
    result_->setVisible(block.has_value());
    if (block) {
        const bool errors = block->errors != 0;
        resultIcon_->setSymbol(errors ? QStringLiteral("xmark.octagon.fill")
                                      : QStringLiteral("checkmark.seal.fill"));
        resultIcon_->setTone(Tone::level(errors ? Level::bad : Level::ok));
        verdict_->setText(PerfRules::verdictText(block->errors));
        verdict_->setTone(errors ? Tone::level(Level::bad) : Tone::primaryText());
        detail_->setText(PerfRules::detailText(*block));
        advice_->setVisible(block->errors > 0);
        writeRate_->setText(PerfRules::writeText(block->w));
        readRate_->setText(PerfRules::readText(block->rd));
        note_->setText(block->note);
        note_->setVisible(!block->note.isEmpty());
    }

    passes_->setSelected(rm_.passes() - 1);
    enable(passes_, !running);
    ramCancel_->setVisible(running);
    ramStart_->setVisible(!running);
    // RAM start needs the speed test idle and, through ramCanStart, enough available memory
    // measured against the model's cap.
    enable(ramStart_, !sp_.running() && PerfRules::ramCanStart(info.availableBytes, rm_.cap));
    ramMessage_->setText(rm_.message());
    ramMessage_->setVisible(!rm_.message().isEmpty());
    // The budget note is recomputed on every refresh because the available memory changes between
    // reports.
    budget_->setText(PerfRules::budgetNote(info.availableBytes, rm_.cap));
}

// The records are re-read from the store on every refresh. Row i shows record i: with 2 records,
// rows 0 and 1 are filled and every later row is hidden, and any records beyond the last row are
// not shown.
void PerfView::refreshHistory()
{
    const QList<PerfRecord> records = PerfStore::all(store_);
    // With no records at all, the whole card is hidden.
    history_->setVisible(!records.isEmpty());
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        const bool shown = i < records.size();
        rows_[i].row->setVisible(shown);
        // Hidden rows keep their old text; only their visibility changes.
        if (!shown)
            continue;
        const PerfRecord& r = records[i];
        rows_[i].icon->setSymbol(PerfRules::historyIcon(r.kind));
        rows_[i].when->setText(PerfRules::historyWhen(r.date));
        rows_[i].summary->setText(PerfRules::historySummary(r));
    }
}

// isHidden reports only an explicit hide, not an ancestor's, so the count stays right even while
// the view itself is not on screen.
int PerfView::historyRows() const
{
    int n = 0;
    for (const HistoryRow& r : rows_)
        n += r.row->isHidden() ? 0 : 1;
    return n;
}
