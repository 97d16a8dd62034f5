#pragma once

#include <QList>
#include <QWidget>

class Card;
class CardTitle;
class CoalescedCall;
class GreenButton;
class IconBox;
class Notice;
class PageHeader;
class RowStack;
class Segmented;
class TextLabel;
class ToolsModel;
class QVBoxLayout;

// The uninstall screen: the installed applications (all, or the long unused) on the left, and on
// the right the chosen one with its leftovers and the uninstall button. It draws what the tools
// model says and calls it for every action.
class UninstallView : public QWidget {
    Q_OBJECT
public:
    explicit UninstallView(ToolsModel& tools, QWidget* parent = nullptr);

    void refresh();

    PageHeader* header() const { return header_; }
    Segmented* filter() const { return filter_; }
    GreenButton* reloadButton() const { return reload_; }
    RowStack* appRows() const { return appRows_; }
    TextLabel* emptyList() const { return emptyList_; }
    Card* emptyPane() const { return empty_; }
    Notice* emptyNotice() const { return emptyNotice_; }
    Card* detailPane() const { return detail_; }
    TextLabel* detailName() const { return name_; }
    Notice* blockNotice() const { return block_; }
    CardTitle* leftoverTitle() const { return leftTitle_; }
    TextLabel* noLeftovers() const { return noLeft_; }
    QWidget* leftoverList() const { return leftContent_; }
    GreenButton* uninstallButton() const { return uninstall_; }
    Notice* messageNotice() const { return msg_; }

private:
    void refreshList();
    void refreshDetail();
    void fillRow(QWidget* row, int index);

    ToolsModel& m_;
    CoalescedCall* refreshLater_;

    PageHeader* header_;
    Segmented* filter_;
    GreenButton* reload_;
    TextLabel* emptyList_ = nullptr;
    RowStack* appRows_;
    QStringList shownPaths_;
    Card* empty_;
    Notice* emptyNotice_;
    Card* detail_;
    IconBox* icon_;
    TextLabel* name_;
    TextLabel* idLine_;
    TextLabel* meta_;
    Notice* block_;
    CardTitle* leftTitle_;
    TextLabel* noLeft_;
    QWidget* leftList_;
    QWidget* leftContent_;
    QVBoxLayout* leftColumn_;
    QString leftFor_; // the application whose leftover rows are built
    GreenButton* uninstall_;
    Notice* msg_;
};
