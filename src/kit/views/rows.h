#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QVBoxLayout;
class TermLabel;

// A divided list of label/value rows. Labels carry glossary hints; each row highlights under the
// pointer. setItems refreshes the rows in place, so their hover state survives a model refresh.
class Rows : public QWidget {
    Q_OBJECT
public:
    struct Item {
        QString label;
        QString value;
    };

    explicit Rows(QWidget* parent = nullptr);
    explicit Rows(const QList<Item>& items, QWidget* parent = nullptr);

    // Text rows: existing rows get the new texts; rows are added or removed at the end.
    void setItems(const QList<Item>& items);
    // The space above and below each row's texts (9 unless set), for the rows added after it.
    void setRowPadding(int vertical) { padY_ = vertical; }
    // A row whose value is any widget (shown in primary text colour and 13.5-point type by
    // default); returns its index.
    int addRow(const QString& label, QWidget* value);

    int count() const { return int(rows_.size()); }
    QWidget* rowAt(int index) const;
    TermLabel* labelAt(int index) const;
    QWidget* valueAt(int index) const;
    int dividerCount() const;

private:
    struct Entry {
        QWidget* row;
        TermLabel* label;
        QWidget* value;
        QWidget* divider; // above the row; null for the first
    };
    Entry makeRow(const QString& label, QWidget* value);
    void removeLast();

    QVBoxLayout* column_;
    QList<Entry> rows_;
    int padY_ = 9;
};
