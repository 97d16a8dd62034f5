#pragma once

#include "kit/views/press_style.h"
#include "usedmac/used_mac_start_rules.h"

#include <QList>
#include <QWidget>

class CoalescedCall;
class GreenButton;
class HealthModel;
class Monitor;
class Navigation;
class StatusIcon;
class TextButton;
class TextLabel;
class UsedMacModel;

// One automatic result: its status, title and one-line detail (cut at the row's end; the tooltip
// holds it whole), with a divider under it when another row follows in its column.
class AutoRowView : public PlainButton {
    Q_OBJECT
public:
    AutoRowView();

    void setRow(const AutoRow& row);
    void setDivided(bool divided);

    const AutoRow& row() const { return row_; }
    bool divided() const { return divided_; }
    StatusIcon* icon() const { return icon_; }
    TextLabel* title() const { return title_; }
    TextLabel* detail() const { return detail_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AutoRow row_;
    bool divided_ = false;
    StatusIcon* icon_;
    TextLabel* title_;
    TextLabel* detail_;
};

// One hands-on test: its state, title, hint and "try" line; a click opens its step.
class ManualTile : public PlainButton {
    Q_OBJECT
public:
    ManualTile(UsedStep step, const QString& title);

    void setResult(StepResult result);

    UsedStep step() const { return step_; }
    StatusIcon* icon() const { return icon_; }
    TextLabel* link() const { return link_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UsedStep step_;
    StatusIcon* icon_;
    TextLabel* link_;
};

// The inspection's start screen: it runs the automatic checks the first time it is shown, shows
// their nine readings as they arrive, and offers the six hands-on tests. It keeps no state of its
// own and refreshes in place from the health report, the inspection and the live monitor.
class UsedMacStart : public QWidget {
    Q_OBJECT
public:
    // m may be null: no temperature or fan then.
    UsedMacStart(const HealthModel& health, Navigation& nav, UsedMacModel& um, Monitor* m,
                 QWidget* parent = nullptr);

    void refresh();

    GreenButton* runButton() const { return run_; }
    TextButton* rerunLink() const { return rerun_; }
    TextLabel* ranAtLabel() const { return ranAt_; }
    TextLabel* manualCount() const { return manualCount_; }
    TextLabel* moreSteps() const { return moreSteps_; }
    TextButton* perfLink() const { return perf_; }
    const QList<AutoRowView*>& rows() const { return rows_; }
    const QList<ManualTile*>& tiles() const { return tiles_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeAutoCard();
    QWidget* makeManualCard();
    void run();
    void placeDividers();

    const HealthModel& health_;
    Navigation& nav_;
    UsedMacModel& um_;
    Monitor* monitor_;
    CoalescedCall* refreshLater_;

    GreenButton* run_ = nullptr;
    TextLabel* ranAt_ = nullptr;
    TextButton* rerun_ = nullptr;
    QWidget* rowGrid_ = nullptr;
    QList<AutoRowView*> rows_;
    TextLabel* manualCount_ = nullptr;
    QList<ManualTile*> tiles_;
    TextLabel* moreSteps_ = nullptr;
    TextButton* perf_ = nullptr;
};
