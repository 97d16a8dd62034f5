/*
 * Holds a two-level list of ListItem lines for a Qt view and keeps each line's tick inside the
 * line itself. setItems resets the model when the old or new list is empty; otherwise it merges by
 * id through updateLevel, which removes vanished runs, calls reorder when survivors change order,
 * inserts new runs and refreshes survivors through updateLine. An index's internal id is 0 for a
 * top-level line and the group's row plus one for a group's row; index, parent and itemAt all
 * decode this. tickChanges_ rises on each gain or loss of a tick and keys the ticked() cache,
 * while places_ is rebuilt lazily after placesChanged.
 */
#include "kit/item_list_model.h"

#include <algorithm>

namespace {

// The data a view shows, children left out.
bool sameLine(const ListItem& a, const ListItem& b)
{
    // id and ticked are left out as well: callers pair lines by id, and the tick belongs to the
    // model.
    return a.kind == b.kind && a.title == b.title && a.subtitle == b.subtitle && a.size == b.size &&
           a.symbol == b.symbol && a.filePath == b.filePath && a.tint == b.tint &&
           a.checkable == b.checkable && a.enabled == b.enabled;
}

// New data for a line that stays: its rows and its tick are the model's.
void copyLine(ListItem& to, const ListItem& from)
{
    // Children are moved out and back so `to = from` cannot replace the model's rows with the
    // fresh ones; updateLine diffs those separately.
    QList<ListItem> children = std::move(to.children);
    const bool ticked = to.ticked;
    to = from;
    to.children = std::move(children);
    to.ticked = ticked;
}

bool canTick(const ListItem& item)
{
    // Headers and groups never hold a tick; a group's state is worked out from its rows in
    // tickState.
    return item.kind == ListItem::Kind::row && item.checkable && item.enabled;
}

// Whether a line holds a tick it cannot have; read without touching (and so copying) the line.
bool misTicked(const ListItem& item)
{
    if (item.ticked && !canTick(item))
        return true;
    return std::any_of(item.children.cbegin(), item.children.cend(), misTicked);
}

// Ticks only what can be ticked; counts the ticks it holds.
int sanitize(ListItem& item)
{
    // The return counts the ticks kept, which callers add to tickChanges_ as ticks gained.
    if (!canTick(item))
        item.ticked = false;
    int n = item.ticked ? 1 : 0;
    for (ListItem& c : item.children)
        n += sanitize(c);
    return n;
}

int tickCount(const ListItem& item)
{
    int n = item.ticked ? 1 : 0;
    for (const ListItem& c : item.children)
        n += tickCount(c);
    return n;
}

QSet<QString> idsOf(const QList<ListItem>& items)
{
    QSet<QString> ids;
    ids.reserve(items.size());
    for (const ListItem& i : items)
        ids.insert(i.id);
    return ids;
}

} // namespace

ListItem ListItem::header(const QString& id, const QString& title)
{
    ListItem h;
    h.kind = Kind::header;
    h.id = id;
    h.title = title;
    // Not checkable, so canTick fails and data gives a header no check box.
    h.checkable = false;
    return h;
}

void ItemListModel::setItems(QList<ListItem> items)
{
    // Snapshot of the counter: tickedChanged goes out only if some tick came or went.
    const quint64 before = tickChanges_;
    // With one side empty there is nothing to pair, so a reset replaces the whole list; both empty
    // changes nothing.
    if (items_.isEmpty() || items.isEmpty()) {
        if (items_.isEmpty() && items.isEmpty())
            return;
        beginResetModel();
        // Every old tick leaves with its line and counts as a change.
        for (const ListItem& old : std::as_const(items_))
            tickChanges_ += tickCount(old);
        items_ = std::move(items);
        for (qsizetype i = 0; i < items_.size(); ++i) {
            // Read through a const view so mutable access, which may detach the list, happens only
            // for a line that needs clearing.
            const ListItem& item = std::as_const(items_)[i];
            if (misTicked(item))
                tickChanges_ += sanitize(items_[i]);
            else
                tickChanges_ += tickCount(item);
        }
        placesChanged();
        endResetModel();
    } else {
        // Both sides hold lines: merge in place, signalling each removal, move, insert and change.
        updateLevel(items_, items, {});
        // Rows may have moved, so the id-to-place cache must be rebuilt.
        placesChanged();
    }
    if (tickChanges_ != before)
        Q_EMIT tickedChanged({});
}

// Merges one level; ids must be unique within a level, as the header requires. Signals name rows
// under `parent`.
void ItemListModel::updateLevel(QList<ListItem>& old, const QList<ListItem>& fresh, const QModelIndex& parent)
{
    // The same lines in the same order (a refresh of figures): only data changes.
    const bool sameIds = old.size() == fresh.size() &&
                         std::equal(old.cbegin(), old.cend(), fresh.cbegin(),
                                    [](const ListItem& a, const ListItem& b) { return a.id == b.id; });
    // Same ids in the same order: each line is updated where it stands, with no row signals.
    if (sameIds) {
        for (qsizetype i = 0; i < fresh.size(); ++i)
            updateLine(old[i], fresh[i], index(int(i), 0, parent));
        return;
    }

    // 1. Lines that vanished go, in runs from the end.
    const QSet<QString> freshIds = idsOf(fresh);
    // Walks from the end so a removal never shifts rows not yet visited. Example: old [a, b, c,
    // d], fresh [a, d]: d stays, c starts a run that grows back over b and stops at a, so rows 1
    // to 2 go in one signal.
    for (qsizetype end = old.size() - 1; end >= 0; --end) {
        if (freshIds.contains(old[end].id))
            continue;
        qsizetype start = end;
        while (start > 0 && !freshIds.contains(old[start - 1].id))
            --start;
        beginRemoveRows(parent, int(start), int(end));
        for (qsizetype k = start; k <= end; ++k)
            tickChanges_ += tickCount(old[k]);
        old.remove(start, end - start + 1);
        endRemoveRows();
        end = start;
    }

    // 2. Lines that stay keep their order, or are moved into the new one.
    const QSet<QString> oldIds = idsOf(old);
    {
        // After step 1 each line in old has its id in fresh, so k advances once per match and
        // stays within old.
        qsizetype k = 0;
        bool inOrder = true;
        for (const ListItem& f : fresh) {
            if (!oldIds.contains(f.id))
                continue;
            if (old[k++].id != f.id) {
                inOrder = false;
                break;
            }
        }
        if (!inOrder)
            reorder(old, fresh, parent);
    }

    // 3. New lines come in, in runs; lines that stay get their new data.
    for (qsizetype i = 0; i < fresh.size(); ++i) {
        // Now old holds fresh's surviving lines in fresh's order, so at each i either the ids
        // match or fresh[i] is new. Example: old [a, c], fresh [a, b, c]: a is updated, b is
        // inserted at 1, then c is updated at 2.
        if (i < old.size() && old[i].id == fresh[i].id) {
            updateLine(old[i], fresh[i], index(int(i), 0, parent));
            continue;
        }
        qsizetype end = i;
        // oldIds predates the insertions, so it still tells new ids from surviving ones.
        while (end + 1 < fresh.size() && !oldIds.contains(fresh[end + 1].id))
            ++end;
        beginInsertRows(parent, int(i), int(end));
        for (qsizetype k = i; k <= end; ++k) {
            ListItem line = fresh[k];
            // The inserted copy keeps only allowed ticks, each counted as gained.
            tickChanges_ += sanitize(line);
            old.insert(k, std::move(line));
        }
        endInsertRows();
        i = end;
    }
}

// A line that stays: its rows are updated, then its own data when it changed.
void ItemListModel::updateLine(ListItem& old, const ListItem& fresh, const QModelIndex& at)
{
    // Only top-level lines have their rows diffed, which keeps the tree two levels deep; this is
    // the only place rows change, since copyLine below keeps old.children as they are.
    if (!at.parent().isValid() && (!old.children.isEmpty() || !fresh.children.isEmpty()))
        updateLevel(old.children, fresh.children, at);
    if (sameLine(old, fresh))
        return;
    copyLine(old, fresh);
    // A line that can no longer be ticked, such as one now disabled, drops its tick.
    if (old.ticked && !canTick(old)) {
        old.ticked = false;
        ++tickChanges_;
    }
    // No role list: any shown field may have changed.
    Q_EMIT dataChanged(at, at);
}

// Puts the lines that stay in the new order; persistent indexes (selection, expansion) follow them.
void ItemListModel::reorder(QList<ListItem>& old, const QList<ListItem>& fresh, const QModelIndex& parent)
{
    // Only this level is announced as re-sorted; views keep selection and expansion through the
    // persistent indexes remapped below.
    const QList<QPersistentModelIndex> parents{QPersistentModelIndex(parent)};
    Q_EMIT layoutAboutToBeChanged(parents, QAbstractItemModel::VerticalSortHint);
    QHash<QString, qsizetype> oldRow;
    for (qsizetype i = 0; i < old.size(); ++i)
        oldRow.insert(old[i].id, i);
    QList<ListItem> moved;
    moved.reserve(old.size());
    QModelIndexList from;
    QModelIndexList to;
    for (const ListItem& f : fresh) {
        const auto it = oldRow.constFind(f.id);
        if (it == oldRow.cend())
            continue;
        // A line's new row is its position among fresh's survivors.
        const auto row = static_cast<int>(moved.size());
        moved.append(std::move(old[*it]));
        if (*it != row) {
            from.append(index(int(*it), 0, parent));
            // createIndex, not index(), because items_ does not hold the new order yet; the
            // internal id follows the same 0 or parent row plus one rule.
            to.append(createIndex(row, 0, parent.isValid() ? quintptr(parent.row()) + 1 : quintptr(0)));
        }
    }
    // Rows of moved groups follow their group.
    const QModelIndexList persistent = persistentIndexList();
    for (const QModelIndex& p : persistent) {
        // Only a reorder of the top level moves groups; rows inside a group keep their row but
        // need their group's new row in the internal id. Example: a group going from row 2 to 0
        // gives its rows internal id 1 instead of 3.
        if (!p.parent().isValid() || parent.isValid())
            continue;
        const int groupRow = p.parent().row();
        const qsizetype fromAt = from.indexOf(index(groupRow, 0));
        if (fromAt >= 0) {
            from.append(p);
            to.append(createIndex(p.row(), 0, quintptr(to[fromAt].row()) + 1));
        }
    }
    // The new list is in place before the remapped indexes and layoutChanged reach the views.
    old = std::move(moved);
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged(parents, QAbstractItemModel::VerticalSortHint);
}

void ItemListModel::placesChanged()
{
    placesValid_ = false;
}

// Where each id is, made on the first look-up after a change.
void ItemListModel::ensurePlaces() const
{
    // Built from const methods, hence the mutable cache; when an id repeats, the later entry
    // replaces the earlier one.
    if (placesValid_)
        return;
    places_.clear();
    places_.reserve(items_.size());
    for (int t = 0; t < items_.size(); ++t) {
        places_.insert(items_[t].id, {t, -1});
        for (int c = 0; c < items_[t].children.size(); ++c)
            places_.insert(items_[t].children[c].id, {t, c});
    }
    placesValid_ = true;
}

bool ItemListModel::tickable(const ListItem& item)
{
    return canTick(item);
}

// The pointer goes stale once setItems changes items_.
const ListItem* ItemListModel::find(const QString& id) const
{
    ensurePlaces();
    const auto it = places_.constFind(id);
    if (it == places_.cend())
        return nullptr;
    const ListItem& top = items_[it->top];
    return it->child < 0 ? &top : &top.children[it->child];
}

ListItem* ItemListModel::findMutable(const QString& id)
{
    return const_cast<ListItem*>(find(id));
}

QModelIndex ItemListModel::indexOf(const QString& id) const
{
    ensurePlaces();
    const auto it = places_.constFind(id);
    if (it == places_.cend())
        return {};
    if (it->child < 0)
        return index(it->top, 0);
    return index(it->child, 0, index(it->top, 0));
}

const QSet<QString>& ItemListModel::ticked() const
{
    // Rebuilt only when the counter has moved since the last build; tickedAt_ starts at ~0 so the
    // first call builds.
    if (tickedAt_ != tickChanges_) {
        tickedCache_.clear();
        for (const ListItem& top : items_) {
            if (top.ticked)
                tickedCache_.insert(top.id);
            for (const ListItem& row : top.children) {
                if (row.ticked)
                    tickedCache_.insert(row.id);
            }
        }
        tickedAt_ = tickChanges_;
    }
    return tickedCache_;
}

int ItemListModel::tickedCount() const
{
    int n = 0;
    for (const ListItem& top : items_)
        n += tickCount(top);
    return n;
}

bool ItemListModel::isTicked(const QString& id) const
{
    const ListItem* item = find(id);
    return item && item->ticked;
}

// True when the tick changed.
bool ItemListModel::setTick(ListItem& row, bool on)
{
    // Untickable rows and unchanged ticks return false, so the counter moves only on a real
    // change.
    if (!tickable(row) || row.ticked == on)
        return false;
    row.ticked = on;
    ++tickChanges_;
    return true;
}

void ItemListModel::setTicked(const QString& id, bool on)
{
    ListItem* item = findMutable(id);
    if (!item)
        return;
    // A copy: a receiver may replace the lines, and id may be one of theirs.
    const QString row = item->kind == ListItem::Kind::group ? QString() : id;
    bool changed = false;
    const QModelIndex at = indexOf(id);
    if (item->kind == ListItem::Kind::group) {
        // A group passes its tick to each of its rows; setTick skips rows that cannot be ticked.
        for (ListItem& row : item->children)
            changed |= setTick(row, on);
        if (changed && !item->children.isEmpty())
            Q_EMIT dataChanged(index(0, 0, at), index(int(item->children.size()) - 1, 0, at),
                               {Qt::CheckStateRole});
    } else {
        changed = setTick(*item, on);
    }
    if (!changed)
        return;
    // The line itself; for a group this carries its derived state.
    Q_EMIT dataChanged(at, at, {Qt::CheckStateRole});
    // A row's tick also changes its group's derived state.
    if (at.parent().isValid())
        Q_EMIT dataChanged(at.parent(), at.parent(), {Qt::CheckStateRole});
    Q_EMIT tickedChanged(row);
}

void ItemListModel::setTicked(const QSet<QString>& ids)
{
    bool changed = false;
    for (ListItem& top : items_) {
        // Ids missing from the set are cleared; groups and headers cannot be ticked, so setTick
        // leaves them unchanged.
        changed |= setTick(top, ids.contains(top.id));
        for (ListItem& row : top.children)
            changed |= setTick(row, ids.contains(row.id));
    }
    if (changed)
        announceTicks();
}

void ItemListModel::tickAll(bool on)
{
    bool changed = false;
    for (ListItem& top : items_) {
        changed |= setTick(top, on);
        for (ListItem& row : top.children)
            changed |= setTick(row, on);
    }
    if (changed)
        announceTicks();
}

// Every check mark may have changed: one notice per level.
void ItemListModel::announceTicks()
{
    // One signal for the top level, then one per group that has rows.
    if (!items_.isEmpty()) {
        Q_EMIT dataChanged(index(0, 0), index(int(items_.size()) - 1, 0), {Qt::CheckStateRole});
        for (int t = 0; t < items_.size(); ++t) {
            const qsizetype n = items_[t].children.size();
            if (n > 0) {
                const QModelIndex group = index(t, 0);
                Q_EMIT dataChanged(index(0, 0, group), index(int(n) - 1, 0, group), {Qt::CheckStateRole});
            }
        }
    }
    Q_EMIT tickedChanged({});
}

Qt::CheckState ItemListModel::tickState(const QModelIndex& index) const
{
    const ListItem* item = itemAt(index);
    if (!item)
        return Qt::Unchecked;
    if (item->kind != ListItem::Kind::group)
        return item->ticked ? Qt::Checked : Qt::Unchecked;
    // Only tickable rows count. Example: three rows, two tickable, one of them ticked gives
    // PartiallyChecked; both ticked gives Checked; none tickable leaves on at 0 and gives
    // Unchecked.
    int on = 0;
    int can = 0;
    for (const ListItem& row : item->children) {
        if (!tickable(row))
            continue;
        ++can;
        on += row.ticked ? 1 : 0;
    }
    if (on == 0)
        return Qt::Unchecked;
    return on == can ? Qt::Checked : Qt::PartiallyChecked;
}

QStringList ItemListModel::tickableIds() const
{
    QStringList ids;
    for (const ListItem& top : items_) {
        if (tickable(top))
            ids.append(top.id);
        for (const ListItem& row : top.children) {
            if (tickable(row))
                ids.append(row.id);
        }
    }
    return ids;
}

const ListItem* ItemListModel::itemAt(const QModelIndex& index) const
{
    // Indexes from another model are refused, and rows are bounds-checked against the current
    // lists.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    const quintptr parentRow = index.internalId();
    if (parentRow == 0)
        return index.row() < items_.size() ? &items_[index.row()] : nullptr;
    const auto top = static_cast<qsizetype>(parentRow - 1);
    if (top >= items_.size() || index.row() >= items_[top].children.size())
        return nullptr;
    return &items_[top].children[index.row()];
}

QModelIndex ItemListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row < items_.size() ? createIndex(row, 0, quintptr(0)) : QModelIndex();
    // Only a top-level parent (internal id 0) can hold rows, so the tree is two levels deep.
    if (parent.internalId() != 0 || parent.row() >= items_.size() ||
        row >= items_[parent.row()].children.size())
        return {};
    return createIndex(row, 0, quintptr(parent.row()) + 1);
}

QModelIndex ItemListModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    // The parent is the top-level line at the internal id minus one.
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int ItemListModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(items_.size());
    if (parent.internalId() != 0 || parent.row() >= items_.size())
        return 0;
    return int(items_[parent.row()].children.size());
}

int ItemListModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const
{
    const ListItem* item = itemAt(index);
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return item->title;
    case Qt::CheckStateRole:
        // Headers and non-checkable lines return no check state, so views draw no box.
        if (item->kind == ListItem::Kind::header || !item->checkable)
            return {};
        return int(tickState(index));
    case IdRole:
        return item->id;
    case KindRole:
        return int(item->kind);
    case SubtitleRole:
        return item->subtitle;
    case SizeRole:
        return item->size;
    case SymbolRole:
        return item->symbol;
    case FilePathRole:
        return item->filePath;
    case TintRole:
        return item->tint;
    case EnabledRole:
        return item->enabled;
    default:
        return {};
    }
}

bool ItemListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const ListItem* item = itemAt(index);
    // Only check-state edits on lines that flags marks user-checkable are taken.
    if (!item || role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    // Any value other than Unchecked, PartiallyChecked included, ticks on.
    setTicked(item->id, value.toInt() != Qt::Unchecked);
    return true;
}

Qt::ItemFlags ItemListModel::flags(const QModelIndex& index) const
{
    const ListItem* item = itemAt(index);
    if (!item)
        return Qt::NoItemFlags;
    if (item->kind == ListItem::Kind::header)
        return Qt::ItemIsEnabled;
    // Lines other than headers stay selectable even when disabled.
    Qt::ItemFlags f = Qt::ItemIsSelectable;
    if (item->enabled)
        f |= Qt::ItemIsEnabled;
    bool checkable = tickable(*item);
    // canTick fails for groups, so a checkable group gets a check box only when at least one of
    // its rows can be ticked.
    if (item->kind == ListItem::Kind::group && item->checkable)
        checkable = std::any_of(item->children.cbegin(), item->children.cend(), tickable);
    if (checkable)
        f |= Qt::ItemIsUserCheckable;
    return f;
}
