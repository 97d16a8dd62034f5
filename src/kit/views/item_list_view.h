#pragma once

#include <QStyledItemDelegate>
#include <QTreeView>

class ItemListModel;

// Draws the lines of an ItemListModel in the kit's style: a check box, a symbol or file icon, the
// title over a smaller subtitle, the size at the right edge, a grey highlight under the pointer, a
// green tint on the selection; section headers in small bold type; groups with a chevron.
class ItemListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 46;
    static constexpr int kIndent = 26; // rows inside a group

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where a line's parts are, in the coordinates of its rectangle's view.
    static QRect chevronRect(const QRect& line, const QModelIndex& index);
    static QRect checkRect(const QRect& line, const QModelIndex& index);
};

// The long list of the screens (thousands of checkable rows): only visible lines are drawn and
// nothing is made per row. Selection and ticks live in the model; a click on a check box ticks,
// a click on a group opens or closes it, Space ticks the current line. It does not own the model.
//
//   auto* model = new ItemListModel(screen);
//   model->setItems(rows);
//   auto* list = new ItemListView(model);
//   card->addFilling(list);
//   connect(model, &ItemListModel::tickedChanged, screen, [=] { showTotal(model->ticked()); });
class ItemListView : public QTreeView {
    Q_OBJECT
public:
    explicit ItemListView(ItemListModel* model, QWidget* parent = nullptr);

    ItemListModel* listModel() const { return model_; }
    // Six lines high by default; give it the height it should fill (Card::addFilling, a stretch).
    QSize sizeHint() const override;

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = {}) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    // Each line is the delegate's alone: no style background, branch or focus frame.
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}

private:
    bool clickAt(const QPoint& pos);
    void styleScrollBar();
    void setHover(const QModelIndex& index);

    ItemListModel* model_;
    QPersistentModelIndex hover_;
    bool scrollBarDark_ = false;
};
