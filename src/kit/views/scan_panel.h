#pragma once

#include "foundation/scan_progress.h"

#include <QList>
#include <QWidget>

#include <functional>

class AdaptiveGrid;
class Bar;
class GreenButton;
class QTimer;
class ScanBeacon;
class TextLabel;

// The panel of a running scan: the beacon with the title, what is being looked at and the running
// tally; the bar with its percentage; a time-left line refreshed every second; the phases with
// their marks; and, when the scan can be cancelled, the cancel button. Callers put it in a Card.
// setProgress refreshes it in place.
class ScanPanel : public QWidget {
    Q_OBJECT
public:
    // Without onCancel there is no cancel button.
    ScanPanel(const QString& title, const ScanProgress& progress, const std::function<void()>& onCancel = {},
              QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setProgress(const ScanProgress& progress);
    const ScanProgress& progress() const { return progress_; }

    // What the panel shows now, for its owner's checks.
    QString percentText() const;
    QString timeLeftText() const;
    int phaseCount() const { return int(cells_.size()); }
    QWidget* phaseCell(int index) const { return cells_.value(index).cell; }
    bool hasCancel() const { return cancel_ != nullptr; }
    bool showsCounter() const;
    ScanBeacon* beacon() const { return beacon_; }

private:
    struct Cell {
        QString id;
        QWidget* cell;
        QWidget* check;
        QWidget* spinner;
        QWidget* circle;
        TextLabel* text;
    };
    void refreshTimeLeft();
    Cell makeCell(const ScanPhase& phase);

    ScanProgress progress_;
    ScanBeacon* beacon_;
    TextLabel* title_;
    TextLabel* current_;
    TextLabel* counter_;
    Bar* bar_;
    TextLabel* percent_;
    TextLabel* timeLeft_;
    AdaptiveGrid* grid_;
    QList<Cell> cells_;
    GreenButton* cancel_ = nullptr;
    QTimer* clock_;
};
