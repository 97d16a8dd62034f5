#pragma once

#include "foundation/shown_text.h"
#include "health/health_report.h"
#include "report/report_card_model.h"

#include <QList>
#include <QWidget>

#include <functional>

class HealthModel;
class CoalescedCall;
class GreenButton;
class Navigation;
class Pill;
class ReadingCard;
class ReportCard;
class TextLabel;
class UserDefaults;

// The health certificate screen: what the report holds and the two exports on the left, the
// certificate itself as a live preview on the right (in the interface's palette; the files are
// always light). It follows the health model's report; the status line shows what the last export
// said, kept as the screen's note while the screen is shown. Until the first scan ends the reading
// card stands for the certificate, every part is being read and the exports wait.
class ReportScreen : public QWidget {
    Q_OBJECT
public:
    // What the buttons call; the program's exports by default, stand-ins in tests.
    struct Exports {
        std::function<ShownText(QWidget* parent, const HealthReport&, const ReportCardModel&)> pdf;
        std::function<ShownText(const HealthReport&, const ReportCardModel&)> png;
        static Exports program();
    };

    // store holds the latest speed and RAM tests.
    ReportScreen(HealthModel& health, Navigation& nav, const UserDefaults& store,
                 Exports exports = Exports::program(), QWidget* parent = nullptr);

    // Reads the report and the tests and refreshes the preview and the contents in place.
    void refresh();

    ReportCard* preview() const { return preview_; }
    ReadingCard* readingCard() const { return reading_; }
    const QList<TextLabel*>& contentItems() const { return items_; }
    // Each part's pill ("Có") and, in its place where the part could not be read, the line saying so.
    const QList<Pill*>& contentPills() const { return pills_; }
    const QList<TextLabel*>& contentNotes() const { return notes_; }
    GreenButton* pdfButton() const { return pdf_; }
    GreenButton* pngButton() const { return png_; }
    TextLabel* statusLabel() const { return status_; }

private:
    // Whether the state still holds the launch placeholder.
    bool reading() const;
    void showContents();
    void showReading();
    void showStatus();

    HealthModel& health_;
    Navigation& nav_;
    const UserDefaults& store_;
    Exports exports_;
    CoalescedCall* refreshLater_;
    HealthReport report_;
    ReportCardModel model_;
    QList<TextLabel*> items_;
    QList<TextLabel*> notes_;
    QList<Pill*> pills_;
    GreenButton* pdf_;
    GreenButton* png_;
    TextLabel* status_;
    ReportCard* preview_;
    ReadingCard* reading_;
};
