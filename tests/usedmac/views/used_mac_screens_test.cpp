/*
 * Drives the whole window through the used-Mac inspection screen at every window size, in every
 * look and language, and checks that nothing on it is cut, overlapped, shrunk or left
 * untranslated. Each combination gets its own Rig, whose fake machine holds its readings back
 * behind closed gates. That lets the start page be checked while the automatic run is still
 * pending; releasing the gates lets the run end before a scan fills in the report.
 * expectEverythingFits renders every state to an image and gathers findings from the pane, a step
 * card's inner panel, the step list, the sidebar and the toolbar. It filters out texts cut by
 * design, step names shrunk only to match their neighbours, and texts the user or the machine
 * supplied.
 */
#include "../inspection_reports.h"
#include "inspection_rig.h"

#include "test_support.h"
#include "views_support.h"

#include "kit/views/capsule_button.h"
#include "kit/views/green_button.h"
#include "kit/views/notice.h"
#include "kit/views/page_header.h"
#include "kit/views/pill.h"
#include "kit/views/scroller.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_button.h"
#include "kit/views/text_label.h"
#include "security/lock_model.h"
#include "shell/views/root_view.h"
#include "shell/views/sidebar.h"
#include "shell/views/toolbar.h"
#include "usedmac/views/status_icon.h"
#include "usedmac/views/step_card.h"
#include "usedmac/views/used_mac_start.h"
#include "usedmac/views/used_mac_summary.h"
#include "usedmac/views/used_mac_view.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The labels that keep to one line and are cut at the end of their row by design.
const char* const kCutByDesign[] = {"summaryNote"};

// Starts from every clipped-text finding under root, then drops the ones about labels whose object
// name is listed in kCutByDesign.
QStringList cutTexts(QWidget* root)
{
    QStringList out = clippedTexts(root);
    for (const char* name : kCutByDesign) {
        for (TextLabel* label : root->findChildren<TextLabel*>(QString::fromLatin1(name))) {
            // Findings for a cut label start with the word cut and the quoted text, so a prefix
            // match removes that label's finding whatever detail follows the quote.
            const QString cut = QStringLiteral("cut \"%1\"").arg(label->text());
            out.removeIf([&](const QString& line) { return line.startsWith(cut); });
        }
    }
    return out;
}

// The step names drawn smaller than their neighbours to fit: every name is drawn at one size.
QStringList shrunkStepNames(QWidget* root)
{
    // A step's title can depend on the machine, as the diagnostics step's does, so titles are
    // taken for one machine with a model identifier and for one without. A finding that quotes
    // either form names a step.
    MachineInfo mac;
    mac.modelIdentifier = QStringLiteral("Mac14,2");
    const MachineInfo other;
    const auto named = [](const QString& line, const QString& title) {
        return line.contains(QLatin1Char('"') + title + QLatin1Char('"'));
    };
    // Only shrunk texts that quote some step's title survive the filter; every other shrunk text
    // is dropped, because this check is about step names alone.
    QStringList out = shrunkTexts(root);
    out.removeIf([&](const QString& line) {
        return std::none_of(UsedSteps::allCases().begin(), UsedSteps::allCases().end(), [&](UsedStep step) {
            return named(line, UsedSteps::title(step, mac)) || named(line, UsedSteps::title(step, other));
        });
    });
    return out;
}

// The right pane's content whole: a scrolled pane's scrolled content, else the pane itself.
QWidget* paneContent(UsedMacView* view)
{
    // Only a direct child of the pane is looked for. Without one, the pane widget itself is the
    // content to check.
    auto* scroller = view->paneWidget()->findChild<Scroller*>(QString(), Qt::FindDirectChildrenOnly);
    return scroller ? scroller->area()->widget() : view->paneWidget();
}

// The findings about texts inside `inside`, taken out: they are checked on their own.
QStringList outside(QStringList findings, QWidget* inside)
{
    // With no panel to exclude, every finding is kept as it is.
    if (!inside)
        return findings;
    for (TextLabel* label : inside->findChildren<TextLabel*>()) {
        // Findings quote the text they concern, so any finding that mentions the text of a panel
        // label is removed here, whichever widget it came from.
        const QString quoted = QLatin1Char('"') + label->text() + QLatin1Char('"');
        findings.removeIf([&](const QString& line) { return line.contains(quoted); });
    }
    return findings;
}

// Texts that come from outside (names, notes) and stay as written; anything that contains one.
// The actions are the page's primary buttons, which the user must be able to reach.
void expectEverythingFits(RootView& root, const QString& what, bool english, const QStringList& actions,
                          const QStringList& userTexts = {})
{
    // An ASSERT in a void helper only returns from this helper, so the caller's loop goes on with
    // its next state.
    auto* view = qobject_cast<UsedMacView*>(root.screenView());
    ASSERT_NE(view, nullptr) << what.toStdString();
    renderAndSave(&root, what);
    EXPECT_EQ(unreachableActions(&root, actions), QStringList()) << what.toStdString();
    // A scrolled pane is also saved as its whole content, so lines below the visible area show in
    // an image too.
    QWidget* pane = paneContent(view);
    if (pane != view->paneWidget())
        renderAndSave(pane, what + QStringLiteral("-whole"));
    // A step card's panel scrolls inside its card: its content is checked whole.
    QWidget* panel = nullptr;
    // The panel is checked on its own and then taken out of the pane's findings, so each of its
    // texts is judged once, against its own scroll area.
    if (auto* card = qobject_cast<StepCard*>(view->paneWidget()); card && card->panel()) {
        panel = card->panel();
        renderAndSave(panel, what + QStringLiteral("-panel"));
        EXPECT_EQ(cutTexts(panel), QStringList()) << what.toStdString();
        EXPECT_EQ(overlappingTexts(panel), QStringList()) << what.toStdString();
    }
    EXPECT_EQ(outside(cutTexts(pane), panel), QStringList()) << what.toStdString();
    EXPECT_EQ(outside(overlappingTexts(pane), panel), QStringList()) << what.toStdString();
    // The list, sidebar and toolbar get no cut-by-design filtering: every clipped text there is a
    // finding.
    EXPECT_EQ(clippedTexts(view->list()), QStringList()) << what.toStdString();
    EXPECT_EQ(shrunkStepNames(view->list()), QStringList()) << what.toStdString();
    EXPECT_EQ(shrunkStepNames(pane), QStringList()) << what.toStdString();
    EXPECT_EQ(overlappingTexts(view->list()), QStringList()) << what.toStdString();
    EXPECT_EQ(clippedTexts(root.sidebar()), QStringList()) << what.toStdString();
    EXPECT_EQ(clippedTexts(root.toolbar()), QStringList()) << what.toStdString();
    // Leftover Vietnamese counts only in English. A finding that contains any user text is
    // excused. Empty user texts are skipped, because every string contains the empty string and
    // would excuse everything.
    if (english) {
        QStringList untranslated = vietnameseTexts(view);
        untranslated.removeIf([&](const QString& t) {
            return std::any_of(userTexts.cbegin(), userTexts.cend(),
                               [&](const QString& u) { return !u.isEmpty() && t.contains(u); });
        });
        EXPECT_EQ(untranslated, QStringList()) << what.toStdString();
    }
}

// A managed lock whose organisation name is long and Vietnamese. It makes the lock line long, and
// in English it has to be excused as user text.
LockStatus managedLock()
{
    LockStatus s = lockWith(TriState::yes, MDMVerdict::managed,
                            QStringLiteral("Công ty TNHH Thương mại Dịch vụ Kỹ thuật Số Sài Gòn"));
    return s;
}

} // namespace

TEST(UsedMacScreens, EveryStateFitsEveryWindowSizeInBothLooksAndLanguages)
{
    const QString longNote =
        QStringLiteral("Người bán nói đã thay màn hình ở tiệm ngoài, không có hoá đơn, viền "
                       "dưới hơi hở và có vết keo");
    // Every window size is tried with every look, and each combination gets a fresh Rig and
    // RootView, so no state carries from one to the next.
    for (const WindowSize& size : kSizes) {
        for (const Look& look : kLooks) {
            // The look is a global setting; it is reset at the end of the test so later tests
            // start from the default.
            useLook(look.dark, look.english);
            const QString suffix = look.name() + QLatin1Char('-') + size.name();
            Rig s(macWith(analysedBattery(78, 92, BatteryVerdict::tampered, 312)));
            s.machine.lock = managedLock();
            s.machine.usb = {QStringLiteral("USB Receiver"), QStringLiteral("Ultra Fit")};
            // An empty adapter reading shows the no-charger text, which is the longest line of the
            // ports row.
            s.machine.adapter = AdapterReading{}; // no charger: the longest line of the ports row
            // Closed gates hold the readings back, so the automatic run is still going when the
            // start page is checked.
            s.machine.closeGates();
            // The lock model is handed the managed status directly, so the screen shows the
            // organisation before the held-back reading arrives.
            s.state.lock()->setStatus(managedLock());
            RootView root(s.context);
            root.resize(size.width, size.height);
            root.show();
            s.state.go(Screen::usedmac);
            settle();
            // ASSERT stops this test if the screen was not built, since every later check reads
            // its view.
            ASSERT_EQ(root.builtScreen(), Screen::usedmac);

            // Before the scan and the readings.
            ASSERT_TRUE(s.um.autoRunning());
            // While the run is pending, the optional performance link is the one action that must
            // be reachable.
            expectEverythingFits(root, QStringLiteral("usedmac-start-pending-") + suffix, look.english,
                                 {L("Tuỳ chọn: đo tốc độ SSD & kiểm tra RAM →")});

            // Everything in.
            s.machine.releaseAll();
            // Releasing the gates lets the run finish. waitUntil is bounded, so a run that never
            // ends fails here instead of hanging.
            ASSERT_TRUE(waitUntil([&] { return !s.um.autoRunning(); }));
            s.scan();
            // The organisation name comes from the machine, so on the pages that show it, it is
            // excused from the untranslated check.
            const QString org = managedLock().sig.org.value_or(QString());
            expectEverythingFits(root, QStringLiteral("usedmac-start-complete-") + suffix, look.english,
                                 {L("Chạy kiểm tra tự động"), L("Tuỳ chọn: đo tốc độ SSD & kiểm tra RAM →")},
                                 {org});

            for (UsedStep step : {UsedStep::info, UsedStep::lock, UsedStep::battery, UsedStep::serial,
                                  UsedStep::diagnostics}) {
                s.um.go(step);
                settle();
                // Image names count steps from one: the info step, raw value 0, becomes
                // "usedmac-step1-".
                const QString what = QStringLiteral("usedmac-step%1-").arg(rawValue(step) + 1) + suffix;
                expectEverythingFits(root, what, look.english, {L("Tiếp →")}, {org});
                // The machine's facts fit their card at every size: none is hidden below a scroll.
                if (step == UsedStep::info) {
                    // The info card's own scroller must not show its vertical bar, so all the
                    // machine's facts are visible without scrolling.
                    auto* card =
                        qobject_cast<StepCard*>(qobject_cast<UsedMacView*>(root.screenView())->paneWidget());
                    ASSERT_NE(card, nullptr);
                    EXPECT_FALSE(card->findChild<Scroller*>()->area()->verticalScrollBar()->isVisible())
                        << what.toStdString();
                }
            }

            // A failed lock, a long note on the display step and a note with markup and a line
            // break on a skipped step make the summary's longest rows.
            s.um.setResult(UsedStep::lock, StepResult::fail);
            s.um.setRecord(UsedStep::display, {StepResult::fail, longNote});
            s.um.setRecord(UsedStep::keyboard, {StepResult::skip, QStringLiteral("<b>phím K</b>\nhơi kẹt")});
            s.um.setShowSummary(true);
            settle();
            // Every note as the summary shows it is user text, together with the organisation, so
            // none of them counts as untranslated.
            QStringList notes{org};
            for (UsedStep step : UsedSteps::allCases())
                notes << s.um.rec(step).shownNote();
            expectEverythingFits(root, QStringLiteral("usedmac-summary-") + suffix, look.english,
                                 {L("Xuất PDF"), L("Định giá máy này →"), L("Làm lại từ đầu")}, notes);
        }
    }
    // Puts back the light Vietnamese look so later tests start from the default.
    useLook(false, false);
}
