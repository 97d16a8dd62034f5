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
    QList<ListItem> children; // a group's rows (one level deep)

    static ListItem header(const QString& id, const QString& title);
    bool operator==(const ListItem&) const = default;
};

// The model behind ItemListView: two levels (top-level lines, and the rows of groups), the ticks
// as a set of row ids, and updates in place. setItems keeps what it can: lines with the same id
// keep their place, ticks and selection and get only their changed data; lines that vanished are
// removed, new ones inserted; only a change of order moves lines. Main thread.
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
    const QSet<QString>& ticked() const { return ticked_; }
    bool isTicked(const QString& id) const { return ticked_.contains(id); }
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
    void tickedChanged();

private:
    const ListItem* itemAt(const QModelIndex& index) const;
    static bool tickable(const ListItem& item);
    void updateLevel(QList<ListItem>& old, QList<ListItem>& fresh, const QModelIndex& parent);
    void reorder(QList<ListItem>& old, QList<ListItem>& fresh, const QModelIndex& parent);
    void rebuildPlaces();
    void keepExistingTicks();
    void announceTicks();

    QList<ListItem> items_;
    QSet<QString> ticked_;
    struct Place {
        int top;
        int child; // -1 for a top-level line
    };
    QHash<QString, Place> places_;
};
