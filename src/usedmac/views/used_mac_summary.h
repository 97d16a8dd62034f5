#pragma once

#include "report/views/pdf_save_panel.h"
#include "usedmac/views/url_opener.h"

#include <QList>
#include <QWidget>

#include <functional>

class CheckBox;
class CoalescedCall;
class GreenButton;
class HealthModel;
class Navigation;
class Notice;
class PageHeader;
class Pill;
class PlainButton;
class TextButton;
class TextLabel;
class UsedMacModel;
class UserDefaults;

// The last page of the inspection: the counts, at most one warning, the fifteen results with their
// notes, the PDF sheet (its export waiting for the first scan), the shop's card, and the ways on (a
// valuation, or starting over). The status line of the last export is the screen's note
// (Navigation::note), which the checklist screen clears each time it shows the page anew; a rebuild
// after a language switch shows it again.
class UsedMacSummary : public QWidget {
    Q_OBJECT
public:
    // store: the performance results the sheet names.
    UsedMacSummary(const HealthModel& health, Navigation& nav, UsedMacModel& um, const UserDefaults& store,
                   UrlOpener open, QWidget* parent = nullptr);

    void refresh();
    // Where the save flow asks for the path and how it shows the file (tests hand in their own).
    void setSaveFlow(PdfSavePanel::AskPath ask, std::function<void(const QString& path)> reveal);
    // Runs "Xuất PDF"; nothing until the first scan ends.
    void exportSheet();

    PageHeader* header() const { return header_; }
    Notice* banner() const { return banner_; }
    const QList<TextLabel*>& titles() const { return titles_; }
    const QList<Pill*>& pills() const { return pills_; }
    const QList<TextLabel*>& notes() const { return notes_; }
    PlainButton* fullSerialToggle() const { return fullSerial_; }
    GreenButton* exportButton() const { return export_; }
    TextLabel* status() const { return status_; }
    TextButton* shopLink() const { return shop_; }
    GreenButton* valuationButton() const { return valuation_; }
    GreenButton* resetButton() const { return reset_; }

private:
    QWidget* makeStepList();
    QWidget* makeSideColumn();
    void showStatus();

    const HealthModel& health_;
    Navigation& nav_;
    UsedMacModel& um_;
    const UserDefaults& store_;
    UrlOpener open_;
    PdfSavePanel::AskPath ask_ = PdfSavePanel::askWithDialog;
    std::function<void(const QString& path)> reveal_;
    CoalescedCall* refreshLater_;

    PageHeader* header_ = nullptr;
    Notice* banner_ = nullptr;
    QList<TextLabel*> titles_;
    QList<Pill*> pills_;
    QList<TextLabel*> notes_;
    PlainButton* fullSerial_ = nullptr;
    CheckBox* fullSerialBox_ = nullptr;
    GreenButton* export_ = nullptr;
    TextLabel* status_ = nullptr;
    TextButton* shop_ = nullptr;
    GreenButton* valuation_ = nullptr;
    GreenButton* reset_ = nullptr;
};
