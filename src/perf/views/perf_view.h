#pragma once

#include <QList>
#include <QWidget>

class Bar;
class CoalescedCall;
class GreenButton;
class RAMTestModel;
class SSDDetailGrid;
class Segmented;
class SpeedGauge;
class SpeedTestModel;
class SymbolLabel;
class TextLabel;
class UserDefaults;

// The health screen's performance tab: the SSD speed card with its two gauges, the RAM test card
// with the memory facts, and the last stored results. It draws what the two test models say and
// refreshes every card in place on each of their reports (hover and focus stay), and reloads the
// memory facts whenever it is shown. store holds the stored results.
class PerfView : public QWidget {
    Q_OBJECT
public:
    PerfView(SpeedTestModel& sp, RAMTestModel& rm, const UserDefaults& store, QWidget* parent = nullptr);

    // Reads the models and refreshes every card now.
    void refresh();

    SpeedGauge* writeGauge() const { return write_; }
    SpeedGauge* readGauge() const { return read_; }
    Bar* speedBar() const { return speedBar_; }
    TextLabel* speedStatus() const { return speedStatus_; }
    Segmented* sizePicker() const { return sizes_; }
    GreenButton* speedStart() const { return speedStart_; }
    GreenButton* speedCancel() const { return speedCancel_; }
    TextLabel* speedMessage() const { return speedMessage_; }

    SSDDetailGrid* memoryGrid() const { return grid_; }
    TextLabel* slotsLine() const { return slots_; }
    QWidget* ramProgress() const { return ramProgress_; }
    TextLabel* runLine() const { return runLine_; }
    TextLabel* errorsLine() const { return errorsLine_; }
    Bar* ramBar() const { return ramBar_; }
    QWidget* ramResult() const { return result_; }
    TextLabel* resultVerdict() const { return verdict_; }
    TextLabel* resultDetail() const { return detail_; }
    TextLabel* resultNote() const { return note_; }
    Segmented* passPicker() const { return passes_; }
    GreenButton* ramStart() const { return ramStart_; }
    GreenButton* ramCancel() const { return ramCancel_; }
    TextLabel* ramMessage() const { return ramMessage_; }
    TextLabel* budgetNote() const { return budget_; }

    QWidget* historyCard() const { return history_; }
    // The history rows shown (at most five).
    int historyRows() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeSpeedCard();
    QWidget* makeRAMCard();
    QWidget* makeHistoryCard();
    void refreshSpeed();
    void refreshRAM();
    void refreshHistory();

    SpeedTestModel& sp_;
    RAMTestModel& rm_;
    const UserDefaults& store_;
    CoalescedCall* refreshLater_;

    SpeedGauge* write_ = nullptr;
    SpeedGauge* read_ = nullptr;
    QWidget* speedRunning_ = nullptr;
    Bar* speedBar_ = nullptr;
    TextLabel* speedStatus_ = nullptr;
    Segmented* sizes_ = nullptr;
    GreenButton* speedStart_ = nullptr;
    GreenButton* speedCancel_ = nullptr;
    TextLabel* speedMessage_ = nullptr;

    SSDDetailGrid* grid_ = nullptr;
    TextLabel* slots_ = nullptr;
    QWidget* ramProgress_ = nullptr;
    TextLabel* runLine_ = nullptr;
    TextLabel* errorsLine_ = nullptr;
    Bar* ramBar_ = nullptr;
    TextLabel* claimLine_ = nullptr;
    QWidget* result_ = nullptr;
    SymbolLabel* resultIcon_ = nullptr;
    TextLabel* verdict_ = nullptr;
    TextLabel* detail_ = nullptr;
    TextLabel* advice_ = nullptr;
    TextLabel* writeRate_ = nullptr;
    TextLabel* readRate_ = nullptr;
    TextLabel* note_ = nullptr;
    Segmented* passes_ = nullptr;
    GreenButton* ramStart_ = nullptr;
    GreenButton* ramCancel_ = nullptr;
    TextLabel* ramMessage_ = nullptr;
    TextLabel* budget_ = nullptr;

    QWidget* history_ = nullptr;
    struct HistoryRow {
        QWidget* row;
        SymbolLabel* icon;
        TextLabel* when;
        TextLabel* summary;
    };
    QList<HistoryRow> rows_;
};
