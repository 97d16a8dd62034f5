#pragma once

#include <QList>
#include <QWidget>

#include <array>

class BigRing;
class CareLogo;
class CoalescedCall;
class Crossfade;
class GreenButton;
class HealthModel;
class JunkModel;
class Motion;
class Navigation;
class QStackedLayout;
class StatTile;
class TextLabel;
class ToolsModel;

// The guided care screen: the scanning page ticks the five steps off, the results page offers the
// default clean and points to the tools, the done page tells what moved and offers the purge of
// exactly those items. Every button calls an operation of the junk model or the navigation.
class CareView : public QWidget {
    Q_OBJECT
public:
    CareView(Navigation& nav, JunkModel& junk, const ToolsModel& tools, const HealthModel& health,
             QWidget* parent = nullptr);

    void refresh();

    // 0 scanning, 1 results, 2 done.
    int page() const;
    // Whether the page last shown is still fading in over the one before it.
    bool pageFading() const;
    BigRing* ring() const { return ring_; }
    TextLabel* stepValue(int step) const { return scanLines_[std::size_t(step)].value; }
    TextLabel* resultsTitle() const { return resultsTitle_; }
    // The results page's five lines and the done page's three tiles.
    TextLabel* resultTitle(int line) const { return results_[std::size_t(line)].title; }
    TextLabel* resultValue(int line) const { return results_[std::size_t(line)].value; }
    StatTile* doneTile(int tile) const { return tiles_[std::size_t(tile)]; }
    GreenButton* cleanButton() const { return clean_; }
    GreenButton* purgeButton() const { return purge_; }
    TextLabel* purgeMessage() const { return purgeMsg_; }
    TextLabel* doneDetail() const { return doneDetail_; }
    // Where a step's reveal (0 … 1, springing past 1) and its line's opacity stand; the done page's
    // logo scale.
    double markReveal(int step) const;
    double lineOpacity(int step) const;
    double logoScale() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeScanning();
    QWidget* makeResults();
    QWidget* makeDone();
    void followDetail();
    void showPage(int page);
    void showReveal(int step);
    void showLit(int step);

    struct ScanLine {
        QWidget* line = nullptr;
        TextLabel* value = nullptr;
        QWidget* doneMark = nullptr;
        QWidget* spinner = nullptr;
        QWidget* pendingMark = nullptr;
        Motion* reveal = nullptr; // 0 → 1 as the step is ticked off
        Motion* lit = nullptr;    // the line's opacity: 0.45 pending, 1 current or done
        bool done = false;
    };
    struct ResultLine {
        QWidget* box = nullptr;
        TextLabel* title = nullptr;
        TextLabel* value = nullptr;
    };

    Navigation& nav_;
    JunkModel& junk_;
    const ToolsModel& tools_;
    const HealthModel& health_;
    CoalescedCall* refreshLater_;
    QStackedLayout* pages_ = nullptr;
    Crossfade* pageFade_ = nullptr;
    BigRing* ring_ = nullptr;
    std::array<ScanLine, 5> scanLines_{};
    TextLabel* resultsKicker_ = nullptr;
    TextLabel* resultsTitle_ = nullptr;
    std::array<ResultLine, 5> results_{};
    TextLabel* pickedFigure_ = nullptr;
    GreenButton* clean_ = nullptr;
    CareLogo* logo_ = nullptr;
    TextLabel* doneTitle_ = nullptr;
    TextLabel* doneDetail_ = nullptr;
    TextLabel* purgeMsg_ = nullptr;
    GreenButton* purge_ = nullptr;
    std::array<StatTile*, 3> tiles_{};
    bool detailOpen_ = false;
};
