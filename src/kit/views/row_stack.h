#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <functional>

class QVBoxLayout;

// A vertical stack of rows made by a factory. When lazy, rows are made from the next turn of the
// event loop on, and only as the enclosing scroll area comes near them, so a list of thousands
// opens at once. setRows with an updater
// refreshes the rows that exist in place, keeping their hover and press state.
class RowStack : public QWidget {
    Q_OBJECT
public:
    using Make = std::function<QWidget*(int index)>;
    using Update = std::function<void(QWidget* row, int index)>;

    RowStack(int spacing, Qt::Alignment alignment, bool lazy, QWidget* parent = nullptr);

    void setRows(int count, Make make, const Update& update = {});
    int count() const { return count_; }
    int builtCount() const { return int(rows_.size()); }
    QWidget* rowAt(int index) const { return rows_.value(index); }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    void scheduleFill();
    void watchScrollArea();
    void append(int index);
    int rowHeight(const QWidget* row) const;

    QVBoxLayout* column_;
    Qt::Alignment alignment_;
    bool lazy_;
    int count_ = 0;
    Make make_;
    QList<QWidget*> rows_;
    QPointer<QScrollArea> scroll_;
    QPointer<QWidget> viewport_;
    bool fillQueued_ = false;
    int builtHeight_ = 0;
};
