#pragma once

#include <QList>
#include <QWidget>

class CoalescedCall;
class HealthWatch;
class QVBoxLayout;
class TextLabel;

// The popover's block of current health alerts: one line per alert with a dot of its severity, on
// a background of the worst one. Without alerts it is hidden and takes no room. It follows the
// watch and refreshes its lines in place; each text is made when shown.
class AlertLines : public QWidget {
    Q_OBJECT
public:
    explicit AlertLines(HealthWatch& watch, QWidget* parent = nullptr);

    void refresh();

    struct Line {
        QWidget* row;
        QWidget* dot;
        TextLabel* text;
    };
    const QList<Line>& lines() const { return lines_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Line makeLine();

    HealthWatch& watch_;
    CoalescedCall* refreshLater_;
    QVBoxLayout* column_;
    QList<Line> lines_;
};
