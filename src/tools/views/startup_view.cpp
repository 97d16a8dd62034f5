/*
 * Shows the startup items as one card per scope, in kShownStartupScopes order, followed by a
 * login-items card with a button to the settings pane where it can open. makeRow builds each row
 * from a StartupItem and the model's pins. Its pin and switch buttons call the model, whose
 * changed signal reaches refresh through a CoalescedCall. refresh regroups the items by scope and
 * hands each group to refreshSection. That function rebuilds a card's rows only when a key built
 * from the fields each row shows differs from the previous key, so unrelated changes leave the
 * rows alone.
 */
#include "tools/views/startup_view.h"

#include "foundation/lang.h"
#include "foundation/path_tools.h"
#include "kit/coalesced_call.h"
#include "kit/theme.h"
#include "kit/views/card.h"
#include "kit/views/green_button.h"
#include "kit/views/hairline.h"
#include "kit/views/hover.h"
#include "kit/views/kit_text.h"
#include "kit/views/notice.h"
#include "kit/views/page_header.h"
#include "kit/views/pill.h"
#include "kit/views/press_style.h"
#include "kit/views/scroller.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_button.h"
#include "kit/views/text_label.h"
#include "tools/short_paths.h"
#include "tools/tools_model.h"
#include "tools/tools_rules.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

Tone lockGreen()
{
    return Tone::accent();
}

Tone grey()
{
    return Tone::pair(QColor(142, 142, 147), QColor(255, 255, 255, 158));
}

class Dot : public QWidget {
public:
    // An 8×8 circle whose colour comes from the dot kind the rules give for the item.
    explicit Dot(StartupRules::Dot kind) : kind_(kind) { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Running and waiting have their own colours; any other kind gets the translucent grey.
        QColor c = kind_ == StartupRules::Dot::running   ? Theme::green2()
                   : kind_ == StartupRules::Dot::waiting ? Theme::orange()
                                                         : QColor(142, 142, 147, 102);
        p.setBrush(c);
        p.drawEllipse(QRectF(rect()));
    }

private:
    StartupRules::Dot kind_;
};

// "Tắt" in the warn colours, "Bật" white on green, on a rounded rectangle.
class SwitchButton : public PlainButton {
public:
    // turnOff selects the warn-coloured off word, taken in the "action" context; otherwise the
    // green on word.
    explicit SwitchButton(bool turnOff) : off_(turnOff)
    {
        setCursor(Qt::PointingHandCursor);
        text_ = turnOff ? L(LContext("action"), "Tắt") : L("Bật");
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF fm(KitText::font(12, QFont::DemiBold));
        // The width is at least 52 px, or the label's advance plus 16 if wider; the height is the
        // font height plus 10. A 30 px label gives 52, a 44 px label gives 60. The 52 matches the
        // action slot's fixed width in makeRow.
        return QSize(std::max(52, int(fm.horizontalAdvance(text_)) + 16), int(fm.height()) + 10);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(off_ ? Tone::levelBg(Level::warn).now() : Theme::green());
        p.drawRoundedRect(QRectF(rect()), 7, 7);
        p.setPen(off_ ? Tone::level(Level::warn).now() : QColor(Qt::white));
        p.setFont(KitText::font(12, QFont::DemiBold));
        p.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    bool off_;
    QString text_;
};

QWidget* makeRow(ToolsModel& m, const StartupItem& s)
{
    // Pins are keyed by the item's label, the same key togglePin and refreshSection's key use.
    const bool pinned = m.pinned().contains(s.label);
    auto* rowWidget = new QWidget;
    rowWidget->setObjectName(QStringLiteral("startupRow"));
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(12);
    row->addWidget(new Dot(StartupRules::dot(s)), 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    TextStyle nameStyle{13, QFont::Normal, Tone::pair(QColor(29, 29, 31), QColor(255, 255, 255, 242))};
    nameStyle.elide = Qt::ElideMiddle;
    const QString name = shownName(s.displayName());
    auto* nameLabel = new TextLabel(name, nameStyle);
    nameLabel->setMinimumWidth(40);
    KitText::setPlainToolTip(nameLabel, name);
    column->addWidget(nameLabel);
    // The badge line is added only when the rules return badges, so rows without badges are one
    // line shorter.
    const QList<StartupRules::Badge> badges = StartupRules::badges(s, pinned);
    if (!badges.isEmpty()) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        for (const StartupRules::Badge& b : badges)
            line->addWidget(new Pill(b.text, b.level));
        line->addStretch(1);
        column->addLayout(line);
    }
    TextStyle secondStyle{10.5, QFont::Normal, grey()};
    secondStyle.elide = Qt::ElideMiddle;
    // The program path is shown relative to home through the model. The tooltip carries the rules'
    // longer explanation instead of the same text.
    auto* second = new TextLabel(StartupRules::secondLine(s, m.homeRel(s.program)), secondStyle);
    second->setMinimumWidth(40);
    KitText::setPlainToolTip(second, StartupRules::secondLineHelp(s));
    column->addWidget(second);
    row->addLayout(column, 1);

    auto* word = new TextLabel(
        StartupRules::stateWord(s),
        TextStyle{11.5, QFont::Normal, Tone::pair(QColor(110, 110, 115), QColor(179, 179, 179))});
    // The state word keeps its full width so it is never cut.
    word->setMinimumWidth(word->sizeHint().width());
    row->addWidget(word, 0, Qt::AlignVCenter);

    // Only editable items get a pin button.
    if (s.editable()) {
        auto* pin = new TextButton(5, 5);
        pin->setFixedSize(22, 22);
        pin->addSymbol(pinned ? QStringLiteral("pin.fill") : QStringLiteral("pin"), 11,
                       pinned ? lockGreen() : grey());
        pin->setHelp(pinned ? L("Bỏ ghim Dịch vụ quan trọng")
                            : L("Ghim là Dịch vụ quan trọng (không cho tắt)"));
        pin->setObjectName(QStringLiteral("pin"));
        // The model is captured by reference and the item by value. With the pin as context, the
        // connection is dropped when the row is deleted.
        QObject::connect(pin, &QAbstractButton::clicked, pin, [&m, s] { m.togglePin(s); });
        row->addWidget(pin, 0, Qt::AlignVCenter);
    }

    auto* action = new QWidget;
    // The fixed-width slot keeps switches and locks in one column across rows, including rows
    // where it stays empty.
    action->setFixedWidth(52);
    auto* actionBox = new QHBoxLayout(action);
    actionBox->setContentsMargins(0, 0, 0, 0);
    // pinnedLock shows a filled lock with a tooltip. turnOff and turnOn share one switch whose
    // look follows s.enabled. lock shows a plain lock and offers no action.
    switch (StartupRules::action(s, pinned)) {
    case StartupRules::Action::pinnedLock: {
        auto* lock = new SymbolLabel(QStringLiteral("lock.fill"), 11, lockGreen());
        KitText::setPlainToolTip(lock, L("Đã ghim — bỏ ghim để tắt"));
        actionBox->addWidget(lock, 0, Qt::AlignCenter);
        break;
    }
    case StartupRules::Action::turnOff:
    case StartupRules::Action::turnOn: {
        // s.enabled is passed as turnOff: an enabled item offers to be turned off, a disabled one
        // to be turned on.
        auto* button = new SwitchButton(s.enabled);
        button->setObjectName(QStringLiteral("switch"));
        QObject::connect(button, &QAbstractButton::clicked, button, [&m, s] { m.toggle(s); });
        actionBox->addWidget(button, 0, Qt::AlignCenter);
        break;
    }
    case StartupRules::Action::lock:
        actionBox->addWidget(new SymbolLabel(QStringLiteral("lock"), 11, grey()), 0, Qt::AlignCenter);
        break;
    }
    row->addWidget(action, 0, Qt::AlignVCenter);
    new HoverRow(rowWidget, QString(), 9, false);
    return rowWidget;
}

} // namespace

StartupView::StartupView(ToolsModel& tools, const Panes& panes, QWidget* parent) : QWidget(parent), m_(tools)
{
    refreshLater_ = new CoalescedCall([this] { refresh(); }, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    header_ = new PageHeader(L("Khởi động cùng máy"), QString());
    column->addWidget(header_);
    notice_ = new Notice(QString(), Level::ok);
    column->addWidget(notice_);

    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    // Each shown scope gets a card and a rows layout at the same index. The keys start as a single
    // "-", which no real key equals: real entries contain '|', and an empty item list gives an
    // empty key. The first refreshSection therefore always runs.
    for (std::size_t i = 0; i < kShownStartupScopes.size(); ++i) {
        auto* card = new Card(8);
        auto* rows = new QVBoxLayout;
        rows->setSpacing(0);
        card->addLayout(rows);
        stack->addWidget(card);
        sections_.append(card);
        sectionRows_.append(rows);
        sectionKeys_.append({QStringLiteral("-")});
    }

    login_ = new Card(14);
    auto* loginRow = new QHBoxLayout;
    loginRow->setSpacing(12);
    loginRow->addWidget(
        new SymbolLabel(QStringLiteral("person.crop.circle.badge.checkmark"), 20, Tone::green()), 0,
        Qt::AlignVCenter);
    auto* loginColumn = new QVBoxLayout;
    loginColumn->setSpacing(2);
    loginColumn->addWidget(new TextLabel(L("Mục đăng nhập & app mở cùng máy"),
                                         TextStyle{13.5, QFont::DemiBold, Tone::primaryText()}));
    TextStyle loginStyle{12, QFont::Normal, grey()};
    loginStyle.wrap = true;
    loginText_ = new TextLabel(QString(), loginStyle);
    loginColumn->addWidget(loginText_);
    loginRow->addLayout(loginColumn, 1);
    // The settings pane opens only where it exists; elsewhere the card has no button.
    if (panes.canOpen && panes.canOpen()) {
        pane_ = new GreenButton(L("Mở Cài đặt Mục đăng nhập"), true);
        // The opener is copied into the lambda, so the click does not refer to panes after the
        // constructor returns, and it is checked again before it is called.
        connect(pane_, &QAbstractButton::clicked, this, [open = panes.open] {
            if (open)
                open();
        });
        loginRow->addWidget(pane_, 0, Qt::AlignVCenter);
    }
    login_->addLayout(loginRow);
    stack->addWidget(login_);
    column->addWidget(new Scroller(8, content), 1);

    // Shown without a list: list once, now.
    if (!m_.startupItems())
        m_.relistStartup();
    // The connection comes before the first refresh, which draws the current state, including a
    // list requested just above.
    connect(&m_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    refresh();
}

void StartupView::refresh()
{
    header_->setTexts(L("Khởi động cùng máy"),
                      StartupRules::subtitle(m_.activeStartup().size(), m_.activeUserStartup().size()));
    // The notice is hidden when the message is empty; its level follows startupOK.
    notice_->setVisible(!m_.startupMsg().isEmpty());
    notice_->setText(m_.startupMsg());
    notice_->setLevel(m_.startupOK() ? Level::ok : Level::warn);
    // With no list yet, every section gets no items and is hidden.
    const QList<StartupItem> items = m_.startupItems().value_or(QList<StartupItem>());
    // Items are split by scope; an item whose scope is not in kShownStartupScopes is shown in no
    // card.
    for (std::size_t i = 0; i < kShownStartupScopes.size(); ++i) {
        QList<StartupItem> mine;
        for (const StartupItem& s : items)
            if (s.scope == kShownStartupScopes[i])
                mine.append(s);
        refreshSection(int(i), kShownStartupScopes[i], mine);
    }
    // The login text is recomputed from selfLoginStatus on every refresh.
    loginText_->setText(StartupRules::loginText(StartupTools::selfLoginStatus()));
}

void StartupView::refreshSection(int index, StartupScope scope, const QList<StartupItem>& items)
{
    Card* card = sections_[index];
    // Visibility is set before the key check, so it follows the item count even when the rows are
    // kept.
    card->setVisible(!items.isEmpty());
    // Rows are made again only when something they show changed.
    QStringList key;
    // One entry per item, in order: url, then the enabled, loaded, runAtLoad and pinned flags as
    // digits, then program and label. For example, an item that is enabled, not loaded, runs at
    // load and is not pinned gives "url|1010prog|label". A change to any of these, or to the
    // order, rebuilds the card.
    for (const StartupItem& s : items)
        key.append(s.url + u'|' + QString::number(s.enabled) + QString::number(s.loaded) +
                   QString::number(s.runAtLoad) + QString::number(m_.pinned().contains(s.label)) + s.program +
                   u'|' + s.label);
    if (key == sectionKeys_[index])
        return;
    sectionKeys_[index] = key;
    QVBoxLayout* rows = sectionRows_[index];
    // Row and divider widgets are removed with deleteLater, so their deletion waits for the event
    // loop even if this runs inside one of their own signal handlers.
    while (QLayoutItem* item = rows->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        else if (item->layout()) {
            // The nested layout is the section header, whose widgets are deleted right away.
            while (QLayoutItem* inner = item->layout()->takeAt(0)) {
                delete inner->widget();
                delete inner;
            }
        }
        delete item;
    }
    // An empty scope leaves the card with no rows; it was hidden above.
    if (items.isEmpty())
        return;
    auto* head = new QHBoxLayout;
    head->setContentsMargins(10, 6, 10, 6);
    head->addWidget(new CardTitle(StartupRules::sectionTitle(scope, items.size())));
    head->addStretch(1);
    // Scopes other than user scopes get an extra grey note at the right of the header.
    if (!isUserScope(scope))
        head->addWidget(
            new TextLabel(L("Cần quyền quản trị · chỉ xem"), TextStyle{11, QFont::Normal, grey()}));
    rows->addLayout(head);
    for (qsizetype i = 0; i < items.size(); ++i) {
        rows->addWidget(makeRow(m_, items[i]));
        // A divider goes between rows but not after the last; it is indented 12 px from the left.
        if (i + 1 < items.size()) {
            auto* divider = new QWidget;
            auto* line = new QHBoxLayout(divider);
            line->setContentsMargins(12, 0, 0, 0);
            line->addWidget(new Hairline(Tone::pair(QColor(236, 236, 240), QColor(255, 255, 255, 66))));
            rows->addWidget(divider);
        }
    }
}
