#pragma once

#include <QAbstractButton>
#include <QList>
#include <QStringList>
#include <QWidget>

class QHBoxLayout;

// A row of capsule buttons, one selected. Pressing segment i selects it and emits picked(i), also
// when it already was selected. A selection that matches no segment leaves all unselected.
class Segmented : public QWidget {
    Q_OBJECT
public:
    Segmented(const QStringList& items, int selected, QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    void setSelected(int index);
    int selected() const { return selected_; }
    QAbstractButton* segment(int index) const { return segments_.value(index); }
    int count() const { return int(segments_.size()); }

Q_SIGNALS:
    void picked(int index);

private:
    QHBoxLayout* row_;
    QList<QAbstractButton*> segments_;
    int selected_;
};
