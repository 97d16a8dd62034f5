#pragma once

#include "kit/views/press_style.h"
#include "usedmac/used_mac_model.h"
#include "usedmac/views/step_panels.h"
#include "usedmac/views/url_opener.h"

#include "kit/tone.h"

#include <QList>
#include <QWidget>

class CoalescedCall;
class HealthModel;
class QVBoxLayout;
class StepList;
class SymbolLabel;
class TextLabel;

// The used-Mac inspection screen: the list of the start screen, the fifteen steps and the
// summary on the left; on the right the start screen, the summary or the current step's card, as
// the model says. It keeps no state of its own: the right pane is made anew when what it shows
// changes, everything else refreshes in place. Appearing re-enters a step card's step; disappearing
// stops the step's tests and closes the colour test.
class UsedMacView : public QWidget {
    Q_OBJECT
public:
    explicit UsedMacView(const UsedMacModels& models, UrlOpener open = desktopOpener(),
                         QWidget* parent = nullptr);

    void refresh();

    StepList* list() const { return list_; }
    // What the right pane shows now, and its widget.
    UsedPane shownPane() const { return pane_; }
    QWidget* paneWidget() const { return paneWidget_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void placePane();

    UsedMacModels models_;
    UsedMacModel& um_;
    UrlOpener open_;
    CoalescedCall* refreshLater_;
    StepList* list_;
    QVBoxLayout* paneBox_;
    QWidget* paneWidget_ = nullptr;
    UsedPane pane_ = UsedPane::start;
    UsedStep paneStep_ = UsedStep::info;
};

// One entry of the left column: an icon, a title on one line and, for a step, a marker of who
// decides it; highlighted while it is what the right pane shows.
class StepListEntry : public PlainButton {
    Q_OBJECT
public:
    StepListEntry(const QString& icon, const QString& title);

    void setTitle(const QString& title);
    void setHighlighted(bool on);
    bool highlighted() const { return highlighted_; }
    SymbolLabel* icon() const { return icon_; }
    TextLabel* title() const { return title_; }
    // The automatic ("bolt.fill") or hands-on ("hand.tap.fill") marker of a step.
    void setMarker(const QString& symbol, const Tone& tone, const QString& help);
    SymbolLabel* marker() const { return marker_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool highlighted_ = false;
    SymbolLabel* icon_;
    TextLabel* title_;
    SymbolLabel* marker_ = nullptr;
};

// The left column: the progress line, the start entry, the fifteen steps and the summary entry.
class StepList : public QWidget {
    Q_OBJECT
public:
    StepList(UsedMacModel& um, const HealthModel& health, QWidget* parent = nullptr);

    void refresh();

    TextLabel* progress() const { return progress_; }
    StepListEntry* startEntry() const { return start_; }
    StepListEntry* summaryEntry() const { return summary_; }
    const QList<StepListEntry*>& stepEntries() const { return steps_; }

Q_SIGNALS:
    // The summary entry was pressed.
    void summaryChosen();

private:
    UsedMacModel& um_;
    const HealthModel& health_;
    TextLabel* progress_;
    StepListEntry* start_;
    QList<StepListEntry*> steps_;
    StepListEntry* summary_;
};
