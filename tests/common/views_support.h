#pragma once

#include "clean/cleaner.h"
#include "foundation/lang.h"
#include "platform/user_defaults.h"
#include "shell/app_state.h"
#include "shell/health_watch.h"
#include "shell/prefs.h"
#include "shell/views/program_pages.h"

#include <QDateTime>
#include <QImage>
#include <QStringList>

class QWidget;

// A report with something to score: the drive's S.M.A.R.T. status was read and is good.
inline HealthReport scoredReport()
{
    HealthReport r = HealthReport::placeholder();
    r.ssd.smartStatus = QStringLiteral("Verified");
    return r;
}

// The models a main-window view binds to, on an in-memory store; the state starts on report (the
// launch placeholder unless given) and rescans return it. The interface language stays as it was
// (the preferences would take the system's).
struct ViewModels {
    explicit ViewModels(const HealthReport& report = HealthReport::placeholder())
        : state{report, nullptr, Cleaner{JunkLayout::forMacHome(QStringLiteral("/home/someone")), true},
                [report] { return report; }, defaults}
    {
        Lang::setEn(english);
    }

    bool english = Lang::en();
    MemoryDefaults defaults;
    AppState state;
    Prefs prefs{defaults, nullptr, nullptr};
    ScreenRegistry pages = programPages();
    // The health alerts, posting nothing.
    HealthWatch watch{defaults};
    ScreenContext context = screenContext(state, prefs, defaults, watch, pages);
};

// A health scan for a state made over report: its first run returns report, every later one next.
AppState::Scan firstScanThen(const HealthReport& report, const HealthReport& next);

// The state's first scan ends: it shows the report its scan returned as read, no longer the launch
// placeholder.
void scanOnce(AppState& state);

// The two themes in the two languages.
struct Look {
    bool dark;
    bool english;
    QString name() const
    {
        return QString::fromLatin1(dark ? "dark" : "light") + QString::fromLatin1(english ? "-en" : "-vi");
    }
};
inline const Look kLooks[] = {{false, false}, {true, false}, {false, true}, {true, true}};

// The window sizes the screens are drawn at: the least, the first and a wide one.
struct WindowSize {
    int width;
    int height;
    QString name() const { return QString::number(width) + QLatin1Char('x') + QString::number(height); }
};
inline const WindowSize kSizes[] = {{980, 640}, {1120, 700}, {1440, 900}};

// The look the tests draw in: the kit's font, no motion, the given theme and language.
void useLook(bool dark, bool english);

// The content of the view's scroller, or null when it has none.
QWidget* scrollContent(QWidget* view);

// Lets queued refreshes and routing run.
void settle();

// Settles the widget for a picture: queued refreshes run, animations under it end, layouts are set.
void settleDrawing(QWidget* widget);

// Texts of visible kit labels and buttons that are cut (elided, shrunk past their limit, lower
// than a line, needing more lines than they may show, or reaching outside the window), each
// described with its text; and scrolled contents wider than a view that does not scroll sideways.
QStringList clippedTexts(QWidget* root);

// Texts of visible one-line kit labels drawn smaller than their style's size to fit their room
// (within their shrink limit, so not cut), each described with its text.
QStringList shrunkTexts(QWidget* root);

// The primary actions, by title, that the user cannot reach: each must be shown and either in view
// or (byScrolling) inside a scroll area whose scroll bar is on screen and can bring it wholly into
// view.
enum class Reach { inView, byScrolling };
QStringList unreachableActions(QWidget* root, const QStringList& titles, Reach reach = Reach::byScrolling);

// Pairs of visible kit labels and buttons whose areas overlap (neither inside the other), each
// described with both texts.
QStringList overlappingTexts(QWidget* root);

// Texts of the labels under root that are visible to it.
QStringList shownTexts(QWidget* root);

// Every text shown under root: the visible labels, pills, titles of buttons that paint their own,
// and tooltips.
QStringList everyShownText(QWidget* root);

// Of texts shown while the state still holds the launch placeholder, those that present it as read:
// its name (more "Mac"s than in general, what the same page says of a PC read without a name), a
// machine without a battery, a scan time ("Quét lúc", the placeholder's time or date) or a note
// that the health could not be read.
QStringList placeholderFacts(const QStringList& texts, const QDateTime& launched, const QStringList& general);

// Visible texts that still carry Vietnamese letters (in English they are missing translations).
QStringList vietnameseTexts(QWidget* root);

// Lays the widget out at its size and draws it at scale 2; when KELVARO_RENDER_DIR is set the
// picture is also saved there under name.png, for a person to look at.
QImage renderImage(QWidget* widget, const QString& name);
// The same for review only: settles the widget, and draws and saves it only when
// KELVARO_RENDER_DIR is set (a null image otherwise).
QImage renderAndSave(QWidget* widget, const QString& name);
