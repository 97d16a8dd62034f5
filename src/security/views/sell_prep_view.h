#pragma once

#include "security/sell_item.h"
#include "security/sell_rules.h"

#include <QList>
#include <QWidget>

#include <optional>

class Navigation;
class Bar;
class CoalescedCall;
class GreenButton;
class Pill;
class PlainButton;
class SellPrepModel;
class SymbolLabel;
class TextLabel;
class ZaloCard;

// One item of the checklist: the tick button, the title with its finding, the guide, and the
// button that opens the right settings pane or application (left out where there is none).
class SellItemRow : public QWidget {
    Q_OBJECT
public:
    explicit SellItemRow(SellItem item, QWidget* parent = nullptr);

    // Shows the item ticked or not, with the finding's pill or none.
    void setState(bool ticked, const std::optional<SellRules::Finding>& finding);

    SellItem item() const { return item_; }
    PlainButton* tickButton() const { return tick_; }
    SymbolLabel* tickMark() const { return mark_; }
    TextLabel* titleLabel() const { return title_; }
    Pill* findingPill() const { return finding_; }
    Pill* lastPill() const { return last_; }
    TextLabel* guideLabel() const { return guide_; }
    GreenButton* actionButton() const { return action_; } // null when the row has none

Q_SIGNALS:
    void toggled(SellItem item);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SellItem item_;
    PlainButton* tick_;
    SymbolLabel* mark_;
    TextLabel* title_;
    Pill* finding_;
    Pill* last_ = nullptr;
    TextLabel* guide_;
    GreenButton* action_ = nullptr;
};

// The sell-preparation screen: the progress line, the seven items and the card that leads to the
// valuation request. It draws what the preparation model says, refreshing in place; on appearing
// without a reading it starts one.
class SellPrepView : public QWidget {
    Q_OBJECT
public:
    SellPrepView(Navigation& nav, SellPrepModel& sp, QWidget* parent = nullptr);

    // Reads the model and refreshes every piece now.
    void refresh();

    GreenButton* recheckButton() const { return recheck_; }
    TextLabel* progressLabel() const { return progress_; }
    Bar* progressBar() const { return bar_; }
    const QList<SellItemRow*>& rows() const { return rows_; }
    ZaloCard* valuationCard() const { return valuation_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    Navigation& nav_;
    SellPrepModel& sp_;
    CoalescedCall* refreshLater_;

    GreenButton* recheck_;
    TextLabel* progress_;
    Bar* bar_;
    QList<SellItemRow*> rows_;
    ZaloCard* valuation_;
};
