/*
 * Lists, on a sheet, every junk category's items with tick boxes that mirror the junk model's
 * selection, and writes each tick back to the model. refresh() rebuilds the list and records in
 * spans_ where each checkable category's rows sit. writeTick() uses those spans to map a ticked
 * row back to its item. The writing_ flag breaks the loop between model changes and the list's
 * tick signals. present() shows this widget in a sheet and stops following the model when the
 * sheet closes.
 */
#include "clean/views/clean_detail.h"

#include "clean/clean_rules.h"
#include "clean/junk_model.h"
#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "kit/item_list_model.h"
#include "kit/theme.h"
#include "kit/views/green_button.h"
#include "kit/views/item_list_view.h"
#include "kit/views/sheet.h"
#include "kit/views/text_label.h"
#include "platform/file_reveal.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Note ids carry this prefix, so the reveal button and the tick writers can tell notes from item
// rows, whose ids are paths.
const QString kNote = QStringLiteral("note:");

// iOS backups never get a box, whether or not their kind is picked.
bool boxed(JunkKind kind)
{
    return kind != JunkKind::iosBackup;
}

// A note on two lines: up to its first ": ", ". " or " — ", then the rest, so that it fits the sheet.
ListItem note(const QString& id, const QString& text, const QString& symbol)
{
    ListItem n;
    n.id = kNote + id;
    n.title = text;
    qsizetype cut = -1;
    qsizetype skip = 0;
    // The earliest mark wins. In "Skipped 3 items. No access", the ". " at index 15 gives the
    // title "Skipped 3 items." and the subtitle "No access". For ": " and " — " the mark is left
    // out of the title.
    for (const QString& mark : {QStringLiteral(": "), QStringLiteral(". "), QStringLiteral(" — ")}) {
        const qsizetype at = text.indexOf(mark);
        if (at > 0 && (cut < 0 || at < cut)) {
            cut = at;
            skip = mark.size();
        }
    }
    // A mark at index 0, or one that ends the text, leaves the note as a single line.
    if (cut > 0 && cut + skip < text.size()) {
        n.title = text.left(cut + (text.mid(cut, skip) == QStringLiteral(". ") ? 1 : 0));
        n.subtitle = text.mid(cut + skip);
    }
    n.symbol = symbol;
    n.tint = Theme::orange();
    n.checkable = false;
    return n;
}

} // namespace

// The list shows model_, and both are owned by this widget.
CleanDetail::CleanDetail(JunkModel& junk, QWidget* parent)
    : QWidget(parent), junk_(junk), model_(new ItemListModel(this)), list_(new ItemListView(model_))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    total_ = new TextLabel(QString(), 13, QFont::DemiBold, Tone::green());
    top->addWidget(total_, 1);
    reveal_ = new GreenButton(QString(), true);
    reveal_->setEnabled(false);
    top->addWidget(reveal_);
    column->addLayout(top);
    column->addWidget(list_, 1);
    list_->setMinimumHeight(300);

    connect(model_, &ItemListModel::tickedChanged, this, &CleanDetail::writeTick);
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& at) {
                const QString id = at.data(ItemListModel::IdRole).toString();
                // Enabled only on a real item row. Headers, notes and an empty selection keep the
                // button off.
                reveal_->setEnabled(!id.isEmpty() && !id.startsWith(kNote) && model_->find(id) &&
                                    model_->find(id)->kind == ListItem::Kind::row);
            });
    connect(reveal_, &QAbstractButton::clicked, this, [this] {
        const QString id = list_->currentIndex().data(ItemListModel::IdRole).toString();
        // A row's id is its item's path, so that path is what gets revealed.
        if (!id.isEmpty() && !id.startsWith(kNote))
            FileReveal::reveal(id);
    });
    // Every model change rebuilds the list unless this widget caused it (see writing_).
    connect(&junk_, &Observable::changed, this, &CleanDetail::refresh);
    refresh();
}

void CleanDetail::changeEvent(QEvent* event)
{
    // A language switch rebuilds the list so every text is retranslated.
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QWidget::changeEvent(event);
}

void CleanDetail::refresh()
{
    // Set before the writing_ check, so the button's title follows the language even when the
    // rebuild is skipped.
    reveal_->setTitle(L("Hiện trong thư mục"));
    // A model change caused by this widget's own write is not rebuilt: the boxes already show it.
    if (writing_)
        return;
    const JunkModel& m = junk_;
    const DateFormatter dates = fmt(QStringLiteral("dd/MM/yyyy"), QStringLiteral("yMMMd"));
    qsizetype lines = 0;
    for (const JunkCategory& c : m.junk())
        lines += 3 + c.skipped.size() + CleanRules::shownRows(c);
    QList<ListItem> items;
    items.reserve(lines);
    QSet<QString> ticked;
    spans_.clear();
    for (qsizetype ci = 0; ci < m.junk().size(); ++ci) {
        const JunkCategory& c = m.junk()[ci];
        ListItem head = ListItem::header(rawValue(c.kind), title(c.kind) + QStringLiteral(" · ") +
                                                               CleanRules::categoryFigure(c));
        items.append(head);
        if (c.kind == JunkKind::downloads)
            items.append(
                note(rawValue(c.kind) + QStringLiteral(":own"),
                     L("Đây là file của bạn (hợp đồng, bộ cài, PDF…), không phải rác. Mặc định không chọn gì "
                       "— chỉ đánh dấu file bạn chắc chắn không cần."),
                     QStringLiteral("info.circle")));
        for (qsizetype i = 0; i < c.skipped.size(); ++i)
            items.append(note(rawValue(c.kind) + QString::number(i), c.skipped[i].text(),
                              QStringLiteral("info.circle")));
        const bool kindPicked = m.selectedKinds().contains(c.kind);
        const int shown = CleanRules::shownRows(c);
        // Items of a kind that is not picked have no box here: the kind is picked on the screen.
        const bool checkable = boxed(c.kind) && (c.kind == JunkKind::downloads || kindPicked);
        // The span starts at the row count so far, which is where this category's first item row
        // will land.
        if (checkable)
            spans_.append({ci, int(items.size()), shown});
        for (int i = 0; i < shown; ++i) {
            const JunkItem& item = c.items[i];
            ListItem row;
            row.id = item.url;
            row.title = item.url.section(u'/', -1);
            if (c.kind == JunkKind::downloads && item.date)
                row.subtitle = dates.format(*item.date);
            row.size = fmtGB(item.size);
            row.filePath = item.url;
            row.checkable = checkable;
            // A download is on when it is picked. An item of another kind is on when its kind is
            // picked and it is not excluded.
            const bool on = c.kind == JunkKind::downloads
                                ? m.pickedDownloads().contains(item.url)
                                : kindPicked && !m.excludedItems().contains(item.url);
            row.ticked = row.checkable && on;
            if (row.ticked)
                ticked.insert(row.id);
            items.append(std::move(row));
        }
        // Items beyond the shown rows become one note. For example, 120 items with 100 shown gives
        // "… and 20".
        if (shown < c.items.size())
            items.append(note(rawValue(c.kind) + QStringLiteral(":more"),
                              L("… và %@ mục nhỏ hơn", c.items.size() - shown), QString()));
    }
    // Setting the items and the ticks can emit tickedChanged; with writing_ set, those signals
    // write nothing back to the model.
    writing_ = true;
    model_->setItems(std::move(items));
    model_->setTicked(ticked);
    writing_ = false;
    showTotal(m.selectedBytes());
}

void CleanDetail::showTotal(std::int64_t bytes)
{
    // Kept so that writeTick() can move the total by one item's size without asking the model
    // again.
    selected_ = bytes;
    total_->setText(L("Đã chọn %@", fmtGB(bytes)));
}

// One box: its path into or out of its set, and the total moved by its size.
void CleanDetail::writeTick(const QString& row)
{
    // A tick signal raised by refresh() itself is ignored.
    if (writing_)
        return;
    const JunkModel& m = junk_;
    const QModelIndex at = model_->indexOf(row);
    const JunkItem* item = nullptr;
    JunkKind kind = JunkKind::downloads;
    // Only a top-level row inside a span maps to an item. Its offset from the span's first row is
    // the item's index in that category.
    for (const Span& span : std::as_const(spans_)) {
        const int i = at.row() - span.first;
        if (at.isValid() && !at.parent().isValid() && i >= 0 && i < span.count &&
            span.category < m.junk().size()) {
            kind = m.junk()[span.category].kind;
            item = &m.junk()[span.category].items[i];
            break;
        }
    }
    // A row that does not map, or whose path no longer matches, means the list is out of step with
    // the model. All boxes are then written back instead.
    if (!item || item->url != row) {
        writeTicks();
        return;
    }
    const bool on = model_->isTicked(row);
    const std::int64_t size = item->size;
    writing_ = true;
    // Downloads are picked when ticked. Items of other kinds are excluded when unticked.
    const bool moved = kind == JunkKind::downloads ? junk_.setPicked(row, on) : junk_.setExcluded(row, !on);
    writing_ = false;
    // Moves the total only if the model changed. For example, 1.5 GB shown plus a ticked 200 MB
    // item shows 1.7 GB.
    if (moved)
        showTotal(selected_ + (on ? size : -size));
}

// The boxes say what is picked: an unticked item of a picked kind is excluded, a ticked download
// is picked. Paths this list does not show keep their place in the sets.
void CleanDetail::writeTicks()
{
    // Rebuilds both sets from every shown box in one pass, starting from the model's current sets.
    if (writing_)
        return;
    const JunkModel& m = junk_;
    QSet<QString> excluded = m.excludedItems();
    QSet<QString> picked = m.pickedDownloads();
    for (const JunkCategory& c : m.junk()) {
        const bool kindPicked = m.selectedKinds().contains(c.kind);
        const int shown = CleanRules::shownRows(c);
        for (int i = 0; i < shown; ++i) {
            const QString& url = c.items[i].url;
            const bool on = model_->isTicked(url);
            if (c.kind == JunkKind::downloads) {
                if (on)
                    picked.insert(url);
                else
                    picked.remove(url);
            } else if (boxed(c.kind) && kindPicked) {
                if (on)
                    excluded.remove(url);
                else
                    excluded.insert(url);
            }
        }
    }
    // Both sets are written with writing_ set, so the changes they cause do not rebuild the list.
    // The total is then read back from the model.
    writing_ = true;
    junk_.setExcludedItems(excluded);
    junk_.setPickedDownloads(picked);
    writing_ = false;
    showTotal(m.selectedBytes());
}

void CleanDetail::present(JunkModel& junk, QWidget* parent, std::function<void()> closed)
{
    const QString name = QStringLiteral("cleanDetail");
    // A screen rebuilt under the open sheet (a switch of language or look) takes it over.
    if (Sheet* open = Sheet::openOver(parent, name)) {
        // The caller's close callback is attached to the sheet already open, so it still runs
        // once.
        if (closed)
            QObject::connect(open, &QDialog::finished, parent, [closed](int) { closed(); });
        return;
    }
    auto* detail = new CleanDetail(junk);
    auto* sheet =
        new Sheet(ShownText([] { return L("Chi tiết dọn máy"); }), detail,
                  {{QStringLiteral("done"), ShownText([] { return L("Xong"); }), SheetButton::Role::primary}},
                  parent ? parent->window() : nullptr);
    sheet->setObjectName(name);
    sheet->resize(640, 520);
    // The close handler touches the model only if the model still exists.
    const QPointer<JunkModel> alive(&junk);
    sheet->present([alive, detail, closed = std::move(closed)](const QString&) {
        if (alive) {
            // A closing sheet follows the model no more: it would rebuild every row only to go.
            QObject::disconnect(alive, nullptr, detail, nullptr);
            alive->setShowDetail(false);
        }
        if (closed)
            closed();
    });
}
