/*
 * Builds the uninstall screen: a filterable list of applications beside a pane that shows either
 * an empty-state card or the chosen application with its leftover files and uninstall button.
 * Every change signal from the tools model goes through a CoalescedCall into refresh, which
 * updates the header and filter, then calls refreshList and refreshDetail. List rows are handed to
 * a RowStack anew only when the ordered list of shown paths changes; otherwise fillRow refills the
 * built rows in place, finding each entry by path in the model. Leftover rows are rebuilt only
 * when the application or its leftover paths change, while tick states and the button total are
 * recomputed on every refresh. User actions only call the model; the screen follows once the model
 * signals.
 */
#include "tools/views/uninstall_view.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "foundation/path_tools.h"
#include "kit/coalesced_call.h"
#include "kit/theme.h"
#include "kit/views/card.h"
#include "kit/views/check_box.h"
#include "kit/views/green_button.h"
#include "kit/views/hairline.h"
#include "kit/views/kit_text.h"
#include "kit/views/layout_parts.h"
#include "kit/views/notice.h"
#include "kit/views/page_header.h"
#include "kit/views/press_style.h"
#include "kit/views/row_stack.h"
#include "kit/views/scroller.h"
#include "kit/views/segmented.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_label.h"
#include "tools/short_paths.h"
#include "tools/tools_model.h"
#include "tools/tools_rules.h"
#include "tools/views/icon_box.h"
#include "tools/views/icon_cache.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Lets a card's content take the card's whole height (a list that scrolls inside it).
// One application of the list: icon, name over its status line, size. The whole row is a button;
// the chosen one sits on the ok pill colour.
class AppRow : public PlainButton {
public:
    // Lays out the icon, a two-line text column that takes the spare width, and the size. Every
    // text stays empty until fillRow sets it.
    AppRow()
    {
        // As wide as the list: a long name is shortened, never widens the row.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 6, 16, 6);
        row->setSpacing(10);
        icon = new IconBox(30);
        row->addWidget(icon, 0, Qt::AlignVCenter);
        auto* column = new QVBoxLayout;
        column->setSpacing(1);
        TextStyle nameStyle{13, QFont::Normal, Tone::primaryText()};
        nameStyle.elide = Qt::ElideMiddle;
        name = new TextLabel(QString(), nameStyle);
        name->setObjectName(QStringLiteral("appName")); // shortened in the middle by design
        name->setMinimumWidth(40);
        column->addWidget(name);
        status = new TextLabel(QString(), TextStyle{11, QFont::Normal, Tone::mutedText()});
        status->setMinimumWidth(40);
        column->addWidget(status);
        row->addLayout(column, 1);
        size = new TextLabel(QString(), TextStyle{12.5, QFont::Normal, Tone::secondaryText()});
        row->addWidget(size, 0, Qt::AlignVCenter);
    }
    // Repaints only when the state really changes, since fillRow calls this for every row on every
    // refresh.
    void setSelected(bool on)
    {
        if (on == selected)
            return;
        selected = on;
        update();
    }

    IconBox* icon;
    TextLabel* name;
    TextLabel* status;
    TextLabel* size;
    bool selected = false;
    // The path of the application this row currently shows. fillRow compares against it to skip
    // reloading the icon and tooltip, and the click handler uses it to find the entry to select.
    QString path;

protected:
    // Draws only the selection fill. An unselected row paints nothing of its own, and the child
    // labels draw over the rounded background.
    void paintEvent(QPaintEvent*) override
    {
        if (!selected)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Tone::levelBg(Level::ok).now());
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

// One leftover: its tick box, name over kind and folder, size.
class LeftoverRow : public QWidget {
public:
    // The tick is a button wrapping a CheckBox that ignores the mouse, so every click reaches the
    // button and goes to the model's toggle. The box shows a state only after refreshDetail sets
    // it.
    LeftoverRow(ToolsModel& m, const Leftover& l)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 5, 14, 5);
        row->setSpacing(10);
        tick = new PlainButton;
        auto* box = new QHBoxLayout(tick);
        box->setContentsMargins(0, 0, 0, 0);
        check = new CheckBox(false);
        check->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->addWidget(check);
        // The lambda keeps its own copy of the path instead of the passed Leftover, but holds the
        // model by reference, so the model must outlive the row.
        const QString path = l.url;
        QObject::connect(tick, &QAbstractButton::clicked, tick, [&m, path] { m.toggleLeftover(path); });
        row->addWidget(tick, 0, Qt::AlignVCenter);
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        TextStyle nameStyle{12.5, QFont::Normal, Tone::primaryText()};
        nameStyle.elide = Qt::ElideMiddle;
        auto* name = new TextLabel(shownName(QFileInfo(l.url).fileName()), nameStyle);
        name->setMinimumWidth(40);
        KitText::setPlainToolTip(name, shownName(l.url));
        column->addWidget(name);
        TextStyle lineStyle{10.5, QFont::Normal,
                            UninstallRules::userData(l) ? Tone::level(Level::warn) : Tone::mutedText()};
        lineStyle.wrap = true; // the narrow pane would cut it otherwise
        // The leftover's folder, made home-relative by the model, is given to the rules to combine
        // with the leftover's kind.
        auto* line =
            new TextLabel(UninstallRules::leftoverLine(l, m.homeRel(QFileInfo(l.url).path())), lineStyle);
        line->setMinimumWidth(40);
        column->addWidget(line);
        row->addLayout(column, 1);
        row->addWidget(new TextLabel(fmtGB(l.size), TextStyle{12, QFont::Normal, Tone::secondaryText()}), 0,
                       Qt::AlignVCenter);
        // Kept so refreshDetail can match this row against the model's picked set when it sets the
        // tick.
        url = l.url;
    }
    PlainButton* tick;
    CheckBox* check;
    QString url;
};

} // namespace

UninstallView::UninstallView(ToolsModel& tools, QWidget* parent) : QWidget(parent), m_(tools)
{
    // Repeated requests are collected into calls of refresh. The model's changed signal is wired
    // to this only at the end of the constructor.
    refreshLater_ = new CoalescedCall([this] { refresh(); }, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    header_ = new PageHeader(L("Gỡ ứng dụng"), QString());
    column->addWidget(header_);

    auto* controls = new QHBoxLayout;
    filter_ = new Segmented({L("Tất cả"), L("Lâu không dùng")}, 0);
    // Segment 1 is the unused filter. The model keeps the choice, and refresh sets the segment
    // back from it.
    connect(filter_, &Segmented::picked, this, [this](int i) { m_.setAppFilterUnused(i == 1); });
    controls->addWidget(filter_);
    controls->addStretch(1);
    reload_ = new GreenButton(L("Làm mới"), true);
    // Only asks the model to load the apps again; the list changes when the model signals.
    connect(reload_, &QAbstractButton::clicked, this, [this] { m_.loadApps(); });
    controls->addWidget(reload_);
    column->addLayout(controls);

    auto* body = new QHBoxLayout;
    body->setSpacing(14);
    auto* listCard = new Card(6);
    // 360 wide, narrower only when the pane beside it would cut the uninstall button.
    listCard->setMinimumWidth(280);
    listCard->setMaximumWidth(360);
    listCard->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    TextStyle emptyStyle{12.5, QFont::Normal, Tone::mutedText()};
    emptyStyle.wrap = true;
    emptyStyle.align = Qt::AlignHCenter;
    // Shown above the scroller, and only when no rows are shown and the rules give a text.
    emptyList_ = new TextLabel(QString(), emptyStyle);
    emptyList_->setContentsMargins(16, 24, 16, 8);
    listCard->addWidget(emptyList_);
    appRows_ = new RowStack(0, Qt::AlignTop, true);
    listCard->addWidget(new Scroller(0, appRows_), 1);
    fillHeight(listCard);
    body->addWidget(listCard);

    auto* pane = new QVBoxLayout;
    pane->setSpacing(0);
    // Nothing chosen.
    empty_ = new Card(30);
    auto* emptyColumn = new QVBoxLayout;
    emptyColumn->setSpacing(10);
    emptyColumn->addWidget(new SymbolLabel(QStringLiteral("trash.square"), 36, Tone::green()), 0,
                           Qt::AlignHCenter);
    TextStyle titleStyle{17, QFont::Bold, Tone::primaryText()};
    titleStyle.align = Qt::AlignHCenter;
    emptyColumn->addWidget(new TextLabel(L("Chọn một ứng dụng"), titleStyle), 0, Qt::AlignHCenter);
    TextStyle introStyle{12.5, QFont::Normal, Tone::mutedText()};
    introStyle.wrap = true;
    introStyle.align = Qt::AlignHCenter;
    emptyColumn->addWidget(
        new TextLabel(L("{app} sẽ tìm dữ liệu, cache, cài đặt… đi kèm để bạn xem trước khi gỡ. App "
                        "của Apple và app đang chạy không gỡ được ở đây."),
                      introStyle));
    // The model's message appears here when no app is chosen, and in the detail card's own notice
    // otherwise; refreshDetail picks which.
    emptyNotice_ = new Notice(QString(), Level::ok);
    emptyColumn->addWidget(emptyNotice_);
    empty_->addLayout(emptyColumn);
    pane->addWidget(empty_);

    // The chosen application.
    detail_ = new Card(18);
    detail_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    fillHeight(detail_);
    auto* head = new QHBoxLayout;
    head->setSpacing(14);
    icon_ = new IconBox(52);
    head->addWidget(icon_, 0, Qt::AlignTop);
    auto* headText = new QVBoxLayout;
    headText->setSpacing(2);
    TextStyle nameStyle{19, QFont::Bold, Tone::primaryText()};
    nameStyle.wrap = true;
    name_ = new TextLabel(QString(), nameStyle);
    headText->addWidget(name_);
    TextStyle idStyle{11.5, QFont::Normal, Tone::mutedText()};
    idStyle.elide = Qt::ElideMiddle;
    idLine_ = new TextLabel(QString(), idStyle);
    idLine_->setMinimumWidth(40);
    headText->addWidget(idLine_);
    meta_ = new TextLabel(QString(), TextStyle{12, QFont::Normal, Tone::secondaryText()});
    headText->addWidget(meta_);
    head->addLayout(headText, 1);
    detail_->addLayout(head);
    detail_->addSpacing(12);
    // Says why the chosen app cannot be removed. refreshDetail sets its level to warn for a
    // running app and to bad for any other block.
    block_ = new Notice(QString(), Level::bad);
    detail_->addWidget(block_);
    detail_->addSpacing(10);
    leftTitle_ = new CardTitle(QString());
    detail_->addWidget(leftTitle_);
    // The leftovers take the pane's spare height, and so does the space below their one line when
    // there are none: the lines above keep their own heights.
    auto* leftArea = new QWidget;
    auto* leftStack = new QVBoxLayout(leftArea);
    leftStack->setContentsMargins(0, 0, 0, 0);
    leftStack->setSpacing(0);
    TextStyle noneStyle{12.5, QFont::Normal, Tone::mutedText()};
    noneStyle.wrap = true;
    noLeft_ = new TextLabel(QString(), noneStyle);
    leftStack->addWidget(noLeft_);
    auto* leftContent = new QWidget;
    leftColumn_ = new QVBoxLayout(leftContent);
    leftColumn_->setContentsMargins(0, 0, 0, 0);
    leftColumn_->setSpacing(0);
    leftContent_ = leftContent;
    leftList_ = new Scroller(0, leftContent);
    // Keeps at least 60 pixels for the leftover list when the pane is short.
    leftList_->setMinimumHeight(60);
    leftStack->addWidget(leftList_, 1);
    leftStack->addStretch(0);
    detail_->addWidget(leftArea, 1);
    detail_->addSpacing(10);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    uninstall_ = new GreenButton(QString(), false);
    // Only asks the model to uninstall the selected app. The button's title and enabled state come
    // from the rules in refreshDetail.
    connect(uninstall_, &QAbstractButton::clicked, this, [this] { m_.uninstallSelected(); });
    buttons->addWidget(uninstall_);
    buttons->addStretch(1);
    detail_->addLayout(buttons);
    detail_->addSpacing(4);
    // Below the button: beside it, a long name would leave the note no room.
    detail_->addWidget(
        new TextLabel(L("Vào Thùng rác, khôi phục được"), TextStyle{11.5, QFont::Normal, Tone::mutedText()}));
    detail_->addSpacing(8);
    msg_ = new Notice(QString(), Level::warn);
    detail_->addWidget(msg_);
    pane->addWidget(detail_, 1);
    pane->addStretch(0);
    body->addLayout(pane, 1);
    column->addLayout(body, 1);

    // Wired once the whole widget tree exists. The immediate refresh then starts the screen from
    // the model's current state instead of waiting for the first change.
    connect(&m_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    refresh();
}

// An unread app list counts as empty for the subtitle. The filter segment is set back from the
// model before the list and the detail are redrawn.
void UninstallView::refresh()
{
    const QList<AppEntry> all = m_.appList().value_or(QList<AppEntry>());
    header_->setTexts(L("Gỡ ứng dụng"),
                      UninstallRules::subtitle(m_.appsLoading(), all.size(), m_.unusedAppCount()));
    filter_->setSelected(m_.appFilterUnused() ? 1 : 0);
    refreshList();
    refreshDetail();
}

void UninstallView::refreshList()
{
    // The rules choose the shown apps from the full list, the filter flag and the current time.
    const QList<AppEntry> shown = UninstallRules::shownApps(
        m_.appList().value_or(QList<AppEntry>()), m_.appFilterUnused(), QDateTime::currentDateTime());
    QStringList paths;
    for (const AppEntry& a : shown)
        paths.append(a.url);
    // The app folders, made home-relative, go into the empty-list text.
    QStringList folders;
    for (const QString& dir : m_.apps().appDirs())
        folders.append(m_.homeRel(dir));
    // Nothing is said before the list has been read.
    emptyList_->setText(UninstallRules::emptyList(m_.appsLoading() || !m_.appList(), m_.appFilterUnused(),
                                                  m_.appList().value_or(QList<AppEntry>()).size(),
                                                  m_.unusedAppCount(), folders));
    emptyList_->setVisible(paths.isEmpty() && !emptyList_->text().isEmpty());
    // Rows go to the RowStack again only when the shown paths or their order change. Otherwise the
    // built rows are refilled in place, which keeps selection, status and sizes current without
    // recreating widgets.
    if (paths != shownPaths_) {
        shownPaths_ = paths;
        appRows_->setRows(
            int(paths.size()),
            [this](int i) {
                // Each row is a box holding the AppRow with a hairline below it; fillRow finds
                // both inside the box by type.
                auto* box = new QWidget;
                auto* col = new QVBoxLayout(box);
                col->setContentsMargins(0, 0, 0, 0);
                col->setSpacing(0);
                auto* row = new AppRow;
                // The entry is looked up by the row's path at click time rather than captured,
                // because fillRow can move a row to another app.
                connect(row, &QAbstractButton::clicked, this, [this, row] {
                    if (m_.appList())
                        for (const AppEntry& a : *m_.appList())
                            if (a.url == row->path) {
                                m_.select(a);
                                return;
                            }
                });
                col->addWidget(row);
                col->addWidget(new Hairline);
                fillRow(box, i);
                return box;
            },
            [this](QWidget* box, int i) { fillRow(box, i); });
    } else {
        // Only the rows the stack has built so far are refilled.
        for (int i = 0; i < appRows_->builtCount(); ++i)
            fillRow(appRows_->rowAt(i), i);
    }
}

void UninstallView::fillRow(QWidget* box, int index)
{
    auto* row = box->findChild<AppRow*>();
    // Returns without change for a box with no AppRow, an unread list, or an index past the shown
    // paths.
    if (!row || !m_.appList() || index >= shownPaths_.size())
        return;
    const QString& path = shownPaths_[index];
    const AppEntry* app = nullptr;
    // Linear search by path; a path no longer in the model leaves the row as it was.
    for (const AppEntry& a : *m_.appList())
        if (a.url == path) {
            app = &a;
            break;
        }
    if (!app)
        return;
    // The block is asked with false here and with true in refreshDetail. A blocked app still gets
    // a row, with its name faded.
    const std::optional<AppBlock> block = m_.apps().block(*app, false);
    const bool blocked = block.has_value();
    const bool selected = m_.selectedApp() == app->url;
    // The icon and tooltip are reloaded only when the row moves to another app.
    if (row->path != app->url) {
        row->path = app->url;
        row->icon->setIcon(IconCache::app(app->url));
        KitText::setPlainToolTip(row->name, shownName(app->name));
    }
    row->name->setText(shownName(app->name));
    TextStyle nameStyle = row->name->style();
    nameStyle.weight = selected ? QFont::DemiBold : QFont::Normal;
    nameStyle.tone = blocked ? Tone::primaryText().faded(0.55) : Tone::primaryText();
    // The style is set only when the weight or tone differ, so unchanged rows are not restyled on
    // every refresh.
    if (!(nameStyle.weight == row->name->style().weight && nameStyle.tone == row->name->style().tone))
        row->name->setStyle(nameStyle);
    const UninstallRules::Status st =
        UninstallRules::statusLine(block ? std::optional(block->kind) : std::nullopt,
                                   m_.apps().inHomeApps(*app), app->unusedDays(QDateTime::currentDateTime()));
    row->status->setText(st.text);
    row->status->setTone(st.warn ? Tone::level(Level::warn) : Tone::mutedText());
    row->size->setText(fmtGB(app->size));
    row->setSelected(selected);
    // The hairline is hidden under the last row. With 3 shown paths, index 2 gives 3 < 3, which is
    // false.
    if (auto* line = box->findChild<Hairline*>())
        line->setVisible(index + 1 < shownPaths_.size());
}

void UninstallView::refreshDetail()
{
    const std::optional<AppEntry> app = m_.selectedEntry();
    // Exactly one of the empty card and the detail card is visible at a time.
    empty_->setVisible(!app);
    detail_->setVisible(app.has_value());
    emptyNotice_->setText(m_.appMsg());
    emptyNotice_->setLevel(m_.appMsgLevel());
    emptyNotice_->setVisible(!app && !m_.appMsg().isEmpty());
    // Clearing the key makes choosing an app again rebuild its leftover rows, even if it is the
    // same app.
    if (!app) {
        leftFor_.clear();
        return;
    }
    const std::optional<AppBlock> why = m_.apps().block(*app, true);
    const bool running = why && why->kind == AppBlock::Kind::running;
    icon_->setIcon(IconCache::app(app->url));
    name_->setText(shownName(app->name));
    KitText::setPlainToolTip(name_, shownName(app->name));
    idLine_->setText(UninstallRules::idLine(app->bundleId, app->version));
    idLine_->setVisible(!idLine_->text().isEmpty());
    meta_->setText(UninstallRules::metaLine(app->size, app->lastUsed));
    block_->setVisible(why.has_value());
    if (why) {
        block_->setText(why->text.text());
        block_->setLevel(running ? Level::warn : Level::bad);
    }
    const QList<Leftover>& left = m_.leftovers();
    leftTitle_->setText(L("File đi kèm trong Thư viện (%@)", left.size()));
    noLeft_->setVisible(left.isEmpty());
    noLeft_->setText(
        UninstallRules::noLeftovers(why ? std::optional(why->kind) : std::nullopt, app->bundleId));
    leftList_->setVisible(!left.isEmpty());
    // The key is the app path followed by each leftover path on its own line; for example, two
    // leftovers give three lines. Any change of app, leftovers or their order rebuilds the rows.
    QString key = app->url;
    for (const Leftover& l : left)
        key += u'\n' + l.url;
    if (key != leftFor_) {
        leftFor_ = key;
        // The old rows and their layout items are deleted before the new ones are added.
        while (QLayoutItem* item = leftColumn_->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (const Leftover& l : left)
            leftColumn_->addWidget(new LeftoverRow(m_, l));
    }
    // The total starts from the app's size and adds each picked leftover. For example, a 1.2 GB
    // app with picked leftovers of 300 MB and 50 MB gives 1.55 GB to the button rules.
    std::int64_t total = app->size;
    // Ticks are synced from the model's picked set on every refresh, since a click only tells the
    // model.
    for (int i = 0; i < leftColumn_->count(); ++i)
        if (auto* row = static_cast<LeftoverRow*>(leftColumn_->itemAt(i)->widget())) {
            const bool on = m_.pickedLeft().contains(row->url);
            row->check->setOn(on);
        }
    for (const Leftover& l : left)
        if (m_.pickedLeft().contains(l.url))
            total += l.size;
    // The rules give the title and the enabled state from the name, the total, the running flag
    // and whether any block exists.
    const ButtonText b = UninstallRules::uninstallButton(app->name, total, running, why.has_value());
    uninstall_->setTitle(b.title);
    uninstall_->setEnabled(b.enabled);
    // The same message as the empty card's notice, shown here while an app is chosen.
    msg_->setVisible(!m_.appMsg().isEmpty());
    msg_->setText(m_.appMsg());
    msg_->setLevel(m_.appMsgLevel());
}
