#pragma once

#include <QWidget>

class HealthModel;
class Navigation;
class Bar;
class CoalescedCall;
class GreenButton;
class PageHeader;
class Pill;
class ReadingCard;
class Ring;
class Rows;
class SymbolLabel;
class TextButton;
class TextLabel;
class Tip;

// The health screen's first tab: the header, the score, battery and SSD cards, the machine and
// disk-space cards and the valuation call-out, for the application state's current report; until
// the first scan ends, the reading card in place of the cards. A new report refreshes every piece
// in place.
class OverviewView : public QWidget {
    Q_OBJECT
public:
    OverviewView(HealthModel& health, Navigation& nav, QWidget* parent = nullptr);

    // Reads the report and refreshes every piece now.
    void refresh();

    PageHeader* header() const { return header_; }
    ReadingCard* readingCard() const { return reading_; }
    Ring* scoreRing() const { return scoreRing_; }
    TextLabel* scoreText() const { return score_; }
    TextLabel* verdictTitle() const { return verdictTitle_; }
    QWidget* batteryFigureBlock() const { return batteryFigure_; }
    QWidget* batteryPlugBlock() const { return batteryPlug_; }
    TextLabel* batteryFigure() const { return batteryValue_; }
    Pill* batteryPill() const { return batteryPill_; }
    TextLabel* ssdFigure() const { return ssdValue_; }
    TextLabel* ssdCaption() const { return ssdCaption_; }
    Bar* ssdBar() const { return ssdBar_; }
    Pill* freePill() const { return freePill_; }
    TextButton* siteLink() const { return link_; }
    GreenButton* valuationButton() const { return valuation_; }
    Tip* valuationTip() const { return tip_; }

private:
    HealthModel& health_;
    Navigation& nav_;
    CoalescedCall* refreshLater_;

    PageHeader* header_;
    ReadingCard* reading_;
    QWidget* figures_; // every card but the valuation call-out
    Ring* scoreRing_;
    TextLabel* score_;
    TextLabel* verdictTitle_;
    TextLabel* verdictDetail_;

    QWidget* batteryFigure_;
    TextLabel* batteryValue_;
    TextLabel* batteryCaption_;
    Bar* batteryBar_;
    Pill* batteryPill_;
    QWidget* batteryPlug_;
    TextLabel* plugTitle_;
    TextLabel* plugText_;

    TextLabel* ssdValue_;
    TextLabel* ssdCaption_;
    Bar* ssdBar_;
    Pill* freePill_;

    QList<TextLabel*> machineValues_;
    Rows* machine_;
    TextLabel* total_;
    TextLabel* used_;
    TextLabel* free_;
    TextButton* link_;
    TextLabel* linkText_;
    Tip* tip_;
    GreenButton* valuation_;
};
