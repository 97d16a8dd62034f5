#pragma once

#include <QAbstractItemModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// One line of a long list: a section header, a plain row or an expandable group of rows.
struct ListItem {
    enum class Kind { row, header, group };

    Kind kind = Kind::row;
    QString id; // stable and unique in the list: ticks, selection and updates go by it
    QString title;
    QString subtitle; // a second, smaller line; empty: one line
    QString size;     // the figure at the right edge, already formatted
    QString symbol;   // a symbol name, drawn in `tint`; when empty and `filePath` is set, the
    QString filePath; // desktop's icon for that file's type
    QColor tint;      // invalid: the secondary text colour
    bool checkable = true;
    bool enabled = true;
    bool ticked = false;      // a new row's first tick; from then on the model keeps it
    QList<ListItem> children; // a group's rows (one level deep)

    static ListItem header(const QString& id, const QString& title);
    bool operator==(const ListItem&) const = default;
};

// The model behind ItemListView: two levels (top-level lines, and the rows of groups), the ticks,
// and updates in place. setItems keeps what it can: lines with the same id keep their place, tick
// and selection and get only their changed data; lines that vanished are removed (with their tick),
// new ones inserted with the tick they bring; only a change of order moves lines. Main thread.
class ItemListModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        KindRole,
        SubtitleRole,
        SizeRole,
        SymbolRole,
        FilePathRole,
        TintRole,
        EnabledRole,
    };

    using QAbstractItemModel::QAbstractItemModel;

    void setItems(QList<ListItem> items);
    const QList<ListItem>& items() const { return items_; }
    // The line with this id, or null.
    const ListItem* find(const QString& id) const;
    QModelIndex indexOf(const QString& id) const;

    // Ticks are kept for checkable, enabled rows only; a group's tick is that of its rows
    // (partly ticked when some are). Ticking a group ticks all its rows.
    // The ids of the ticked rows (made when asked after a change).
    const QSet<QString>& ticked() const;
    int tickedCount() const;
    bool isTicked(const QString& id) const;
    void setTicked(const QString& id, bool on);
    void setTicked(const QSet<QString>& ids);
    void tickAll(bool on);
    Qt::CheckState tickState(const QModelIndex& index) const;
    // Every row that can be ticked, in list order.
    QStringList tickableIds() const;

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
    // row is the one row whose tick changed; empty when several may have.
    void tickedChanged(const QString& row);

private:
    const ListItem* itemAt(const QModelIndex& index) const;
    static bool tickable(const ListItem& item);
    void updateLine(ListItem& old, const ListItem& fresh, const QModelIndex& at);
    void updateLevel(QList<ListItem>& old, const QList<ListItem>& fresh, const QModelIndex& parent);
    void reorder(QList<ListItem>& old, const QList<ListItem>& fresh, const QModelIndex& parent);
    ListItem* findMutable(const QString& id);
    void placesChanged();
    void ensurePlaces() const;
    bool setTick(ListItem& row, bool on);
    void announceTicks();

    QList<ListItem> items_;
    // Bumped whenever a tick is set, cleared, or leaves with its row.
    quint64 tickChanges_ = 0;
    mutable quint64 tickedAt_ = ~quint64(0);
    mutable QSet<QString> tickedCache_;
    struct Place {
        int top;
        int child; // -1 for a top-level line
    };
    mutable QHash<QString, Place> places_;
    mutable bool placesValid_ = false;
};
