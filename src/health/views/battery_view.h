#pragma once

#include "ui/views/screen_registry.h"

#include <QList>
#include <QWidget>

class HealthModel;
class Card;
class CoalescedCall;
class GreenButton;
class PageHeader;
class Pill;
class ReadingCard;
class Ring;
class Rows;
class TextLabel;
class QVBoxLayout;

// The health screen's battery tab: the verdict with the health to believe, what macOS reports
// beside what the analysis works out, the analysis' signals, the battery figures with the
// technical table and the copy button, then the battery's extra cards; a Mac without a battery
// gets a short page instead, and until the first scan ends the reading card stands for both. A new
// report refreshes every piece in place and keeps the two flags;
// a new tab (entering it again) starts them false.
class BatteryView : public QWidget {
    Q_OBJECT
public:
    explicit BatteryView(const ScreenContext& context, QWidget* parent = nullptr);

    // Reads the report and refreshes every piece now.
    void refresh();

    bool showTech() const { return showTech_; }
    bool copied() const { return copied_; }
    // The button actions.
    void toggleTech();
    void copyReport();

    PageHeader* header() const { return header_; }
    ReadingCard* readingCard() const { return reading_; }
    QWidget* batteryPage() const { return batteryPage_; }
    QWidget* noBatteryPage() const { return noBatteryPage_; }
    Ring* ring() const { return ring_; }
    TextLabel* ringFigure() const { return ringFigure_; }
    TextLabel* ringCaption() const { return ringCaption_; }
    Pill* verdictPill() const { return pill_; }
    TextLabel* headline() const { return headline_; }
    TextLabel* detail() const { return detail_; }
    TextLabel* reportedFigure() const { return reported_; }
    TextLabel* actualFigure() const { return actual_; }
    TextLabel* actualCaption() const { return actualCaption_; }
    Card* signalsCard() const { return signalsCard_; }
    Rows* figureRows() const { return figures_; }
    Rows* techRows() const { return tech_; }
    QWidget* buttons() const { return buttons_; }
    GreenButton* techButton() const { return techButton_; }
    GreenButton* copyButton() const { return copyButton_; }
    // Where the battery's extra cards stand, at the end of the tab.
    QVBoxLayout* extraCardsSlot() const { return extraCards_; }

private:
    void showSignals();

    HealthModel& health_;
    CoalescedCall* refreshLater_;
    bool showTech_ = false;
    bool copied_ = false;

    PageHeader* header_;
    ReadingCard* reading_;
    QWidget* batteryPage_;
    Ring* ring_;
    TextLabel* ringFigure_;
    TextLabel* ringCaption_;
    Pill* pill_;
    TextLabel* headline_;
    TextLabel* detail_;
    TextLabel* reported_;
    TextLabel* actual_;
    TextLabel* actualCaption_;
    Card* signalsCard_;
    QVBoxLayout* signalsList_;
    QList<QWidget*> signals_;
    Rows* figures_;
    QWidget* buttons_;
    GreenButton* techButton_;
    GreenButton* copyButton_;
    Rows* tech_;
    QVBoxLayout* extraCards_;

    QWidget* noBatteryPage_;
    TextLabel* noBatteryText_;
};
