#pragma once

#include "monitor/monitor_rules.h"

#include <QWidget>

#include <cstdint>

class Card;
class CardTitle;
class CoalescedCall;
class Monitor;
class PageHeader;
class Rows;
class Spark;
class TextLabel;

// The live monitor screen: CPU, memory, temperature and fan, and network as cards with five-minute
// sparklines, and a card of further readings. It follows the monitor's every tick and refreshes
// its pieces in place; it has no buttons and changes nothing.
class MonitorView : public QWidget {
    Q_OBJECT
public:
    // One chart card: title, large value, one-line subtitle, sparkline.
    struct Chart {
        Card* card;
        CardTitle* title;
        TextLabel* value;
        TextLabel* sub;
        Spark* spark;
    };

    // monitor may be null (the figures stay at zero); processors is the active processor count.
    MonitorView(Monitor* monitor, int processors, QWidget* parent = nullptr);

    // Reads the monitor and refreshes every piece now.
    void refresh();
    // Shows the given figures; what refresh does after reading the monitor.
    void showFigures(const MonitorFigures& f);

    const Chart& cpuCard() const { return cpu_; }
    const Chart& ramCard() const { return ram_; }
    const Chart& tempCard() const { return temp_; }
    // The card shown instead of the temperature chart when there is no reading.
    Card* noTempCard() const { return noTemp_; }
    TextLabel* noTempFan() const { return noTempFan_; }
    Card* netCard() const { return net_; }
    CardTitle* netTitle() const { return netTitle_; }
    TextLabel* downLabel() const { return down_; }
    TextLabel* upLabel() const { return up_; }
    Spark* downSpark() const { return downSpark_; }
    Spark* upSpark() const { return upSpark_; }
    Rows* readings() const { return readings_; }

private:
    Monitor* monitor_;
    int processors_;
    CoalescedCall* refreshLater_;

    Chart cpu_;
    Chart ram_;
    Chart temp_;
    Card* noTemp_;
    TextLabel* noTempFan_;
    Card* net_;
    CardTitle* netTitle_;
    TextLabel* down_;
    TextLabel* up_;
    Spark* downSpark_;
    Spark* upSpark_;
    Rows* readings_;
};
