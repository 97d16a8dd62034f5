/*
 * Checks the inspection screen's widgets against its model. It covers the step list and its
 * highlight; the right pane, which switches among the start page, a step card and the summary;
 * result buttons and notes; the start page's rows and tiles; the serial, lock, wireless,
 * diagnostics and battery panels; and the summary's export line and buttons. Screen700 wraps a Rig
 * and builds a UsedMacView of 700×560 on its models. Tests drive the model or click widgets, call
 * settle so queued updates land, and then read widgets through the view's accessors. The fake
 * machine's gates hold readings back when a run must stay pending, and its counters show how many
 * reads took place.
 */
#include "../inspection_reports.h"
#include "inspection_rig.h"

#include "test_support.h"

#include "foundation/maker_links.h"
#include "kit/views/capsule_button.h"
#include "kit/views/green_button.h"
#include "kit/views/notice.h"
#include "kit/views/page_header.h"
#include "kit/views/pill.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_button.h"
#include "kit/views/text_label.h"
#include "security/lock_model.h"
#include "security/lock_rules.h"
#include "shell/views/root_view.h"
#include "usedmac/views/status_icon.h"
#include "usedmac/views/step_card.h"
#include "usedmac/views/used_mac_sheet.h"
#include "usedmac/views/used_mac_start.h"
#include "usedmac/views/used_mac_summary.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

namespace {

// The inspection screen on its own, at about the size the window gives it.
struct Screen700 {
    // By default a Mac report with a plain battery, in the light Vietnamese look.
    explicit Screen700(HealthReport report = macWith(plainBattery(100, 90, 312)), bool dark = false,
                       bool english = false)
        : rig(std::move(report))
    {
        // The look is set before the view is built, so the view is created in it.
        useLook(dark, english);
        // Bluetooth off: the automatic run leaves every step without a result.
        rig.machine.bluetooth = BluetoothReading{BluetoothReading::State::off, 0};
        rebuild();
    }
    // The screen made anew, as a switch of language or look makes it.
    void rebuild()
    {
        // Every model comes from the one Rig, so clicks in the view and calls on rig.um act on the
        // same state. The opener records the links the view opens.
        view = std::make_unique<UsedMacView>(UsedMacModels{rig.state.health(), rig.state.navigation(), rig.um,
                                                           *rig.state.lock(), nullptr, rig.defaults},
                                             rig.opener());
        view->resize(700, 560);
    }
    // Runs before the members go, and rig is destroyed after view because members are destroyed in
    // reverse order of declaration.
    ~Screen700()
    {
        // Readings still on their way end before the models go.
        rig.machine.releaseAll();
        waitUntil([&] { return !rig.um.autoRunning(); });
    }

    // Gives null when the pane is not a T, so tests use it both to ask which page is showing and
    // to reach that page.
    template <typename T> T* pane() const { return qobject_cast<T*>(view->paneWidget()); }
    StepList* list() const { return view->list(); }

    // Declared before view so that it outlives the view built on its models.
    Rig rig;
    std::unique_ptr<UsedMacView> view;
};

// Lists every highlighted entry in list order, start first, then step indices, then summary. A
// correct state lists exactly one.
QStringList highlighted(StepList* list)
{
    QStringList out;
    if (list->startEntry()->highlighted())
        out << QStringLiteral("start");
    for (qsizetype i = 0; i < list->stepEntries().size(); ++i)
        if (list->stepEntries()[i]->highlighted())
            out << QString::number(i);
    if (list->summaryEntry()->highlighted())
        out << QStringLiteral("summary");
    return out;
}

StepListEntry* entry(StepList* list, UsedStep step)
{
    // Entries are indexed by the step's raw value, so the list's order must follow the step
    // enumeration.
    return list->stepEntries()[rawValue(step)];
}

} // namespace

TEST(UsedMacView, TheListTheRightPaneAndTheirHighlight)
{
    Screen700 s;
    // With the gates closed nothing arrives, so the progress counts none of the fifteen steps
    // done.
    s.rig.machine.closeGates(); // nothing arrives: no step has a result
    s.view->show();
    settle();
    EXPECT_EQ(s.list()->progress()->text(), QStringLiteral("0/15 bước"));
    EXPECT_NE(s.pane<UsedMacStart>(), nullptr);
    EXPECT_EQ(highlighted(s.list()), QStringList{QStringLiteral("start")});

    // The summary entry from the start screen: the summary wins although the start flag stays.
    const int stops = s.rig.rig.tests->tone;
    s.list()->summaryEntry()->click();
    settle();
    // The start flag is still set, yet the summary is shown: the summary flag takes precedence in
    // choosing the pane.
    EXPECT_TRUE(s.rig.um.showStart());
    EXPECT_NE(s.pane<UsedMacSummary>(), nullptr);
    EXPECT_EQ(highlighted(s.list()), QStringList{QStringLiteral("summary")});
    EXPECT_GT(s.rig.rig.tests->tone, stops); // leaving stopped the step's tests

    // A step row opens its card and clears both flags.
    entry(s.list(), UsedStep::keyboard)->click();
    settle();
    EXPECT_FALSE(s.rig.um.showStart());
    EXPECT_FALSE(s.rig.um.showSummary());
    ASSERT_NE(s.pane<StepCard>(), nullptr);
    EXPECT_EQ(s.pane<StepCard>()->step(), UsedStep::keyboard);
    EXPECT_EQ(highlighted(s.list()), QStringList{QString::number(rawValue(UsedStep::keyboard))});
    // Keyboard is the sixth step, raw value 5, so its header reads 6/15.
    EXPECT_EQ(s.pane<StepCard>()->headerLine()->text(), QStringLiteral("6/15 · Bước 6 checklist Dovrek"));

    s.list()->startEntry()->click();
    settle();
    EXPECT_NE(s.pane<UsedMacStart>(), nullptr);
}

TEST(UsedMacView, BackAndForwardFromTheFirstToTheLastStep)
{
    Screen700 s;
    s.view->show();
    s.rig.um.go(UsedStep::info);
    settle();
    // On the first step there is nothing to go back to, so the back button is disabled.
    EXPECT_FALSE(s.pane<StepCard>()->backButton()->isEnabled());
    EXPECT_EQ(s.pane<StepCard>()->nextButton()->title(), QStringLiteral("Tiếp →"));
    s.pane<StepCard>()->nextButton()->click();
    settle();
    EXPECT_EQ(s.pane<StepCard>()->step(), UsedStep::lock);
    EXPECT_TRUE(s.pane<StepCard>()->backButton()->isEnabled());
    s.pane<StepCard>()->backButton()->click();
    settle();
    EXPECT_EQ(s.pane<StepCard>()->step(), UsedStep::info);

    // Body is the last step, so its next button leads to the summary instead of another step.
    s.rig.um.go(UsedStep::body);
    settle();
    EXPECT_EQ(s.pane<StepCard>()->nextButton()->title(), QStringLiteral("Tổng kết →"));
    s.pane<StepCard>()->nextButton()->click();
    settle();
    EXPECT_NE(s.pane<UsedMacSummary>(), nullptr);
    EXPECT_EQ(highlighted(s.list()), QStringList{QStringLiteral("summary")});
}

TEST(UsedMacView, ResultButtonsKeepTheNoteAndANoteAloneIsNotDone)
{
    Screen700 s;
    s.view->show();
    s.rig.um.go(UsedStep::speakers);
    settle();
    StepCard* card = s.pane<StepCard>();
    QTest::keyClicks(card->noteField(), QStringLiteral("loa trai re")); // typed: ASCII keys only
    settle();
    // Typing a note alone leaves the result at none: the row keeps the empty circle and the
    // progress stays at zero.
    EXPECT_EQ(s.rig.um.rec(UsedStep::speakers),
              (StepRecord{StepResult::none, QStringLiteral("loa trai re")}));
    EXPECT_EQ(entry(s.list(), UsedStep::speakers)->icon()->symbol(), QStringLiteral("circle"));
    EXPECT_EQ(s.list()->progress()->text(), QStringLiteral("0/15 bước"));

    // Result buttons are indexed with 1 as fail and 2 as skip.
    card->resultButtons()[1]->click(); // fail
    settle();
    EXPECT_EQ(s.rig.um.rec(UsedStep::speakers),
              (StepRecord{StepResult::fail, QStringLiteral("loa trai re")}));
    EXPECT_EQ(entry(s.list(), UsedStep::speakers)->icon()->symbol(), QStringLiteral("xmark.octagon.fill"));
    EXPECT_EQ(s.list()->progress()->text(), QStringLiteral("1/15 bước"));
    // Clicking the chosen result again does not clear it.
    card->resultButtons()[1]->click(); // the same again: still failed, never back to none
    card->resultButtons()[2]->click(); // skip replaces it
    settle();
    EXPECT_EQ(s.rig.um.rec(UsedStep::speakers).result, StepResult::skip);
    EXPECT_EQ(entry(s.list(), UsedStep::speakers)->icon()->symbol(),
              QStringLiteral("arrow.uturn.right.circle"));

    // A result the automatic checks set shows like a manual one; the marker stays automatic.
    s.rig.um.autoSet(UsedStep::thermal, StepResult::pass);
    settle();
    EXPECT_EQ(entry(s.list(), UsedStep::thermal)->icon()->symbol(), QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(entry(s.list(), UsedStep::thermal)->marker()->symbol(), QStringLiteral("bolt.fill"));
    EXPECT_EQ(entry(s.list(), UsedStep::speakers)->marker()->symbol(), QStringLiteral("hand.tap.fill"));
}

TEST(UsedMacView, DisappearingStopsTheStepAndAppearingStartsItAgain)
{
    Screen700 s;
    bool colourTestClosed = false;
    // Registers a callback the colour test window calls when it closes, so the test can see the
    // hide closed it.
    s.rig.um.colorTestWindow().setCurrent([&] { colourTestClosed = true; });
    s.view->show();
    s.rig.um.go(UsedStep::ports);
    settle();
    // The ports step runs a timer while its card shows.
    EXPECT_TRUE(s.rig.um.timerActive());
    const int micStops = s.rig.rig.tests->mic;

    // Hiding the view stops the timer and the microphone test, and closes the colour test window.
    s.view->hide();
    EXPECT_FALSE(s.rig.um.timerActive());
    EXPECT_GT(s.rig.rig.tests->mic, micStops);
    EXPECT_TRUE(colourTestClosed);
    EXPECT_FALSE(s.rig.um.colorTestWindow().isOpen());

    // Showing the view again restarts the step's timer; the final hide stops it before teardown.
    s.view->show();
    EXPECT_TRUE(s.rig.um.timerActive());
    s.view->hide();
}

TEST(UsedMacStart, RunsOnceByItselfAndThenOnlyOnRequest)
{
    Screen700 s;
    // Closed gates keep the automatic run pending, so the running state can be checked.
    s.rig.machine.closeGates();
    s.view->show();
    settle();
    auto* start = s.pane<UsedMacStart>();
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(s.rig.um.autoRunning());
    // While running, the run button shows its busy title and is disabled, the rerun link is
    // disabled, and row 1 spins.
    EXPECT_EQ(start->runButton()->title(), QStringLiteral("Đang kiểm tra…"));
    EXPECT_FALSE(start->runButton()->isEnabled());
    EXPECT_FALSE(start->rerunLink()->isEnabled());
    EXPECT_TRUE(start->rows()[1]->icon()->spinning());

    // Showing it again while it runs starts nothing.
    s.view->hide();
    s.view->show();
    s.rig.machine.releaseAll();
    // Once the gates are released, the rig's captures are set to happen at once, so the run can
    // finish.
    s.rig.machine.captureAtOnce = true;
    ASSERT_TRUE(waitUntil([&] { return !s.rig.um.autoRunning(); }));
    settle();
    EXPECT_EQ(s.rig.machine.lockReads, 1);
    EXPECT_EQ(start->ranAtLabel()->text(), QStringLiteral("lúc 10:30"));
    EXPECT_FALSE(start->rows()[1]->icon()->spinning());
    // A later hide and show after the run has ended does not start it again.
    s.view->hide();
    s.view->show();
    settle();
    EXPECT_FALSE(s.rig.um.autoRunning());

    // Starting over keeps the readings and runs nothing; the link runs again.
    s.rig.um.setRecord(UsedStep::keyboard, {StepResult::pass, {}});
    // Reset clears the manual results, down to zero of six, but keeps the readings and starts no
    // run. Only the rerun link reads again, which brings the lock reads to two.
    s.rig.um.reset();
    settle();
    start = s.pane<UsedMacStart>();
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(s.rig.um.autoRunning());
    EXPECT_EQ(start->manualCount()->text(), QStringLiteral("0/6 xong"));
    EXPECT_NE(start->rows()[1]->detail()->text(), QStringLiteral("Đang đọc…"));
    start->rerunLink()->click();
    EXPECT_TRUE(waitUntil([&] { return s.rig.machine.lockReads == 2 && !s.rig.um.autoRunning(); }));
}

TEST(UsedMacStart, RowsTilesAndTheirTargets)
{
    Screen700 s;
    s.view->show();
    // Waits for the first automatic run to record when it ran.
    ASSERT_TRUE(waitUntil([&] { return s.rig.um.autoRanAt().has_value(); }));
    settle();
    auto* start = s.pane<UsedMacStart>();
    ASSERT_NE(start, nullptr);

    // Rows 1, 3, 5, 7, 9 on the left, 2, 4, 6, 8 on the right: the last of each has no divider.
    start->resize(1000, 900);
    // With the rows' parent this wide they form two columns, odd rows on the left and even rows on
    // the right. Rows 8 and 9 end their columns, so only indices 0 to 6 have a divider.
    start->rows()[0]->parentWidget()->resize(700, 400);
    settle();
    const QList<AutoRowView*>& rows = start->rows();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(rows[i]->divided(), i < 7) << i + 1;

    rows[5]->click(); // camera and microphone: nothing
    settle();
    EXPECT_EQ(s.pane<UsedMacStart>(), start);
    // Row 4 opens the info step's card.
    rows[3]->click(); // S.M.A.R.T.: the machine step
    settle();
    ASSERT_NE(s.pane<StepCard>(), nullptr);
    EXPECT_EQ(s.rig.um.step(), UsedStep::info);

    // openStart brings back the start page as a new widget, so it is looked up again.
    s.rig.um.openStart();
    settle();
    start = s.pane<UsedMacStart>();
    // The security row leaves this screen for the security screen.
    start->rows()[8]->click(); // security: its screen
    EXPECT_EQ(s.rig.state.screen(), Screen::security);

    // A skipped display step counts as done, one of six, while a note alone on the camera step
    // does not.
    s.rig.um.setRecord(UsedStep::display, {StepResult::skip, {}});
    s.rig.um.setNote(UsedStep::camera, QStringLiteral("hơi mờ"));
    settle();
    EXPECT_EQ(start->manualCount()->text(), QStringLiteral("1/6 xong"));
    // Tile 1 is the display step: a skip shows the warning icon and a retry link. Tile 4 has only
    // a note, so it keeps the plain try link and does not spin.
    ManualTile* display = start->tiles()[1];
    EXPECT_EQ(display->step(), UsedStep::display);
    EXPECT_EQ(display->icon()->symbol(), QStringLiteral("exclamationmark.triangle.fill"));
    EXPECT_EQ(display->link()->text(), QStringLiteral("Thử lại →"));
    EXPECT_EQ(start->tiles()[4]->link()->text(), QStringLiteral("Thử →")); // a note alone
    EXPECT_FALSE(start->tiles()[4]->icon()->spinning());

    // The performance link goes to the health screen's performance tab.
    start->perfLink()->click();
    EXPECT_EQ(s.rig.state.healthTab(), HealthTab::perf);
    EXPECT_EQ(s.rig.state.screen(), Screen::health);
    // Tile 0 opens the keyboard step.
    start->tiles()[0]->click();
    settle();
    EXPECT_EQ(s.rig.um.step(), UsedStep::keyboard);
}

TEST(UsedMacPanels, SerialLockWirelessAndBattery)
{
    HealthReport noSerial = macWith(plainBattery(100, 90, 312));
    // Without a serial, the copy button is disabled and the coverage button is hidden.
    noSerial.machine.serial.clear();
    Screen700 s(noSerial);
    s.view->show();
    s.rig.scan();

    s.rig.um.go(UsedStep::serial);
    settle();
    QList<GreenButton*> buttons = s.pane<StepCard>()->panel()->findChildren<GreenButton*>();
    // The serial panel holds exactly two green buttons: copy first, coverage second.
    ASSERT_EQ(buttons.size(), 2);
    GreenButton* copy = buttons[0];
    EXPECT_EQ(copy->title(), QStringLiteral("Sao chép serial"));
    EXPECT_FALSE(copy->isEnabled()); // nothing to copy
    // Nor anything to look up on the coverage page.
    EXPECT_EQ(buttons[1]->title(), LockRules::coverageButtonTitle());
    EXPECT_FALSE(buttons[1]->isVisibleTo(s.view.get()));

    // The lock step before any reading: reading, and one read starts.
    s.rig.um.go(UsedStep::lock);
    settle();
    auto* mdm = s.pane<StepCard>()->panel()->findChild<TextLabel*>(QStringLiteral("mdmValue"));
    ASSERT_NE(mdm, nullptr);
    // Opening the lock step starts a read when there is no status yet, so it is either loading or
    // already has one.
    EXPECT_TRUE(s.rig.state.lock()->loading() || s.rig.state.lock()->status());
    ASSERT_TRUE(waitUntil([&] { return !s.rig.state.lock()->loading(); }));
    settle();
    EXPECT_NE(mdm->text(), QStringLiteral("Đang đọc…"));

    // The wait needs at least two Bluetooth reads beyond the count taken before the wireless step
    // opened.
    const int reads = s.rig.machine.bluetoothReads;
    s.rig.um.go(UsedStep::wireless);
    settle();
    // The first green button on the wireless panel asks for a Bluetooth reading.
    s.pane<StepCard>()->panel()->findChildren<GreenButton*>().first()->click();
    EXPECT_TRUE(waitUntil([&] { return s.rig.machine.bluetoothReads >= reads + 2; }));
}

TEST(UsedMacPanels, SerialCopyWhenThereIsOne)
{
    Screen700 s;
    s.view->show();
    s.rig.scan();
    s.rig.um.go(UsedStep::serial);
    settle();
    const QList<GreenButton*> buttons = s.pane<StepCard>()->panel()->findChildren<GreenButton*>();
    ASSERT_EQ(buttons.size(), 2);
    GreenButton* copy = buttons[0];
    ASSERT_TRUE(copy->isEnabled());
    copy->click();
    settle();
    // The full serial is copied, not the masked one, and the model's message confirms it.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("C02XK1ABJGH5"));
    EXPECT_EQ(s.rig.um.msg(), QStringLiteral("Đã sao chép serial."));
    ASSERT_TRUE(buttons[1]->isVisibleTo(s.view.get()));
    // The coverage button opens LockRules::coverageURL through the rig's opener.
    buttons[1]->click();
    EXPECT_EQ(s.rig.opened, QList<QUrl>{LockRules::coverageURL()});
}

// Apple's coverage page checks a Mac's serial only: another machine's serial can be copied, and its
// guide sends the user to the maker instead.
TEST(UsedMacPanels, TheCoveragePageOnlyForAMacsSerial)
{
    HealthReport pc = macWith(plainBattery(100, 90, 312));
    // A model identifier that is not a Mac's, with a new serial. The masked serial is recomputed
    // so it stays consistent with the serial.
    pc.machine.modelIdentifier = QStringLiteral("10T7S0K300");
    pc.machine.givenName.clear();
    pc.machine.serial = QStringLiteral("PC1ABCDE");
    pc.machine.serialMasked = MachineInfo::maskSerial(pc.machine.serial);
    HealthReport macWithoutSerial = macWith(plainBattery(100, 90, 312));
    macWithoutSerial.machine.serial.clear();
    const struct {
        const char* name;
        HealthReport report;
        bool copy;
        bool coverage;
    } cases[] = {
        {"mac", macWith(plainBattery(100, 90, 312)), true, true},
        {"pc-with-serial", pc, true, false},
        {"mac-without-serial", macWithoutSerial, false, false},
    };
    for (const bool english : {false, true}) {
        for (const auto& c : cases) {
            Screen700 s(c.report, !english, english); // Vietnamese dark, English light
            s.view->show();
            s.rig.scan();
            s.rig.um.go(UsedStep::serial);
            settle();
            auto* card = s.pane<StepCard>();
            ASSERT_NE(card, nullptr);
            renderAndSave(s.view.get(), QStringLiteral("usedmac-serial-%1-%2")
                                            .arg(QString::fromLatin1(c.name), english ? u"en" : u"vi"));
            const QList<GreenButton*> buttons = card->panel()->findChildren<GreenButton*>();
            ASSERT_EQ(buttons.size(), 2) << c.name;
            EXPECT_EQ(buttons[0]->isEnabled(), c.copy) << c.name;
            EXPECT_EQ(buttons[1]->isVisibleTo(s.view.get()), c.coverage) << c.name;
            const QString guide = card->guideLabel()->text();
            // The guide names the coverage host only when coverage applies; it points to the maker
            // only when a serial can be copied but coverage does not apply.
            EXPECT_EQ(guide.contains(UsedSteps::coverageHost()), c.coverage)
                << c.name << ": " << guide.toStdString();
            EXPECT_EQ(guide.contains(english ? QStringLiteral("maker") : QStringLiteral("hãng sản xuất")),
                      c.copy && !c.coverage)
                << c.name << ": " << guide.toStdString();
        }
    }
    useLook(false, false);
}

TEST(UsedMacPanels, TheStartUpTestIsAMacsOwnOnlyOnAMac)
{
    HealthReport other = macWith(plainBattery(100, 90, 312));
    // A machine whose identifier and name are not a Mac's, so the diagnostics step shows its
    // non-Mac form.
    other.machine.modelIdentifier = QStringLiteral("XPS 13 9310");
    other.machine.givenName = QStringLiteral("XPS 13 9310");
    const struct {
        const char* name;
        HealthReport report;
        bool mac;
    } machines[] = {{"mac", macWith(plainBattery(100, 90, 312)), true}, {"other", other, false}};
    for (const auto& machine : machines) {
        Screen700 s(machine.report);
        s.view->show();
        s.rig.scan();
        ASSERT_NE(s.pane<UsedMacStart>(), nullptr);
        // The start page's more-steps text is gathered together with the card's guide and panel
        // labels, so the checks below cover every place the step is described.
        QStringList shown = {s.pane<UsedMacStart>()->moreSteps()->text()};
        s.rig.um.go(UsedStep::diagnostics);
        settle();
        auto* card = s.pane<StepCard>();
        ASSERT_NE(card, nullptr);
        renderAndSave(s.view.get(),
                      QStringLiteral("usedmac-diagnostics-") + QString::fromLatin1(machine.name));
        shown << card->guideLabel()->text();
        for (TextLabel* label : card->panel()->findChildren<TextLabel*>())
            shown << label->text();
        const QString all = shown.join(u'\n');
        // On a Mac the key shortcut shows and the Mac's own test is named twice. On another
        // machine only memtest86+ is offered.
        EXPECT_EQ(all.contains(QStringLiteral("⌘ D")), machine.mac) << all.toStdString();
        EXPECT_EQ(all.count(QStringLiteral("Apple Diagnostics")), machine.mac ? 2 : 0) << all.toStdString();
        EXPECT_EQ(all.contains(QStringLiteral("memtest86+")), !machine.mac) << all.toStdString();

        // The step's name: in the list, on its card, in the summary and on the PDF sheet alike.
        const QString title =
            machine.mac ? QStringLiteral("Apple Diagnostics") : QStringLiteral("Thử RAM lúc khởi động");
        EXPECT_EQ(entry(s.list(), UsedStep::diagnostics)->title()->text(), title);
        EXPECT_EQ(card->titleLabel()->text(), title);
        s.rig.um.setRecord(UsedStep::diagnostics, {StepResult::fail, QStringLiteral("RAM lỗi")});
        s.rig.um.setShowSummary(true);
        settle();
        auto* summary = s.pane<UsedMacSummary>();
        ASSERT_NE(summary, nullptr);
        renderAndSave(s.view.get(),
                      QStringLiteral("usedmac-diagnostics-summary-") + QString::fromLatin1(machine.name));
        EXPECT_EQ(summary->titles()[rawValue(UsedStep::diagnostics)]->text(), title);
        EXPECT_EQ(clippedTexts(s.list()), QStringList());
        // The sheet is built directly from the report and the model's records, with the remaining
        // options off or empty, and sized at its preferred width.
        UsedMacSheet sheet({machine.report, s.rig.um.records(), false, std::nullopt, std::nullopt,
                            std::nullopt, QDateTime::currentDateTime()});
        sheet.resize(sheet.sizeHint().width(), sheet.heightForWidth(sheet.sizeHint().width()));
        QStringList printed;
        for (TextLabel* label : sheet.findChildren<TextLabel*>())
            printed << label->text();
        // The sheet prints the same step title as the list, the card and the summary, and names
        // the Mac's test only on a Mac.
        EXPECT_TRUE(printed.contains(title)) << printed.join(u'\n').toStdString();
        EXPECT_EQ(printed.join(u'\n').contains(QStringLiteral("Apple Diagnostics")), machine.mac);
    }
}

TEST(UsedMacPanels, TheBatteryPanelWaitsForTheFirstScan)
{
    // A report with the battery's second figure at 79, which the panel shows as the percentage
    // once the report is in.
    Screen700 s(macWith(plainBattery(100, 79, 12)));
    s.view->show();
    s.rig.um.go(UsedStep::battery);
    settle();
    QWidget* panel = s.pane<StepCard>()->panel();
    auto visibleTexts = [&] {
        QStringList out;
        for (TextLabel* l : panel->findChildren<TextLabel*>())
            if (l->isVisibleTo(panel) && !l->text().isEmpty())
                out << l->text();
        return out;
    };
    // Before the first scan the panel shows only the reading text, with no figures from the
    // placeholder.
    EXPECT_EQ(visibleTexts(), QStringList{QStringLiteral("Đang đọc…")});
    s.rig.scan();
    EXPECT_TRUE(visibleTexts().contains(QStringLiteral("79%")));
    EXPECT_TRUE(
        visibleTexts().contains(QStringLiteral("Dưới 80% — tính thêm chi phí thay pin vào giá mua.")));
    // Under 80% the percentage takes the bad level's tone along with the replacement advice.
    EXPECT_EQ(panel->findChild<TextLabel*>(QStringLiteral("batteryPercent"))->style().tone,
              Tone::level(Level::bad));
}

TEST(UsedMacSummary, ExportStatusTheSerialBoxAndTheWaysOn)
{
    Screen700 s;
    s.view->show();
    s.rig.um.setRecord(UsedStep::lock, {StepResult::fail, {}});
    s.rig.um.setRecord(UsedStep::ports, {StepResult::fail, QStringLiteral("cổng trái lỏng")});
    s.rig.um.setShowSummary(true);
    settle();
    auto* summary = s.pane<UsedMacSummary>();
    ASSERT_NE(summary, nullptr);
    // Two fails out of fifteen steps leave thirteen not done. Any fail makes the banner show at
    // the bad level.
    EXPECT_EQ(summary->header()->subLabel()->text(),
              QStringLiteral("0 đạt · 2 lỗi · 0 bỏ qua · 13 chưa làm"));
    EXPECT_TRUE(summary->banner()->isVisibleTo(summary));
    EXPECT_EQ(summary->banner()->level(), Level::bad);
    EXPECT_EQ(summary->pills()[rawValue(UsedStep::ports)]->level(), Level::bad);
    // A step without a result shows a dash in its pill.
    EXPECT_EQ(summary->pills()[rawValue(UsedStep::serial)]->text(), QStringLiteral("—"));
    EXPECT_EQ(summary->notes()[rawValue(UsedStep::ports)]->text(), QStringLiteral("cổng trái lỏng"));
    EXPECT_FALSE(summary->status()->isVisibleTo(summary));

    // The sheet prints the machine once its first scan has ended.
    s.rig.scan();
    TempTree t;
    QString answer = t.path(QStringLiteral("phieu.pdf"));
    QStringList revealed;
    // The save flow answers with answer's current value and records each revealed path, so
    // clearing answer turns the next export into a cancel.
    summary->setSaveFlow([&](QWidget*, const QString&, const QString&) { return answer; },
                         [&](const QString& path) { revealed << path; });
    summary->exportButton()->click();
    EXPECT_EQ(summary->status()->text(), QStringLiteral("Đã lưu phieu.pdf"));
    EXPECT_TRUE(summary->status()->isVisibleTo(summary));
    EXPECT_EQ(revealed.size(), 1);
    // A cancel hides the status line a save had shown.
    answer.clear(); // cancelled: the line goes away
    summary->exportButton()->click();
    EXPECT_FALSE(summary->status()->isVisibleTo(summary));

    // The full-serial toggle sets the model's flag. The shop link opens the maker's site, and the
    // valuation button switches screens.
    summary->fullSerialToggle()->click();
    EXPECT_TRUE(s.rig.um.fullSerialInSheet());
    summary->shopLink()->click();
    EXPECT_EQ(s.rig.opened, QList<QUrl>{makerSiteURL()});
    summary->valuationButton()->click();
    EXPECT_EQ(s.rig.state.screen(), Screen::valuation);

    summary->resetButton()->click();
    settle();
    EXPECT_TRUE(s.rig.um.fullSerialInSheet()); // the choice survives starting over
    EXPECT_NE(s.pane<UsedMacStart>(), nullptr);
    // After a reset no step counts as done, and the start page shows again.
    EXPECT_EQ(s.rig.um.doneCount(), 0);
}

// A failed export's line is still there when a switch of language rebuilds the screen, in the new
// language; a summary shown anew starts without it.
TEST(UsedMacSummary, TheExportLineFollowsASwitchOfLanguage)
{
    Screen700 s;
    s.rig.scan(); // the sheet waits for the first scan
    s.rig.state.go(Screen::usedmac);
    s.rig.um.setShowSummary(true);
    s.view->show();
    settle();
    TempTree t;
    // A regular file used as a folder, so a path below it cannot be written.
    const QString notAFolder = t.write(QStringLiteral("file"), "x");
    const auto saveInto = [&](UsedMacSummary* summary) {
        summary->setSaveFlow(
            [&](QWidget*, const QString&, const QString&) { return notAFolder + QStringLiteral("/a.pdf"); },
            [](const QString&) {});
    };
    saveInto(s.pane<UsedMacSummary>());
    s.pane<UsedMacSummary>()->exportButton()->click();
    ASSERT_EQ(s.pane<UsedMacSummary>()->status()->text(),
              QStringLiteral("Không lưu được PDF: một phần của đường dẫn không phải thư mục"));

    // Switching to English and rebuilding the view, as a language change does, keeps the failed
    // export's message, now in English.
    Lang::setEn(true);
    s.rebuild();
    s.view->show();
    settle();
    auto* summary = s.pane<UsedMacSummary>();
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->status()->isVisibleTo(summary));
    EXPECT_EQ(summary->status()->text(),
              QStringLiteral("Couldn't save the PDF: part of the path is not a folder"));

    // Going to a step and back builds a new summary, whose status line starts hidden.
    s.rig.um.go(UsedStep::info);
    settle();
    s.rig.um.setShowSummary(true);
    settle();
    summary = s.pane<UsedMacSummary>();
    ASSERT_NE(summary, nullptr);
    EXPECT_FALSE(summary->status()->isVisibleTo(summary));
    Lang::setEn(false);
}

TEST(UsedMacView, NotesTheChecksWroteReadInTheLanguageShownAndTheUsersTextStaysAsTyped)
{
    Screen700 s; // Vietnamese while the checks run: the lock step gets the unread MDM note
    s.view->show();
    // The run must finish while the language is Vietnamese, so the checks write their notes in it.
    ASSERT_TRUE(waitUntil([&] { return s.rig.um.autoRanAt() && !s.rig.um.autoRunning(); }));
    s.rig.um.setSelKey(quint16(40)); // K
    s.rig.um.markDead();

    // Switching to English before opening the lock card: the check's note is shown in English and
    // no Vietnamese of it remains.
    Lang::setEn(true);
    s.rig.um.go(UsedStep::lock);
    settle();
    StepCard* card = s.pane<StepCard>();
    ASSERT_NE(card, nullptr);
    renderAndSave(s.view.get(), QStringLiteral("used-mac-lock-notes-en"));
    QStringList shown{card->noteField()->text()};
    for (const TextLabel* label : card->findChildren<TextLabel*>())
        if (label->isVisibleTo(card))
            shown << label->text();
    EXPECT_TRUE(shown.contains(QStringLiteral("MDM: unreadable"))) << shown.join(u'|').toStdString();
    for (const QString& text : shown)
        EXPECT_FALSE(text.contains(u8("không đọc được"))) << text.toStdString();

    QTest::keyClicks(card->noteField(), QStringLiteral("seller says reset"));
    // Choosing fail changes only the result; both the checks' note and the typed note are kept.
    card->resultButtons()[1]->click(); // fail: the result changes, both notes stay
    settle();
    EXPECT_EQ(card->noteField()->text(), QStringLiteral("seller says reset"));
    EXPECT_EQ(s.rig.um.rec(UsedStep::lock).result, StepResult::fail);

    s.rig.um.setShowSummary(true);
    settle();
    auto* summary = s.pane<UsedMacSummary>();
    ASSERT_NE(summary, nullptr);
    renderAndSave(s.view.get(), QStringLiteral("used-mac-summary-notes-en"));
    // The summary joins the checks' note and the typed note with a middle dot.
    EXPECT_EQ(summary->notes()[rawValue(UsedStep::lock)]->text(),
              QStringLiteral("MDM: unreadable · seller says reset"));
    EXPECT_EQ(summary->notes()[rawValue(UsedStep::keyboard)]->text(), QStringLiteral("Dead keys: K"));

    Lang::setEn(false);
    // Turning the summary off and on again builds it anew in Vietnamese: the checks' notes follow
    // the language while the typed words stay as written.
    s.rig.um.setShowSummary(false);
    s.rig.um.setShowSummary(true);
    settle();
    summary = s.pane<UsedMacSummary>();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->notes()[rawValue(UsedStep::lock)]->text(),
              u8("MDM: không đọc được · seller says reset"));
    EXPECT_EQ(summary->notes()[rawValue(UsedStep::keyboard)]->text(), u8("Phím liệt: K"));
}

TEST(UsedMacScreens, BeforeTheFirstScanNoPagePresentsThePlaceholderAsRead)
{
    // A PC whose scan gave no name: what the inspection says of Macs in general also shows for it.
    HealthReport pc = HealthReport::placeholder();
    pc.machine.givenName.clear();
    for (const Look& look : {Look{true, false}, Look{false, true}}) {
        useLook(look.dark, look.english);
        // launching keeps the placeholder report, and general is scanned from the same report, so
        // its texts show what a real reading of that machine says.
        Rig launching(pc);
        ASSERT_TRUE(launching.state.reportIsPlaceholder());
        Rig general(pc);
        general.scan();
        RootView shown(launching.context);
        RootView read(general.context);
        // Both windows are the same size, so their pages lay out alike.
        for (RootView* root : {&shown, &read}) {
            root->resize(1120, 700);
            root->show();
        }
        launching.state.go(Screen::usedmac);
        general.state.go(Screen::usedmac);
        settle();
        const auto expectNoPlaceholderFacts = [&](const QString& page) {
            const QString name = QStringLiteral("usedmac-first-scan-") + look.name() + u'-' + page;
            renderAndSave(&shown, name);
            // placeholderFacts receives the unscanned window's texts, its report's scan time and
            // the scanned window's texts; no finding may remain on any page.
            EXPECT_EQ(placeholderFacts(everyShownText(&shown), launching.state.report().scannedAt,
                                       everyShownText(&read)),
                      QStringList())
                << name.toStdString();
        };
        expectNoPlaceholderFacts(QStringLiteral("start"));
        // Both rigs move to the same step before each comparison, so their pages always match.
        for (UsedStep step : UsedSteps::allCases()) {
            launching.um.go(step);
            general.um.go(step);
            settle();
            expectNoPlaceholderFacts(QStringLiteral("step") + QString::number(rawValue(step) + 1));
        }
        launching.um.setShowSummary(true);
        general.um.setShowSummary(true);
        settle();
        expectNoPlaceholderFacts(QStringLiteral("summary"));

        // The sheet prints the report: its export waits for the first scan.
        auto* summary =
            qobject_cast<UsedMacSummary*>(qobject_cast<UsedMacView*>(shown.screenView())->paneWidget());
        ASSERT_NE(summary, nullptr);
        int asked = 0;
        summary->setSaveFlow(
            [&](QWidget*, const QString&, const QString&) {
                ++asked;
                return QString();
            },
            {});
        // Before the first scan the export is disabled, and calling exportSheet directly does not
        // even ask for a path.
        EXPECT_FALSE(summary->exportButton()->isEnabled());
        summary->exportSheet();
        EXPECT_EQ(asked, 0);
        // After the scan the export is enabled and asks once; the empty answer cancels it.
        launching.scan();
        EXPECT_TRUE(summary->exportButton()->isEnabled());
        summary->exportSheet();
        EXPECT_EQ(asked, 1);
        // Each rig leaves the screen and releases its held readings, and the test waits for any
        // run to end before the rigs go.
        for (Rig* rig : {&launching, &general}) {
            rig->state.go(Screen::home);
            settle();
            rig->machine.releaseAll();
            waitUntil([&] { return !rig->um.autoRunning(); });
        }
    }
    useLook(false, false);
}
