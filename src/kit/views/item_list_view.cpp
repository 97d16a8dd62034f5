/*
 * Paints and handles the rows of an ItemListModel. ItemListDelegate draws a header as bold text
 * over a divider. Any other row gets a rounded selection or hover fill, then from left to right a
 * turning chevron for groups, a check glyph, an icon from a symbol or the desktop's file icon, and
 * a title with an optional middle-elided subtitle, with a size label at the right. ItemListView is
 * a transparent QTreeView that tracks its own hovered index and rebuilds each row's state before
 * painting. Its mouse and key handlers tick boxes through the model and open groups, using the
 * same checkRect and chevronRect geometry the delegate paints with.
 */
#include "kit/views/item_list_view.h"

#include "kit/item_list_model.h"
#include "kit/theme.h"
#include "kit/tone.h"
#include "kit/views/check_box.h"
#include "kit/views/kit_text.h"
#include "kit/views/rounded_path.h"
#include "kit/views/symbol_image.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// Paddings and box sizes in pixels, shared by painting and hit tests.
constexpr int kPadX = 8;
constexpr int kCheck = 28;
constexpr int kChevron = 18;
constexpr int kIcon = 24;
constexpr int kListGap = 8;

ListItem::Kind kindOf(const QModelIndex& index)
{
    return static_cast<ListItem::Kind>(index.data(ItemListModel::KindRole).toInt());
}

int indentOf(const QModelIndex& index)
{
    // Only children of a group are indented; top-level rows sit at the pad.
    return index.parent().isValid() ? ItemListDelegate::kIndent : 0;
}

bool hasCheck(const QModelIndex& index)
{
    // A row has a box exactly when its model gives it any check state.
    return index.data(Qt::CheckStateRole).isValid();
}

struct Fonts {
    QFont title = KitText::font(13.5, QFont::Medium);
    QFont subtitle = KitText::font(11.5);
    QFont size = KitText::font(13, QFont::DemiBold);
    QFont header = KitText::font(12, QFont::Bold);
};

const Fonts& fonts()
{
    // Built once, on first use.
    static const Fonts f;
    return f;
}

// The desktop's icon for a file's type, once per suffix; null where the desktop has none.
QIcon fileIcon(const QString& path)
{
    // Keyed by lowercased suffix, so one icon serves every file of a type.
    static QHash<QString, QIcon> cache;
    const QString suffix = QFileInfo(path).suffix().toLower();
    const auto it = cache.constFind(suffix);
    if (it != cache.cend())
        return *it;
    static QFileIconProvider provider;
    provider.setOptions(QFileIconProvider::DontUseCustomDirectoryIcons);
    QIcon icon = provider.icon(QFileInfo(path));
    cache.insert(suffix, icon);
    return icon;
}

} // namespace

QSize ItemListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // Every row has the same height, matching the view's uniform row heights; the width is
    // nominal.
    return {200, kRowHeight};
}

QRect ItemListDelegate::chevronRect(const QRect& line, const QModelIndex& index)
{
    if (kindOf(index) != ListItem::Kind::group)
        return {};
    // Groups only; the chevron sits at the pad, vertically centred, and is never indented.
    return {line.left() + kPadX, line.center().y() - kChevron / 2, kChevron, kChevron};
}

QRect ItemListDelegate::checkRect(const QRect& line, const QModelIndex& index)
{
    if (!hasCheck(index))
        return {};
    int x = line.left() + kPadX + indentOf(index);
    // A group's box follows its chevron: 8 + 18 + 2 puts it 28 pixels past the line's left.
    if (kindOf(index) == ListItem::Kind::group)
        x += kChevron + 2;
    return {x, line.center().y() - kCheck / 2, kCheck, kCheck};
}

void ItemListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    QPainter& p = *painter;
    const Theme theme = Theme::current();
    const QRect line = option.rect;
    const ListItem::Kind kind = kindOf(index);
    const QString title = KitText::oneLine(index.data(Qt::DisplayRole).toString());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    if (kind == ListItem::Kind::header) {
        p.setFont(fonts().header);
        p.setPen(theme.secondaryText());
        // The 14 pixels above the header text leave a gap before each section.
        const QRect text = line.adjusted(kPadX + 4, 14, -kPadX, -4);
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(title, Qt::ElideRight, text.width()));
        p.setPen(QPen(theme.divider(), 1));
        // The half-pixel offset centres the 1-pixel divider on the line's bottom row of pixels.
        p.drawLine(QPointF(line.left() + kPadX, line.bottom() + 0.5),
                   QPointF(line.right() - kPadX, line.bottom() + 0.5));
        p.restore();
        return;
    }

    const bool enabled = index.data(ItemListModel::EnabledRole).toBool();
    const QRectF back = QRectF(line).adjusted(2, 1, -2, -1);
    // Selection takes precedence over hover, and disabled rows show no hover.
    if (option.state & QStyle::State_Selected) {
        QColor c = Theme::green2();
        c.setAlphaF(theme.dark ? 0.22f : 0.14f);
        p.fillPath(roundedPath(back, 10), c);
    } else if ((option.state & QStyle::State_MouseOver) && enabled) {
        const float level = theme.dark ? 0.56f : 0.5f;
        // The same grey levels and alphas as the HoverRow highlight.
        p.fillPath(roundedPath(back, 10), QColor::fromRgbF(level, level, level, theme.dark ? 0.16f : 0.08f));
    }
    // Everything drawn after this point, icon and text included, is faded for disabled rows.
    if (!enabled)
        p.setOpacity(0.45);

    int x = line.left() + kPadX + indentOf(index);
    if (kind == ListItem::Kind::group) {
        const QRect chevron = chevronRect(line, index);
        const bool open = option.state & QStyle::State_Open;
        p.save();
        p.translate(QRectF(chevron).center());
        // Turned a quarter when open, so the right-pointing chevron points down.
        p.rotate(open ? 90 : 0);
        SymbolImage::paint(p, QRectF(-5, -5, 10, 10), QStringLiteral("chevron.right"), theme.secondaryText());
        p.restore();
        // Icons and text start three pixels past the chevron.
        x = chevron.right() + 3;
    }
    if (hasCheck(index)) {
        const QRect check = checkRect(line, index);
        CheckBox::paintGlyph(p, check.topLeft(),
                             static_cast<Qt::CheckState>(index.data(Qt::CheckStateRole).toInt()), enabled);
        // check.right() is the last pixel inside the box, so + 1 reaches its end and the 4 more
        // pixels are the gap.
        x = check.right() + 1 + 4;
    }

    const QRectF iconBox(x, line.center().y() - kIcon / 2.0, kIcon, kIcon);
    const QString symbol = index.data(ItemListModel::SymbolRole).toString();
    const QString file = index.data(ItemListModel::FilePathRole).toString();
    bool drewIcon = false;
    // A symbol wins over a file path; a missing tint falls back to the secondary text colour.
    if (!symbol.isEmpty()) {
        const QColor tint = index.data(ItemListModel::TintRole).value<QColor>();
        SymbolImage::paint(p, iconBox.adjusted(2, 2, -2, -2), symbol,
                           tint.isValid() ? tint : theme.secondaryText());
        drewIcon = true;
    } else if (!file.isEmpty()) {
        const QIcon icon = fileIcon(file);
        // Where the desktop has no icon for the type, a document symbol is drawn instead.
        if (!icon.isNull())
            icon.paint(&p, iconBox.toRect());
        else
            SymbolImage::paint(p, iconBox.adjusted(3, 2, -3, -2), QStringLiteral("doc.fill"),
                               theme.secondaryText());
        drewIcon = true;
    }
    if (drewIcon)
        x += kIcon + kListGap;

    // The size is laid out from the right, and the title's width shrinks by the size's width plus
    // a 12-pixel gap.
    int right = line.right() - kPadX - 4;
    const QString size = index.data(ItemListModel::SizeRole).toString();
    if (!size.isEmpty()) {
        p.setFont(fonts().size);
        const int w = p.fontMetrics().horizontalAdvance(size);
        p.setPen(theme.secondaryText());
        p.drawText(QRect(right - w, line.top(), w, line.height()), Qt::AlignRight | Qt::AlignVCenter, size);
        right -= w + 12;
    }

    // Clamped so a crowded row elides to nothing instead of getting a negative width.
    const int width = std::max(0, right - x);
    const QString subtitle = KitText::oneLine(index.data(ItemListModel::SubtitleRole).toString());
    const QFontMetrics titleMetrics(fonts().title);
    p.setPen(theme.primaryText());
    p.setFont(fonts().title);
    if (subtitle.isEmpty()) {
        p.drawText(QRect(x, line.top(), width, line.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   titleMetrics.elidedText(title, Qt::ElideRight, width));
    } else {
        const QFontMetrics subMetrics(fonts().subtitle);
        // The title, a 1-pixel gap and the subtitle form one block centred in the row.
        const int block = titleMetrics.height() + 1 + subMetrics.height();
        const int top = line.top() + (line.height() - block) / 2;
        p.drawText(QRect(x, top, width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   titleMetrics.elidedText(title, Qt::ElideRight, width));
        p.setFont(fonts().subtitle);
        p.setPen(theme.secondaryText());
        // Subtitles are mostly paths: their start and their name both matter.
        p.drawText(QRect(x, top + titleMetrics.height() + 1, width, subMetrics.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, subMetrics.elidedText(subtitle, Qt::ElideMiddle, width));
    }
    p.restore();
}

ItemListView::ItemListView(ItemListModel* model, QWidget* parent) : QTreeView(parent), model_(model)
{
    setModel(model);
    setItemDelegate(new ItemListDelegate(this));
    setHeaderHidden(true);
    // No tree decoration or indentation: the delegate draws the indent and the chevron itself.
    setRootIsDecorated(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setItemsExpandable(true);
    // Groups open on a single click, handled in clickAt.
    setExpandsOnDoubleClick(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // No horizontal scrolling: the delegate elides text to the row width.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // Mouse tracking and the hover attribute let the viewport receive the hover events that
    // viewportEvent turns into hover_.
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    // The list sits on the card's glass: nothing behind the lines.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::AlternateBase, Qt::transparent);
    setPalette(pal);
    // One scroll step is one row.
    verticalScrollBar()->setSingleStep(ItemListDelegate::kRowHeight);
    styleScrollBar();
}

QSize ItemListView::sizeHint() const
{
    // Room for six rows by default.
    return {400, 6 * ItemListDelegate::kRowHeight};
}

void ItemListView::styleScrollBar()
{
    // The kit's thin indicator, in the palette of the moment.
    scrollBarDark_ = Ink::dark();
    const QString thumb =
        scrollBarDark_ ? QStringLiteral("rgba(255,255,255,0.28)") : QStringLiteral("rgba(0,0,0,0.25)");
    verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: transparent; width: 8px; margin: 2px 1px; }"
                       "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 24px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(thumb));
}

void ItemListView::paintEvent(QPaintEvent* event)
{
    // A palette switch is noticed at the next paint; the restyle is queued so the style sheet does
    // not change while this paint is in progress.
    if (scrollBarDark_ != Ink::dark())
        QMetaObject::invokeMethod(this, &ItemListView::styleScrollBar, Qt::QueuedConnection);
    QTreeView::paintEvent(event);
}

// A change of ticks alone never changes a line's height or its rows: a repaint is all it needs,
// without the tree view's walk over every changed line (100,000 when all are ticked).
void ItemListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                               const QList<int>& roles)
{
    // Only a list holding exactly the check state role takes the short path; any other list, an
    // empty one included, goes to QTreeView.
    if (roles == QList<int>{Qt::CheckStateRole}) {
        viewport()->update();
        return;
    }
    QTreeView::dataChanged(topLeft, bottomRight, roles);
}

void ItemListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    // The states QTreeView sets are cleared and rebuilt from the view's own selection, hover_ and
    // expansion, so the delegate sees hover on the tracked row only and never sees focus.
    opt.state &=
        ~(QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_Open | QStyle::State_HasFocus);
    if (selectionModel() && selectionModel()->isSelected(index))
        opt.state |= QStyle::State_Selected;
    if (index == hover_)
        opt.state |= QStyle::State_MouseOver;
    if (isExpanded(index))
        opt.state |= QStyle::State_Open;
    itemDelegateForIndex(index)->paint(painter, opt, index);
}

bool ItemListView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // The row under the pointer, or an invalid index over empty space.
        setHover(indexAt(static_cast<QHoverEvent*>(event)->position().toPoint()));
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        // Leaving the viewport clears hover, so no row stays highlighted.
        setHover({});
        break;
    default:
        break;
    }
    return QTreeView::viewportEvent(event);
}

void ItemListView::setHover(const QModelIndex& index)
{
    // Moving within the same row repaints nothing.
    if (index == hover_)
        return;
    const QModelIndex old = hover_;
    hover_ = index;
    // Only the old and new rows are repainted.
    if (old.isValid())
        viewport()->update(visualRect(old));
    if (index.isValid())
        viewport()->update(visualRect(index));
}

// A click on a check box ticks; on a group outside its box, opens or closes it.
bool ItemListView::clickAt(const QPoint& pos)
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return false;
    const QRect line = visualRect(index);
    // A click in the box of a row the model won't let the user check falls through to the group
    // test.
    if (ItemListDelegate::checkRect(line, index).contains(pos) &&
        (model_->flags(index) & Qt::ItemIsUserCheckable)) {
        // Anything not fully checked becomes ticked: unchecked or partially checked gives a tick,
        // and checked clears it.
        model_->setTicked(index.data(ItemListModel::IdRole).toString(),
                          model_->tickState(index) != Qt::Checked);
        return true;
    }
    // Returning true keeps QTreeView from handling this release.
    if (kindOf(index) == ListItem::Kind::group) {
        setExpanded(index, !isExpanded(index));
        return true;
    }
    return false;
}

void ItemListView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid() &&
            ItemListDelegate::checkRect(visualRect(index), index).contains(event->position().toPoint()))
            return; // ticks on release, without moving the selection
    }
    QTreeView::mousePressEvent(event);
}

void ItemListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && clickAt(event->position().toPoint()))
        return;
    QTreeView::mouseReleaseEvent(event);
}

void ItemListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() &&
        ItemListDelegate::checkRect(visualRect(index), index).contains(event->position().toPoint()))
        return; // a quick second click is a second tick, taken on its release
    QTreeView::mouseDoubleClickEvent(event);
}

void ItemListView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    // Space toggles the current row the same way as a click on its box, and is not passed on to
    // QTreeView.
    if (event->key() == Qt::Key_Space && current.isValid() &&
        (model_->flags(current) & Qt::ItemIsUserCheckable)) {
        model_->setTicked(current.data(ItemListModel::IdRole).toString(),
                          model_->tickState(current) != Qt::Checked);
        return;
    }
    QTreeView::keyPressEvent(event);
}
