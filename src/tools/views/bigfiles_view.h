#pragma once

#include <QList>
#include <QWidget>

class Card;
class CoalescedCall;
class FileRow;
class GreenButton;
class Notice;
class PageHeader;
class PlainButton;
class RowStack;
class ScanPanel;
class Scroller;
class Segmented;
class TextLabel;
class ToolsModel;
class QStackedLayout;

// The large-file and duplicate screen: the header with the scan's count, the tab switch and the
// scan button, the message banner, and either the large files at a size threshold or the duplicate
// finder. It draws what the tools model says and calls it for every action; rows are made as they
// scroll into view and refreshed in place.
class BigFilesView : public QWidget {
    Q_OBJECT
public:
    explicit BigFilesView(ToolsModel& tools, QWidget* parent = nullptr);

    void refresh();

    PageHeader* header() const { return header_; }
    Segmented* tabs() const { return tabs_; }
    GreenButton* scanButton() const { return scan_; }
    GreenButton* rescanButton() const { return rescan_; }
    Notice* notice() const { return notice_; }
    TextLabel* unreadableNames() const { return unreadableNames_; }
    const QList<PlainButton*>& chips() const { return chips_; }
    TextLabel* countLabel() const { return count_; }
    TextLabel* largeText() const { return largeText_; }
    RowStack* largeRows() const { return largeRows_; }
    GreenButton* trashLargeButton() const { return trashLarge_; }
    Card* dupIntro() const { return dupIntro_; }
    Card* dupRunningCard() const { return dupRunning_; }
    QWidget* dupResults() const { return dupResults_; }
    ScanPanel* dupPanel() const { return dupPanel_; }
    TextLabel* dupSummary() const { return dupSummary_; }
    GreenButton* findButton() const { return find_; }
    GreenButton* findAgainButton() const { return findAgain_; }
    RowStack* groupRows() const { return groupRows_; }
    GreenButton* trashDupButton() const { return trashDup_; }

private:
    QWidget* buildLarge();
    QWidget* buildDups();
    void refreshLarge();
    void refreshDups();
    void fillLargeRow(FileRow* row, int index);
    void fillGroup(QWidget* card, int index);

    ToolsModel& m_;
    CoalescedCall* refreshLater_;
    int largeVersion_ = -1;
    int dupVersion_ = -1;

    PageHeader* header_;
    Segmented* tabs_;
    GreenButton* scan_;
    GreenButton* rescan_;
    TextLabel* unreadableNames_;
    Notice* notice_;
    QStackedLayout* pages_;

    QList<PlainButton*> chips_;
    TextLabel* count_;
    TextLabel* largeText_;
    Scroller* largeScroll_;
    RowStack* largeRows_;
    GreenButton* trashLarge_;

    Card* dupIntro_;
    QWidget* dupIntroSpace_;
    Card* dupRunning_;
    ScanPanel* dupPanel_;
    QWidget* dupResults_;
    TextLabel* dupSummary_;
    GreenButton* find_;
    GreenButton* findAgain_;
    RowStack* groupRows_;
    GreenButton* trashDup_;
};
