#pragma once

#include "clean/junk_kind.h"

#include <QList>
#include <QWidget>

#include <array>

class CheckBox;
class CoalescedCall;
class GreenButton;
class HealthModel;
class JunkModel;
class Navigation;
class PageHeader;
class Ring;
class ScanPanel;
class TextLabel;
class Tip;

// The junk-cleaning screen: the summary card (the scan panel while a scan runs), the five kinds
// with their sizes and picks, the safety line, the access notice and the trade-in tip. Every
// control calls one junk operation of the junk model; the detail sheet opens while showDetail is set.
class CleanView : public QWidget {
    Q_OBJECT
public:
    CleanView(Navigation& nav, JunkModel& junk, const HealthModel& health, QWidget* parent = nullptr);

    void refresh();

    GreenButton* scanButton() const { return scanNow_; }
    GreenButton* cleanButton() const { return clean_; }
    GreenButton* detailButton() const { return detail_; }
    GreenButton* rescanButton() const { return rescan_; }
    QWidget* kindRow(JunkKind kind) const { return rows_[std::size_t(kind)].button; }
    TextLabel* kindSize(JunkKind kind) const { return rows_[std::size_t(kind)].size; }
    TextLabel* kindSub(JunkKind kind) const { return rows_[std::size_t(kind)].sub; }
    TextLabel* message() const { return message_; }
    TextLabel* figure() const { return figure_; }
    TextLabel* caption() const { return caption_; }
    QWidget* accessNotice() const { return access_; }
    ScanPanel* scanPanel() const { return scanPanel_; }

private:
    QWidget* makeSummary();
    QWidget* makeKinds();
    void press(JunkKind kind);
    void followDetail();

    struct KindRow {
        QWidget* button = nullptr;
        CheckBox* box = nullptr;
        TextLabel* sub = nullptr;
        TextLabel* badge = nullptr;
        TextLabel* size = nullptr;
    };

    Navigation& nav_;
    JunkModel& junk_;
    const HealthModel& health_;
    CoalescedCall* refreshLater_;
    PageHeader* header_ = nullptr;
    ScanPanel* scanPanel_ = nullptr;
    QWidget* idle_ = nullptr;
    Ring* ring_ = nullptr;
    TextLabel* figure_ = nullptr;
    TextLabel* caption_ = nullptr;
    TextLabel* headline_ = nullptr;
    TextLabel* body_ = nullptr;
    GreenButton* scanNow_ = nullptr;
    GreenButton* clean_ = nullptr;
    GreenButton* detail_ = nullptr;
    GreenButton* rescan_ = nullptr;
    TextLabel* message_ = nullptr;
    std::array<KindRow, 5> rows_{};
    QWidget* access_ = nullptr;
    TextLabel* accessText_ = nullptr;
    Tip* tip_ = nullptr;
    bool detailOpen_ = false;
};
