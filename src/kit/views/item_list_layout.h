#pragma once

#include <QLayout>
#include <QList>

// The item bookkeeping shared by the kit's own layouts; they add how items are measured and placed.
class ItemListLayout : public QLayout {
    Q_OBJECT
public:
    explicit ItemListLayout(QWidget* parent = nullptr);
    ~ItemListLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
    bool hasHeightForWidth() const override { return true; }

protected:
    // The items that take part (hidden widgets do not).
    QList<QLayoutItem*> shown() const;
    // An item's height when it is offered `width` and any height.
    static int heightAt(const QLayoutItem* item, qreal width);
    static QRect cell(qreal x, qreal y, qreal w, qreal h);

private:
    QList<QLayoutItem*> items_;
};
