#pragma once

#include <QWidget>

class CoalescedCall;
class GreenButton;
class HealthModel;
class KeyboardMap;
class TextLabel;
class UsedMacModel;

// The keyboard step's panel: the key map (a click selects or unselects a key), the counter of keys
// tried, the letters-and-digits bar and line, and the dead-key and start-over buttons.
class KeyboardPanel : public QWidget {
    Q_OBJECT
public:
    // The keys' labels follow the machine that health last read.
    KeyboardPanel(UsedMacModel& model, const HealthModel& health, QWidget* parent = nullptr);

    void refresh();

    KeyboardMap* map() const { return map_; }
    TextLabel* counter() const { return counter_; }
    TextLabel* alnumLine() const { return line_; }
    GreenButton* deadButton() const { return dead_; }
    GreenButton* resetButton() const { return reset_; }
    // The bar's filled fraction, 0 to 1.
    qreal alnumFraction() const;

private:
    UsedMacModel& model_;
    const HealthModel& health_;
    CoalescedCall* refreshLater_;
    KeyboardMap* map_;
    TextLabel* counter_;
    QWidget* bar_;
    TextLabel* line_;
    GreenButton* dead_;
    GreenButton* reset_;
};
