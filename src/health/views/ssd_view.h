#pragma once

#include <QWidget>

class HealthModel;
class Bar;
class CoalescedCall;
class PageHeader;
class Pill;
class ReadingCard;
class Ring;
class SSDDetailGrid;
class TextLabel;
class Tip;

// The health screen's SSD tab: how full the start-up drive is, what its S.M.A.R.T. self-test says,
// how much of its rated life is left, and the grid of every drive fact the report holds; a tip when
// the drive is nearly full; until the first scan ends, the reading card in place of the cards. A
// new report refreshes every piece in place.
class SSDView : public QWidget {
    Q_OBJECT
public:
    explicit SSDView(HealthModel& health, QWidget* parent = nullptr);

    // Reads the report and refreshes every piece now.
    void refresh();

    PageHeader* header() const { return header_; }
    ReadingCard* readingCard() const { return reading_; }
    Ring* spaceRing() const { return ring_; }
    TextLabel* usedText() const { return used_; }
    Pill* spacePill() const { return pill_; }
    TextLabel* freeText() const { return free_; }
    TextLabel* totalText() const { return total_; }
    TextLabel* statusText() const { return status_; }
    TextLabel* adviceText() const { return advice_; }
    TextLabel* lifeText() const { return life_; }
    TextLabel* lifeCaption() const { return lifeCaption_; }
    Bar* lifeBar() const { return lifeBar_; }
    SSDDetailGrid* grid() const { return grid_; }
    TextLabel* unreadNote() const { return unreadNote_; }
    Tip* fullTip() const { return tip_; }

private:
    HealthModel& health_;
    CoalescedCall* refreshLater_;

    PageHeader* header_;
    ReadingCard* reading_;
    QWidget* figures_; // the three cards and the details
    Ring* ring_;
    TextLabel* used_;
    Pill* pill_;
    TextLabel* free_;
    TextLabel* total_;
    TextLabel* status_;
    TextLabel* advice_;
    TextLabel* life_;
    TextLabel* lifeCaption_;
    Bar* lifeBar_;
    SSDDetailGrid* grid_;
    TextLabel* unreadNote_;
    Tip* tip_;
};
