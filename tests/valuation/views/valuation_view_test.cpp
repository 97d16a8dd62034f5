/*
 * Widget tests for the valuation screen, its send hub, the request sheet, the camera sheet and
 * PhotoCamera, run on models built from a fixed laptop report. Models builds the main window's
 * state and waits for its first scan; Outside records what the view hands outward (clipboard text,
 * revealed files, opened links, chat and pick counts); ReadyRequest joins both with a scratch
 * model that is already answered, holds three photos and is on the send page. Layout tests render
 * each page at every window size and look and check that no text is clipped or overlaps and, in
 * English, that none is left untranslated. Most tests end with useLook(false, false), so the next
 * one starts light and Vietnamese.
 */
#include "test_support.h"
#include "views_support.h"

#include "../photo_fixtures.h"
#include "kit/views/green_button.h"
#include "kit/views/pill.h"
#include "kit/views/rows.h"
#include "kit/views/scroller.h"
#include "kit/views/sheet.h"
#include "kit/views/term_label.h"
#include "kit/views/text_label.h"
#include "security/lock_model.h"
#include "shell/app_state.h"
#include "shell/views/root_view.h"
#include "usedmac/used_mac_model.h"
#include "valuation/photo_camera.h"
#include "valuation/valuation_model.h"
#include "valuation/views/camera_sheet.h"
#include "valuation/views/photo_drop.h"
#include "valuation/views/send_hub_view.h"
#include "valuation/views/valuation_controls.h"
#include "valuation/views/valuation_sheet.h"
#include "valuation/views/valuation_view.h"

#include <QDir>
#include <QImageReader>
#include <QScrollArea>
#include <QTest>
#include <QThread>

#include <atomic>

#include <gtest/gtest.h>

using namespace PhotoFixtures;

namespace {

// Every field is fixed, so page text, the sheet and the mail subject made from it can be compared
// with literal strings; the masked serial is derived with MachineInfo::maskSerial and not typed
// in.
HealthReport laptop()
{
    HealthReport r = HealthReport::placeholder();
    r.machine.givenName = QStringLiteral("MacBook Pro");
    r.machine.modelIdentifier = QStringLiteral("MacBookPro18,3");
    r.machine.chip = QStringLiteral("Apple M1 Pro");
    r.machine.memory = QStringLiteral("16 GB");
    r.machine.serial = QStringLiteral("C02XK1ZJJGH5");
    r.machine.serialMasked = MachineInfo::maskSerial(r.machine.serial);
    r.machine.system = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    r.ssd.totalBytes = 512'000'000'000;
    r.ssd.smartStatus = QStringLiteral("Verified");
    r.ssd.smart.ok = 1;
    r.ssd.smart.percent_used = 3;
    r.battery.present = true;
    r.battery.cycleCount = 312;
    BatteryAnalysis a;
    a.facts.present = true;
    a.truePct = 87;
    a.reportedPct = 90;
    r.battery.truth = a;
    return r;
}

// The models of the main window for one laptop, its first scan ended; nothing is read from this
// machine.
struct Models {
    // Member order matters: scan is declared first, so it is set before state's initializer calls
    // it for the first report, and defaults comes before state, prefs and watch, which take it.
    // The body reapplies the language read when the members were built, asks for a rescan and
    // waits up to ten seconds for its callback, so each test starts with the first scan ended.
    explicit Models(std::function<HealthReport()> scan = laptop) : scan(std::move(scan))
    {
        Lang::setEn(english);
        bool scanned = false;
        state.rescanHealth([&] { scanned = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return scanned; }, 10'000));
    }
    std::function<HealthReport()> scan;
    bool english = Lang::en();
    MemoryDefaults defaults;
    // The rescan hook calls scan through a lambda, so each rescan uses whatever function scan
    // holds.
    AppState state{scan(), nullptr, Cleaner{JunkLayout::forMacHome(QStringLiteral("/home/someone")), true},
                   [this] { return scan(); }, defaults};
    Prefs prefs{defaults, nullptr, nullptr};
    ScreenRegistry pages = programPages();
    HealthWatch watch{defaults};
    ScreenContext context = screenContext(state, prefs, defaults, watch, pages);
};

// What the view and the hub did outside themselves.
struct Outside {
    QStringList revealed;
    QString clipboard;
    QList<QUrl> opened;
    int chats = 0;
    int picks = 0;
    // By default the decision is the web one; SendHubView.MethodsHandOffAndGuide swaps in the
    // opened-chat decision and later puts the web one back.
    ZaloDecision decision{ZaloDecision::Kind::web, ZaloLink::webURL(), {}};

    // Every hook writes into this Outside, so it must outlive any view or hub given the env.
    // compose returns false unless a test replaces it.
    SendHubEnv hub(const QString& home)
    {
        SendHubEnv env;
        env.openZalo = [this] { return decision; };
        env.reveal = [this](const QStringList& files) { revealed = files; };
        env.copy = [this](const QString& text) { clipboard = text; };
        env.openUrl = [this](const QUrl& url) { opened.append(url); };
        env.compose = [](const QString&, const QString&, const QString&, const QStringList&) {
            return false;
        };
        env.home = home;
        return env;
    }
    // camera is captured by value and returned by hasCamera; presentCamera stays unset here, and
    // PhotoPageTilesAndLimits supplies its own.
    ValuationView::Env view(const QString& home, bool camera)
    {
        ValuationView::Env env;
        env.hub = hub(home);
        env.openChat = [this] { ++chats; };
        env.hasCamera = [camera] { return camera; };
        env.pickFiles = [this](ValuationModel&, QWidget*) { ++picks; };
        return env;
    }
};

// A valuation model writing to a scratch Desktop.
std::unique_ptr<ValuationModel> scratchModel(const QString& desktop, QString* clipboard)
{
    // Unlike the model test, this uses the real writeValuationSheet, so a send writes a PNG sheet
    // into the scratch Desktop. Every copy writes through the pointer, so the QString it names
    // must outlive the model.
    ValuationModel::Env env;
    env.desktop = [desktop] { return desktop; };
    env.io = ValuationExport::Io::system(writeValuationSheet);
    env.copy = [clipboard](const QString& t) { *clipboard = t; };
    return std::make_unique<ValuationModel>(env);
}

void answerAll(ValuationModel& vm)
{
    // Every question gets option 1 and both notes are filled; expectFits later finds these notes
    // by their text and exempts them from the untranslated check.
    for (ValQuestion q : ValOpt::questions())
        vm.setAnswer(q, 1);
    vm.setRepairNote(QStringLiteral("thay pin 2025"));
    vm.setOtherNote(QStringLiteral("bản lề hơi lỏng, có vết cấn ở góc phải"));
}

void addPhotos(ValuationModel& vm, int n)
{
    // Widths 400, 440, 480 and so on differ per photo so tiles can be told apart; each add is byte
    // intake, complete when it returns.
    for (int i = 0; i < n; ++i)
        vm.add(encode(halves(400 + 40 * i, 300), "jpeg"));
}

// A request answered, with three photos, on the send page, writing to a scratch Desktop.
struct ReadyRequest {
    Models m;
    TempTree tree;
    QString clipboard;
    // tree and clipboard are declared before vm, so both exist when this initializer uses them;
    // destruction runs in reverse order, so outside and then vm go before the clipboard vm writes
    // to and the tree holding its Desktop.
    std::unique_ptr<ValuationModel> vm = scratchModel(tree.mkdir(QStringLiteral("Desktop")), &clipboard);
    Outside outside;

    ReadyRequest()
    {
        answerAll(*vm);
        addPhotos(*vm, 3);
        // Step 3 is the ready page, where the send button is.
        vm->setStep(3);
    }
};

void expectFits(QWidget* content, const QString& what, bool english)
{
    ASSERT_NE(content, nullptr);
    // A QScrollArea keeps its content inside the viewport, so the grandparent is the area; content
    // outside a scroll area skips the width checks and gets only the text checks.
    auto* area = content->parentWidget() ? content->parentWidget()->parentWidget() : nullptr;
    if (auto* scroll = qobject_cast<QScrollArea*>(area)) {
        EXPECT_LE(content->width(), scroll->viewport()->width()) << what.toStdString();
        // The current width and minimumSizeHint must both fit the viewport, so the page needs no
        // horizontal scroll at this size.
        EXPECT_LE(content->minimumSizeHint().width(), scroll->viewport()->width()) << what.toStdString();
    }
    EXPECT_EQ(clippedTexts(content), QStringList()) << what.toStdString();
    EXPECT_EQ(overlappingTexts(content), QStringList()) << what.toStdString();
    if (english) {
        QStringList untranslated = vietnameseTexts(content);
        // The user's own notes are shown as typed.
        untranslated.removeIf([](const QString& t) {
            return t.contains(QStringLiteral("thay pin")) || t.contains(QStringLiteral("bản lề"));
        });
        EXPECT_EQ(untranslated, QStringList()) << what.toStdString();
    }
}

} // namespace

// Every page of the wizard at every window size, in both languages and looks; the navigation bar's
// buttons stay reachable.
TEST(ValuationView, EveryPageFitsEveryWindowSize)
{
    for (const WindowSize& size : kSizes) {
        for (const Look& look : kLooks) {
            useLook(look.dark, look.english);
            // Each look and size gets new Models and a new RootView, so one run's answers and
            // photos never reach the next.
            Models m;
            ValuationModel& vm = *m.state.valuation();
            // One pass and two fails recorded before the screen is built, so the condition page
            // shows inspection results at every size.
            m.state.usedMac()->setRecord(UsedStep::keyboard, {StepResult::pass, {}});
            m.state.usedMac()->setRecord(UsedStep::speakers, {StepResult::fail, {}});
            m.state.usedMac()->setRecord(UsedStep::camera, {StepResult::fail, {}});
            RootView root(m.context);
            root.resize(size.width, size.height);
            root.show();
            m.state.go(Screen::valuation);
            settle();
            ASSERT_EQ(root.builtScreen(), Screen::valuation);
            // The navigation bar is always in view; the page's own buttons may need a scroll.
            struct Page {
                const char* name;
                std::function<void()> set;
                QStringList navigation;
                QStringList actions;
            };
            const QStringList both{L("← Lùi"), L("Tiếp →")};
            // The pages are applied in order and build on each other: the condition page is
            // answered before page 2, five photos are added while page 2 shows, and step 3 then
            // opens the ready page, whose navigation list holds only the back button.
            const Page pages[] = {
                {"info", [&] { vm.setStep(0); }, both, {}},
                {"condition",
                 [&] {
                     answerAll(vm);
                     vm.setStep(1);
                 },
                 both,
                 {}},
                {"photos-empty", [&] { vm.setStep(2); }, both, {L("Chọn ảnh…")}},
                {"photos", [&] { addPhotos(vm, 5); }, both, {L("Chọn ảnh…")}},
                {"ready", [&] { vm.setStep(3); }, {L("← Lùi")}, {L("Gửi Quenmart định giá")}},
            };
            for (const Page& page : pages) {
                page.set();
                settle();
                const QString name = QStringLiteral("valuation-%1-%2-%3")
                                         .arg(QString::fromLatin1(page.name), look.name(), size.name());
                renderAndSave(&root, name);
                expectFits(scrollContent(root.screenView()), name, look.english);
                // Navigation buttons are checked as they stand in view; the page's own actions use
                // the default reach, which allows for a scroll.
                EXPECT_EQ(unreachableActions(&root, page.navigation, Reach::inView), QStringList())
                    << name.toStdString();
                EXPECT_EQ(unreachableActions(&root, page.actions), QStringList()) << name.toStdString();
            }
        }
    }
    useLook(false, false);
}

// The sent page before a method is picked and with each picked, with e-mail offered, at the sizes
// the window gives the screen.
TEST(ValuationView, SentPageWithAMethodPickedFits)
{
    for (const WindowSize& size : kSizes) {
        for (const Look& look : kLooks) {
            useLook(look.dark, look.english);
            ReadyRequest r;
            Models& m = r.m;
            TempTree& tree = r.tree;
            auto& vm = r.vm;
            Outside& outside = r.outside;
            QSize area;
            {
                // The full window is built only to measure the area it gives the screen and is
                // destroyed at the brace; the view alone is then sized to that area.
                RootView root(m.context);
                root.resize(size.width, size.height);
                root.show();
                settle();
                area = root.screenView()->size();
            }
            ValuationView::Env env = outside.view(tree.root(), false);
            // With a mail address the hub offers e-mail among its methods.
            env.hub.mailAddress = QStringLiteral("shop@example.vn");
            ValuationView view(m.state.health(), m.state.navigation(), *m.state.usedMac(), *vm,
                               *m.state.lock(), env);
            view.resize(area);
            view.show();
            settle();
            QTest::mouseClick(view.sendButton(), Qt::LeftButton);
            settle();
            ASSERT_TRUE(vm->output());
            ASSERT_NE(view.hub(), nullptr);
            EXPECT_FALSE(view.navigationBar()->isVisible());
            // The same hub is drawn with no method, then after e-mail, then after the chat method,
            // each drawing saved and checked; the e-mail run uses Outside's compose, which returns
            // false.
            for (const std::optional<SendMethod> pick :
                 {std::optional<SendMethod>(), std::optional(SendMethod::email),
                  std::optional(SendMethod::zalo)}) {
                if (pick)
                    view.hub()->run(*pick);
                settle();
                const QString name = QStringLiteral("valuation-sent-%1-%2-%3")
                                         .arg(pick ? SendMethods::rawValue(*pick) : QStringLiteral("none"),
                                              look.name(), size.name());
                renderAndSave(&view, name);
                expectFits(scrollContent(&view), name, look.english);
            }
        }
    }
    useLook(false, false);
}

// With a shop address the ready page names e-mail among the ways to send, and the e-mail hand-off
// carries the message as well as the subject and the files.
TEST(ValuationView, WithAShopAddressEmailCarriesTheMessage)
{
    useLook(false, false);
    struct Case {
        QString address;
        QString line;
    };
    // An empty address gives a ready line with two ways to send; an address adds e-mail as a
    // third.
    const Case cases[] = {
        {QString(), QStringLiteral("Mở màn Gửi Quenmart: Zalo hoặc mở thư mục")},
        {QStringLiteral("shop@example.vn"),
         QStringLiteral("Mở màn Gửi Quenmart: Zalo, Email hoặc mở thư mục")},
    };
    for (const Case& c : cases) {
        ReadyRequest r;
        auto& vm = r.vm;
        ValuationView::Env env = r.outside.view(r.tree.root(), false);
        env.hub.mailAddress = c.address;
        QStringList composed;
        env.hub.compose = [&](const QString& address, const QString& subject, const QString& message,
                              const QStringList& files) {
            composed = QStringList{address, subject, message} + files;
            return true;
        };
        ValuationView view(r.m.state.health(), r.m.state.navigation(), *r.m.state.usedMac(), *vm,
                           *r.m.state.lock(), env);
        view.resize(1000, 700);
        view.show();
        // Showing reads the lock, which the message names: the message stands once it is read.
        ASSERT_TRUE(waitUntil([&] { return r.m.state.lock()->status().has_value(); }));
        settle();
        renderAndSave(&view, QStringLiteral("valuation-ready-mail-") + (c.address.isEmpty() ? "no" : "yes"));
        QStringList shown;
        // Only visible labels that start with the ready line's opening words count, and exactly
        // one must.
        for (TextLabel* t : view.findChildren<TextLabel*>())
            if (t->isVisibleTo(&view) && t->text().startsWith(QStringLiteral("Mở màn Gửi Quenmart")))
                shown << t->text();
        EXPECT_EQ(shown, QStringList{c.line}) << c.address.toStdString();
        if (c.address.isEmpty())
            continue;

        QTest::mouseClick(view.sendButton(), Qt::LeftButton);
        settle();
        ASSERT_TRUE(vm->output());
        ASSERT_NE(view.hub(), nullptr);
        ASSERT_EQ(view.hub()->methodButtons().size(), 3);
        // With an address there are three method buttons and the second is e-mail; clicking it
        // calls compose.
        QTest::mouseClick(view.hub()->methodButtons().at(1), Qt::LeftButton);
        settle();
        ASSERT_FALSE(r.clipboard.isEmpty());
        // compose receives the address, a subject made from the model name and identifier, the
        // exact text copied to the clipboard at send, then the sheet and every photo path in
        // order.
        EXPECT_EQ(composed,
                  (QStringList{c.address, QStringLiteral("Phiếu kiểm tra máy – MacBook Pro (MacBookPro18,3)"),
                               r.clipboard, vm->output()->sheet} +
                   vm->output()->photos));
        ASSERT_FALSE(view.hub()->stepLabels().isEmpty());
        EXPECT_EQ(
            view.hub()->stepLabels().at(0)->text(),
            QStringLiteral("Ứng dụng thư mở một thư mới gửi shop@example.vn, đã có tiêu đề, nội dung và file "
                           "phiếu đính kèm."));
        // A compose that succeeds leaves no failure note.
        EXPECT_TRUE(view.hub()->note().isEmpty());
    }
}

// A request prepared before a switch of language is mailed as it was made: the subject in the
// language of the message that was copied and written.
TEST(ValuationView, MailAfterASwitchOfLanguageKeepsSubjectAndBodyInOneLanguage)
{
    useLook(false, false);
    ReadyRequest r;
    ValuationView::Env env = r.outside.view(r.tree.root(), false);
    env.hub.mailAddress = QStringLiteral("shop@example.vn");
    QStringList composed;
    env.hub.compose = [&](const QString&, const QString& subject, const QString& message,
                          const QStringList&) {
        composed = {subject, message};
        return true;
    };
    {
        ValuationView view(r.m.state.health(), r.m.state.navigation(), *r.m.state.usedMac(), *r.vm,
                           *r.m.state.lock(), env);
        view.resize(1000, 700);
        view.show();
        ASSERT_TRUE(waitUntil([&] { return r.m.state.lock()->status().has_value(); }));
        settle();
        QTest::mouseClick(view.sendButton(), Qt::LeftButton);
        settle();
        ASSERT_TRUE(r.vm->output());
    }
    // English is switched on before the second view is built, so a subject made afresh would come
    // out in English and fail the check.
    useLook(false, true);
    ValuationView again(r.m.state.health(), r.m.state.navigation(), *r.m.state.usedMac(), *r.vm,
                        *r.m.state.lock(), env);
    again.resize(1000, 700);
    again.show();
    settle();
    // A model that already has output opens straight on the sent page, so the new view has a hub
    // at once.
    ASSERT_NE(again.hub(), nullptr);
    again.hub()->run(SendMethod::email);
    // Subject and body both stay in the language of the message written at send.
    EXPECT_EQ(composed, (QStringList{QStringLiteral("Phiếu kiểm tra máy – MacBook Pro (MacBookPro18,3)"),
                                     r.clipboard}));
    useLook(false, false);
}

// The sent page hands over the message that was copied and written when the folder was made,
// whatever reading arrived since.
TEST(ValuationView, TheSentPageKeepsTheMessageThatWasCopiedAndWritten)
{
    useLook(false, false);
    ReadyRequest r;
    // The reader loops until release is set, sleeping 5 ms each time, so the lock is still loading
    // when the view is shown and send is pressed. settle returns while it loops, so the reader
    // runs off the test's thread, and release is atomic for that reason.
    std::atomic<bool> release{false};
    LockModel lm([&release](const std::optional<QString>&) {
        while (!release.load())
            QThread::msleep(5);
        LockStatus s;
        s.activation = TriState::no;
        s.mdm = TriState::no;
        return s;
    });
    {
        ValuationView view(r.m.state.health(), r.m.state.navigation(), *r.m.state.usedMac(), *r.vm, lm,
                           r.outside.view(r.tree.root(), false));
        view.resize(1000, 700);
        view.show();
        settle();
        ASSERT_TRUE(lm.loading());
        QTest::mouseClick(view.sendButton(), Qt::LeftButton);
        settle();
        ASSERT_TRUE(r.vm->output());
    }
    // Releasing lets the reading end with activation and MDM both no.
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return lm.status().has_value(); }, 5000));
    // The file written at send still equals the text copied at send, though the lock has been read
    // since.
    const QString written = QString::fromUtf8(readAll(r.vm->output()->messageFile));
    EXPECT_EQ(written, r.clipboard);
    // Now read, the lock would add its part to a message made afresh.
    ASSERT_NE(r.vm->summary(r.m.state.health().scannedReport(), lm.status(), {}).message(), written);

    // The screen entered again draws the sent page anew: its hand-off copies the same message.
    ValuationView again(r.m.state.health(), r.m.state.navigation(), *r.m.state.usedMac(), *r.vm, lm,
                        r.outside.view(r.tree.root(), false));
    again.resize(1000, 700);
    again.show();
    settle();
    ASSERT_NE(again.hub(), nullptr);
    // The chat method copies into Outside's clipboard, which is separate from r.clipboard; it must
    // hold the written message and not a summary made now that the lock is read.
    again.hub()->run(SendMethod::zalo);
    EXPECT_EQ(r.outside.clipboard, written);
}

// The sheet made before the first scan and the lock reading end sends no placeholder as a reading:
// no size of 0, no missing battery, no reading in progress; the dash stands for each.
TEST(ValuationSheet, MadeBeforeTheReadingsEndSendsTheDashForWhatWasNotRead)
{
    for (const bool english : {false, true}) {
        useLook(false, english);
        // No report, no lock, no records, no answers and zero photos, at a fixed date so the saved
        // renders stay comparable.
        const ValSummary s = ValSummary::make(std::nullopt, std::nullopt, {}, {}, QString(), 0,
                                              QDateTime(QDate(2026, 3, 14), QTime(10, 30)));
        ValuationSheet sheet(s, {});
        sheet.resize(ValuationSheet::kWidth, sheet.heightForWidth(ValuationSheet::kWidth));
        renderAndSave(&sheet, QStringLiteral("valuation-sheet-unread-") + (english ? u8("en") : u8("vi")));
        QStringList texts;
        for (TextLabel* l : sheet.findChildren<TextLabel*>())
            texts << l->text();
        const QString all = texts.join(u'\n');
        for (const QString& placeholder : {L("Đang đọc…"), L("Không có pin"), QStringLiteral("0 GB")})
            EXPECT_FALSE(all.contains(placeholder)) << placeholder.toStdString() << "\n" << all.toStdString();
        // The machine's name, its configuration's drive, the battery, the lock and the serial.
        EXPECT_GE(texts.count(u8("—")), 5) << all.toStdString();
        // The sheet sized by heightForWidth at kWidth must show every label whole.
        EXPECT_EQ(clippedTexts(&sheet), QStringList());
    }
    useLook(false, false);
}

TEST(ValuationView, NavigationFollowsTheAnswersAndPhotos)
{
    useLook(false, false);
    Models m;
    TempTree tree;
    QString clipboard;
    auto vm = scratchModel(tree.mkdir(QStringLiteral("Desktop")), &clipboard);
    Outside outside;
    ValuationView view(m.state.health(), m.state.navigation(), *m.state.usedMac(), *vm, *m.state.lock(),
                       outside.view(tree.root(), false));
    view.resize(760, 600);
    view.show();
    settle();

    // Page 0: back disabled, next enabled.
    EXPECT_FALSE(view.backButton()->isEnabled());
    EXPECT_TRUE(view.nextButton()->isEnabled());
    QTest::mouseClick(view.nextButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(view.builtPage(), 1);

    // Four answers: next disabled and the chips of pages 2 and 3 do nothing.
    for (ValQuestion q : {ValQuestion::look, ValQuestion::screen, ValQuestion::acc, ValQuestion::repaired})
        vm->setAnswer(q, 0);
    settle();
    EXPECT_FALSE(view.nextButton()->isEnabled());
    // A chip for a page beyond an unfinished one is ignored, and the step stays 1.
    QTest::mouseClick(view.chips().at(3), Qt::LeftButton);
    settle();
    EXPECT_EQ(vm->step(), 1);
    // Pressing the chosen option again keeps it.
    QAbstractButton* chosen = view.choiceRows().at(0)->options().at(0);
    QTest::mouseClick(chosen, Qt::LeftButton);
    settle();
    EXPECT_EQ(vm->answers().look, 0);
    // The repair note shows only while "repaired" is chosen, and keeps its text.
    EXPECT_FALSE(view.repairField()->isVisible());
    // Row 3 is repaired: option 1 shows the repair field, option 0 hides it again.
    QTest::mouseClick(view.choiceRows().at(3)->options().at(1), Qt::LeftButton);
    settle();
    ASSERT_TRUE(view.repairField()->isVisible());
    QTest::keyClicks(view.repairField(), QStringLiteral("pin"));
    // Typing reaches the model on each keystroke, with no commit step.
    EXPECT_EQ(vm->answers().repairNote, QStringLiteral("pin"));
    QTest::mouseClick(view.choiceRows().at(3)->options().at(0), Qt::LeftButton);
    settle();
    EXPECT_FALSE(view.repairField()->isVisible());
    EXPECT_EQ(vm->answers().repairNote, QStringLiteral("pin"));

    // Row 4 is warranty; option 2 supplies the fifth answer, which enables next.
    QTest::mouseClick(view.choiceRows().at(4)->options().at(2), Qt::LeftButton);
    settle();
    EXPECT_TRUE(view.nextButton()->isEnabled());

    // Page 2 with two photos: next disabled, but the chip of page 3 opens it.
    vm->setStep(2);
    addPhotos(*vm, 2);
    settle();
    EXPECT_FALSE(view.nextButton()->isEnabled());
    // The view was built with hasCamera returning false, so the camera button is disabled and its
    // tooltip says there is no camera.
    EXPECT_FALSE(view.cameraButton()->isEnabled()); // no camera
    EXPECT_EQ(view.cameraButton()->toolTip().contains(QStringLiteral("không có camera")), true);
    // With two photos the hint pill at index 1 is ok and the one at index 2 still warns.
    EXPECT_EQ(view.hintPills().at(1)->level(), Level::ok);
    EXPECT_EQ(view.hintPills().at(2)->level(), Level::warn);
    EXPECT_EQ(view.hintPills().at(1)->text(), QStringLiteral("✓ Mặt đáy"));
    // The pick hook runs during the click, so no settle is needed before counting.
    QTest::mouseClick(view.pickButton(), Qt::LeftButton);
    EXPECT_EQ(outside.picks, 1);
    QTest::mouseClick(view.chips().at(3), Qt::LeftButton);
    settle();
    EXPECT_EQ(view.builtPage(), 3);
    EXPECT_TRUE(view.backButton()->isEnabled());
    EXPECT_FALSE(view.nextButton()->isVisible());
    // The preview equals a summary built now from the current report, lock status and inspection
    // records.
    EXPECT_EQ(
        view.messagePreview()->text(),
        vm->summary(m.state.report(), m.state.lock()->status(), m.state.usedMac()->records()).message());

    // The chat button prepares nothing.
    QTest::mouseClick(view.chatButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(outside.chats, 1);
    EXPECT_EQ(view.builtPage(), 3);

    // Preparing: the sent page, no navigation bar, the message on the clipboard.
    QTest::mouseClick(view.sendButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(view.builtPage(), 4);
    EXPECT_FALSE(view.navigationBar()->isVisible());
    // What was copied equals the message file written into the new folder.
    EXPECT_EQ(clipboard, readAll(vm->output()->messageFile));
    // env.home is the tree root, so the folder under its Desktop is shown with the home part
    // shortened to ~.
    EXPECT_EQ(view.hub()->savedLabel()->text(),
              QStringLiteral("Đã lưu vào: ~/Desktop/") + QFileInfo(vm->output()->folder).fileName());

    // A new request: page 0, the bar back, the folder stays.
    const QString folder = vm->output()->folder;
    QTest::mouseClick(view.newRequestButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(view.builtPage(), 0);
    EXPECT_TRUE(view.navigationBar()->isVisible());
    EXPECT_TRUE(QDir(folder).exists());
}

TEST(ValuationView, PhotoPageTilesAndLimits)
{
    useLook(false, false);
    Models m;
    TempTree tree;
    QString clipboard;
    auto vm = scratchModel(tree.mkdir(QStringLiteral("Desktop")), &clipboard);
    answerAll(*vm);
    vm->setStep(2);
    Outside outside;
    int presented = 0;
    // Built with a camera, and presentCamera replaced by a counter.
    ValuationView::Env env = outside.view(tree.root(), true);
    env.presentCamera = [&presented](ValuationModel&, QWidget*) { ++presented; };
    ValuationView view(m.state.health(), m.state.navigation(), *m.state.usedMac(), *vm, *m.state.lock(), env);
    view.resize(760, 600);
    view.show();
    settle();
    EXPECT_TRUE(view.cameraButton()->isEnabled());
    // The title counts photos out of eight and states the minimum of three; with none, every hint
    // pill warns.
    EXPECT_EQ(view.photoTitle()->text(), QStringLiteral("Ảnh tình trạng · 0/8 (cần ít nhất 3)"));
    for (Pill* p : view.hintPills())
        EXPECT_EQ(p->level(), Level::warn);

    addPhotos(*vm, 3);
    settle();
    ASSERT_EQ(view.dropZone()->tiles().size(), 3);
    const QUuid first = vm->photos().at(0).id;
    const QUuid third = vm->photos().at(2).id;
    // Tile 1 is the second photo; removing it keeps the first and third in their order.
    QTest::mouseClick(static_cast<PhotoTile*>(view.dropZone()->tiles().at(1))->removeButton(),
                      Qt::LeftButton);
    settle();
    ASSERT_EQ(vm->photos().size(), 2);
    EXPECT_EQ(vm->photos().at(0).id, first);
    EXPECT_EQ(vm->photos().at(1).id, third);
    EXPECT_EQ(view.hintPills().at(2)->level(), Level::warn);

    // Two plus six makes exactly eight.
    addPhotos(*vm, 6);
    settle();
    EXPECT_EQ(vm->photos().size(), 8);
    // When full, both intake buttons are disabled and every hint pill is ok.
    EXPECT_FALSE(view.pickButton()->isEnabled());
    EXPECT_FALSE(view.cameraButton()->isEnabled());
    for (Pill* p : view.hintPills())
        EXPECT_EQ(p->level(), Level::ok);

    // The camera button raises the model's flag.
    vm->removePhoto(vm->photos().first().id);
    settle();
    QTest::mouseClick(view.cameraButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(vm->showCamera());
    // presentCamera ran once when the flag was raised; a later model change with the flag still up
    // does not call it again.
    addPhotos(*vm, 1); // later changes present nothing more
    settle();
    EXPECT_EQ(presented, 1);
}

TEST(ValuationView, InspectionBoxOrHint)
{
    useLook(false, false);
    Models m;
    TempTree tree;
    QString clipboard;
    auto vm = scratchModel(tree.mkdir(QStringLiteral("Desktop")), &clipboard);
    vm->setStep(1);
    Outside outside;
    ValuationView view(m.state.health(), m.state.navigation(), *m.state.usedMac(), *vm, *m.state.lock(),
                       outside.view(tree.root(), false));
    view.resize(760, 600);
    view.show();
    // With only a skip recorded, the box still offers the single button that starts the
    // inspection.
    m.state.usedMac()->setRecord(UsedStep::body, {StepResult::skip, {}});
    settle();
    const auto buttons = [&] { return view.inspectionBox()->findChildren<GreenButton*>(); };
    ASSERT_EQ(buttons().size(), 1);
    EXPECT_EQ(buttons().first()->title(), QStringLiteral("Kiểm tra máy cũ"));

    // Two passes and a fail: the passes are summed in one pill, the failed item is named in a
    // bad-level pill, and the button goes away.
    for (UsedStep s : {UsedStep::keyboard, UsedStep::trackpad})
        m.state.usedMac()->setRecord(s, {StepResult::pass, {}});
    m.state.usedMac()->setRecord(UsedStep::mic, {StepResult::fail, {}});
    settle();
    const QList<Pill*> pills = view.inspectionBox()->findChildren<Pill*>();
    ASSERT_EQ(pills.size(), 2);
    EXPECT_EQ(pills.at(0)->text(), QStringLiteral("✓ 2 mục đạt"));
    EXPECT_EQ(pills.at(1)->text(), QStringLiteral("✗ Micro"));
    EXPECT_EQ(pills.at(1)->level(), Level::bad);
    EXPECT_TRUE(buttons().isEmpty());
}

// Showing the screen starts one lock reading while there is none, and none once there is.
TEST(ValuationView, ShowingReadsTheLockOnce)
{
    useLook(false, false);
    Models m;
    std::atomic<int> reads{0};
    // reads is atomic because the reader may run off the test's thread, as the blocking reader in
    // the test above shows.
    LockModel lm([&reads](const std::optional<QString>&) {
        ++reads;
        LockStatus s;
        s.activation = TriState::no;
        return s;
    });
    Outside outside;
    TempTree tree;
    QString clipboard;
    auto vm = scratchModel(tree.mkdir(QStringLiteral("Desktop")), &clipboard);
    {
        ValuationView view(m.state.health(), m.state.navigation(), *m.state.usedMac(), *vm, lm,
                           outside.view(tree.root(), false));
        view.resize(760, 600);
        view.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return lm.status().has_value(); }, 5000));
        settle();
        EXPECT_TRUE(view.findChild<Rows*>() != nullptr);
    }
    // A second view on the same lock model, whose status is already set, starts no second reading:
    // one call in all and nothing loading.
    ValuationView again(m.state.health(), m.state.navigation(), *m.state.usedMac(), *vm, lm,
                        outside.view(tree.root(), false));
    again.show();
    settle();
    EXPECT_EQ(reads.load(), 1);
    EXPECT_FALSE(lm.loading());
}

// The running system is named under the neutral label on the first page and on the sheet.
TEST(ValuationView, TheSystemRowHasTheNeutralLabel)
{
    const QString system = laptop().machine.system;
    for (const bool english : {false, true}) {
        useLook(false, english);
        const QString label = english ? QStringLiteral("Operating system") : QStringLiteral("Hệ điều hành");
        Models m;
        RootView root(m.context);
        root.resize(1120, 700);
        root.show();
        m.state.go(Screen::valuation);
        settle();
        renderAndSave(&root,
                      QStringLiteral("valuation-info-system-") + QString::fromLatin1(english ? "en" : "vi"));
        // The first Rows on the info page; its terms are gathered to find the system row by the
        // neutral label, and none may read "macOS" in its place.
        auto* rows = root.screenView()->findChild<Rows*>();
        ASSERT_NE(rows, nullptr);
        QStringList labels;
        for (int i = 0; i < rows->count(); ++i)
            labels << rows->labelAt(i)->term();
        EXPECT_FALSE(labels.contains(QStringLiteral("macOS"))) << labels.join(u',').toStdString();
        const int row = int(labels.indexOf(label));
        ASSERT_GE(row, 0) << labels.join(u',').toStdString();
        EXPECT_EQ(qobject_cast<TextLabel*>(rows->valueAt(row))->text(), system);

        // A summary of the same report is drawn on the sheet, which must carry the same label and
        // system string.
        const ValSummary s =
            m.state.valuation()->summary(m.state.report(), std::nullopt, m.state.usedMac()->records());
        ValuationSheet sheet(s, {});
        sheet.resize(ValuationSheet::kWidth, sheet.heightForWidth(ValuationSheet::kWidth));
        renderAndSave(&sheet,
                      QStringLiteral("valuation-sheet-system-") + QString::fromLatin1(english ? "en" : "vi"));
        QStringList texts;
        for (TextLabel* l : sheet.findChildren<TextLabel*>())
            texts << l->text();
        EXPECT_FALSE(texts.contains(QStringLiteral("macOS")));
        EXPECT_TRUE(texts.contains(label));
        EXPECT_TRUE(texts.contains(system));
    }
    useLook(false, false);
}

// The first page's note speaks of a hidden serial only where the Serial row shows one hidden.
TEST(ValuationView, TheInfoNoteNamesAHiddenSerialOnlyWhereOneIsShown)
{
    useLook(false, false);
    // Clearing the serial and masking an empty one leaves no hidden serial for the page to show.
    const auto withoutSerial = [] {
        HealthReport r = laptop();
        r.machine.serial.clear();
        r.machine.serialMasked = MachineInfo::maskSerial(QString());
        return r;
    };
    const struct {
        const char* name;
        std::function<HealthReport()> scan;
        bool namesSerial;
    } cases[] = {{"serial read", laptop, true}, {"no serial", withoutSerial, false}};
    for (const auto& c : cases) {
        Models m(c.scan);
        RootView root(m.context);
        root.resize(1120, 700);
        root.show();
        m.state.go(Screen::valuation);
        settle();
        QStringList texts;
        // Only the visible label that starts with the info note's opening words is taken; exactly
        // one must exist, and it names a hidden serial only when a serial was read.
        for (const TextLabel* l : root.screenView()->findChildren<TextLabel*>())
            if (l->isVisibleTo(&root) && l->text().startsWith(u8("App không đọc được màu máy")))
                texts << l->text();
        ASSERT_EQ(texts.size(), 1) << c.name;
        EXPECT_EQ(texts.first().contains(u8("Serial đã được che bớt.")), c.namesSerial) << c.name;
    }
}

TEST(SendHubView, MethodsHandOffAndGuide)
{
    useLook(false, false);
    Outside outside;
    // This decision says the chat opened in the installed app, so no web button is expected.
    outside.decision = {ZaloDecision::Kind::openChat, ZaloLink::chatURL(), QStringLiteral("/Apps/Zalo.app")};
    const QStringList files{QStringLiteral("/home/an/Desktop/K/PhieuDinhGia.png"),
                            QStringLiteral("/home/an/Desktop/K/x.PDF"),
                            QStringLiteral("/home/an/Desktop/K/Anh/anh-01.jpg")};
    // No mail address is given, so two methods are offered.
    SendHubView hub(files, QStringLiteral("/home/an/Desktop/K"), QStringLiteral("tin nhắn"), QString(),
                    outside.hub(QStringLiteral("/home/an")));
    hub.resize(700, 600);
    hub.show();
    settle();
    ASSERT_EQ(hub.methodButtons().size(), 2); // Zalo and the folder here
    // With home /home/an, the folder is shown under ~.
    EXPECT_EQ(hub.savedLabel()->text(), QStringLiteral("Đã lưu vào: ~/Desktop/K"));

    QTest::mouseClick(hub.methodButtons().at(0), Qt::LeftButton);
    settle();
    EXPECT_EQ(outside.clipboard, QStringLiteral("tin nhắn"));
    // The chat method selects the sheet and the photo and leaves out the .PDF file.
    EXPECT_EQ(outside.revealed, (QStringList{files[0], files[2]}));
    ASSERT_EQ(hub.stepLabels().size(), 3);
    EXPECT_TRUE(hub.stepLabels().at(0)->text().startsWith(QStringLiteral("Zalo đã mở chat Quenmart")));
    // The chat opened: no web button.
    QStringList titles;
    for (QAbstractButton* b : hub.guideButtons())
        titles << b->accessibleName();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Chép số ") + ZaloLink::phonePretty(),
                                   QStringLiteral("Chép lại tin nhắn"), QStringLiteral("Mở thư mục")}));

    // The number, then the message: one "copied" label at a time.
    QTest::mouseClick(hub.guideButtons().at(0), Qt::LeftButton);
    settle();
    EXPECT_EQ(outside.clipboard, ZaloLink::phone());
    EXPECT_EQ(hub.guideButtons().at(0)->accessibleName(), QStringLiteral("Đã chép số ✓"));
    QTest::mouseClick(hub.guideButtons().at(1), Qt::LeftButton);
    settle();
    EXPECT_EQ(outside.clipboard, QStringLiteral("tin nhắn"));
    EXPECT_EQ(hub.guideButtons().at(0)->accessibleName(),
              QStringLiteral("Chép số ") + ZaloLink::phonePretty());
    EXPECT_EQ(hub.guideButtons().at(1)->accessibleName(), QStringLiteral("Đã chép ✓"));

    // Without the app: the browser's text and the web button.
    outside.decision = {ZaloDecision::Kind::web, ZaloLink::webURL(), {}};
    hub.run(SendMethod::zalo);
    settle();
    EXPECT_TRUE(hub.stepLabels().at(0)->text().contains(ZaloLink::webHost()));
    QTest::mouseClick(hub.guideButtons().at(1), Qt::LeftButton);
    EXPECT_EQ(outside.opened, QList<QUrl>{ZaloLink::webURL()});

    // No share sheet here: its note; the folder method clears it and selects every file.
    hub.run(SendMethod::share);
    settle();
    EXPECT_EQ(hub.note(), QStringLiteral("Không mở được bảng chia sẻ."));
    ASSERT_NE(hub.noteLabel(), nullptr);
    QTest::mouseClick(hub.methodButtons().at(1), Qt::LeftButton);
    settle();
    EXPECT_TRUE(hub.note().isEmpty());
    EXPECT_EQ(outside.revealed, files);
    EXPECT_EQ(hub.stepLabels().size(), 2);
}

TEST(ValuationSheet, SectionsAndPngWidth)
{
    // The dark look is chosen on purpose: the PNG must still come out light.
    useLook(true, false); // the export is light whatever the look
    TempTree tree;
    ValSummary s;
    s.model = QStringLiteral("MacBook Pro (MacBookPro18,3)");
    s.date = QDateTime(QDate(2025, 3, 9), QTime(14, 5));
    // A note of 300 characters checks that long notes wrap.
    s.notes = {QStringLiteral("Lỗi khác: ") + QString(300, u'x')};
    const auto height = [](const ValSummary& summary, const QList<QImage>& thumbs) {
        ValuationSheet sheet(summary, thumbs);
        sheet.adjustSize();
        sheet.resize(ValuationSheet::kWidth, sheet.heightForWidth(ValuationSheet::kWidth));
        return sheet.height();
    };
    const QImage thumb = halves(400, 300);
    const int none = height(s, {});
    const int four = height(s, QList<QImage>(4, thumb));
    const int five = height(s, QList<QImage>(5, thumb));
    // Four thumbnails fit in one row and the fifth starts a second, adding a 96-pixel cell and 8
    // pixels of spacing: 104 pixels in all.
    EXPECT_EQ(five - four, 96 + 8); // a second row of cells

    ValuationSheet empty(s, {});
    const QStringList texts = [&] {
        QStringList t;
        for (TextLabel* l : empty.findChildren<TextLabel*>())
            t << l->text();
        return t;
    }();
    // With usedCheck empty, the inspection section is left out and unanswered questions show the
    // not-chosen text.
    EXPECT_TRUE(texts.contains(QStringLiteral("Chưa chọn")));
    EXPECT_FALSE(texts.contains(QStringLiteral("KIỂM TRA MÁY CŨ")));
    EXPECT_GT(none, 0);

    s.usedCheck = {{QStringLiteral("Bàn phím"), StepResult::pass},
                   {QStringLiteral("Micro"), StepResult::fail}};
    const QString path = tree.path(QStringLiteral("sheet.png"));
    // With inspection results and five thumbnails, the writer must produce a PNG 1190 pixels wide.
    ASSERT_TRUE(writeValuationSheet(s, QList<QImage>(5, thumb), path));
    QImageReader png(path);
    EXPECT_EQ(png.size().width(), 1190);
    const QImage image = png.read();
    // Light: the background is white even in the dark look.
    EXPECT_EQ(QColor(image.pixel(image.width() - 4, image.height() / 2)), QColor(Qt::white));
    useLook(false, false);
    // The same summary is also drawn in the light look, for the saved image.
    ValuationSheet shown(s, QList<QImage>(5, thumb));
    shown.resize(ValuationSheet::kWidth, shown.heightForWidth(ValuationSheet::kWidth));
    renderAndSave(&shown, QStringLiteral("valuation-sheet"));
    useLook(false, false);
}

// The rendered request sheet is one size whatever the window: every text whole in either language,
// answered and not, with photos and without.
TEST(Render, TheValuationSheetKeepsEveryTextInBothLanguages)
{
    const QImage thumb = halves(400, 300);
    for (const bool english : {false, true}) {
        useLook(false, english);
        for (const bool answered : {true, false}) {
            ValAnswers a;
            StepRecords records;
            // Answered runs fill all five answers, both notes, a pass and a fail with its note,
            // and six photos; bare runs leave everything empty and have no photos.
            if (answered) {
                for (ValQuestion q : {ValQuestion::look, ValQuestion::screen, ValQuestion::acc,
                                      ValQuestion::repaired, ValQuestion::warranty})
                    a.setAnswer(q, 1);
                a.repairNote = QStringLiteral("Thay pin ở tiệm ngoài năm 2023, không có hoá đơn");
                a.otherNote = QStringLiteral("Có vết cấn nhỏ ở góc dưới bên phải");
                records[rawValue(UsedStep::keyboard)] = {StepResult::pass, {}};
                records[rawValue(UsedStep::display)] = {StepResult::fail, QStringLiteral("hai điểm chết")};
            }
            const ValSummary s =
                ValSummary::make(HealthReport::placeholder(), std::nullopt, records, a, QString(),
                                 answered ? 6 : 0, QDateTime(QDate(2026, 3, 14), QTime(10, 30)));
            ValuationSheet sheet(s, answered ? QList<QImage>(6, thumb) : QList<QImage>{});
            sheet.resize(ValuationSheet::kWidth, sheet.heightForWidth(ValuationSheet::kWidth));
            const QString name =
                QStringLiteral("valuation-sheet-%1-%2")
                    .arg(english ? u8("en") : u8("vi"), answered ? u8("answered") : u8("bare"));
            renderAndSave(&sheet, name);
            EXPECT_EQ(clippedTexts(&sheet), QStringList()) << name.toStdString();
            EXPECT_EQ(overlappingTexts(&sheet), QStringList()) << name.toStdString();
        }
    }
    useLook(false, false);
}

// The camera sheet on a machine without a camera: the dark area stays empty, no message, no capture.
TEST(CameraSheet, WithoutACameraFitsAndCloses)
{
    for (const Look& look : kLooks) {
        useLook(look.dark, look.english);
        Models m;
        TempTree tree;
        QString clipboard;
        auto vm = scratchModel(tree.mkdir(QStringLiteral("Desktop")), &clipboard);
        // Seven photos, so the count reads 7/8 in Vietnamese; in English that text is not checked.
        addPhotos(*vm, 7);
        QWidget window;
        window.resize(RootView::kMinWidth, RootView::kMinHeight);
        window.show();
        vm->setShowCamera(true);
        // The flag is raised first, and presentCameraSheet then opens a Sheet on the window.
        presentCameraSheet(*vm, &window);
        settle();
        auto* sheet = window.findChild<Sheet*>();
        ASSERT_NE(sheet, nullptr);
        auto* body = sheet->findChild<CameraSheet*>();
        ASSERT_NE(body, nullptr);
        // Without a camera the body stays off: capture is disabled and no state message shows.
        EXPECT_FALSE(body->on());
        EXPECT_FALSE(body->captureButton()->isEnabled());
        EXPECT_FALSE(body->stateLabel()->isVisible());
        EXPECT_TRUE(body->countLabel()->text().contains(QStringLiteral("7/8")) || look.english);
        const QString name = QStringLiteral("valuation-camera-") + look.name();
        renderAndSave(sheet, name);
        EXPECT_EQ(clippedTexts(sheet), QStringList()) << name.toStdString();
        EXPECT_EQ(overlappingTexts(sheet), QStringList()) << name.toStdString();
        if (look.english) {
            EXPECT_EQ(vietnameseTexts(sheet), QStringList()) << name.toStdString();
        }
        QTest::mouseClick(body->doneButton(), Qt::LeftButton);
        settle();
        // Deferred deletions are flushed so that a sheet scheduled for deletion is gone before the
        // check that no CameraSheet is left.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(vm->showCamera());
        EXPECT_EQ(window.findChild<CameraSheet*>(), nullptr);
    }
    useLook(false, false);
}

TEST(PhotoCamera, StopAlwaysClosesTheCamera)
{
    PhotoCamera cam;
    cam.stop(); // before any start: nothing to do, no harm
    EXPECT_FALSE(cam.running());
    // start may fail where no camera exists; either way the checks after it hold.
    if (cam.start()) {
        cam.stop();
    }
    EXPECT_FALSE(cam.running());
    // After stop the session holds no camera object.
    EXPECT_EQ(cam.session().camera(), nullptr);
}
