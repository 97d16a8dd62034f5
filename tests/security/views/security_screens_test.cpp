/*
 * Tests LockView and SecurityView, the screens for organisation management and for the machine's
 * protections. expectScenarioFits renders both screens through RootView for four machines in every
 * look, language and window size, and checks that every text fits. The lock and security statuses
 * are set straight on the models, so no reading runs. The remaining tests use gated or counting
 * readers to check loading states, copy buttons and rechecks. They also cover wording that depends
 * on the machine being a Mac, the lock reading a first security read receives, header spacing and
 * the sidebar badge.
 */
#include "test_support.h"
#include "views_support.h"

#include "health/health_model.h"
#include "kit/views/card.h"
#include "kit/views/green_button.h"
#include "kit/views/page_header.h"
#include "kit/views/scroller.h"
#include "kit/views/status_row.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_label.h"
#include "security/lock_model.h"
#include "security/lock_reader.h"
#include "security/security_model.h"
#include "security/security_reader.h"
#include "security/views/lock_view.h"
#include "security/views/security_view.h"
#include "shell/sidebar_rules.h"
#include "shell/views/root_view.h"
#include "shell/views/sidebar.h"
#include "shell/views/toolbar.h"

#include <QClipboard>
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLayout>
#include <QSemaphore>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// The models of the main window with a report of our choosing, scanned; the interface language
// stays.
struct Models {
    // The state scans the given report first and the placeholder after; its cleaner works on a Mac
    // home layout under /home/someone.
    explicit Models(const HealthReport& report)
        : state(report, nullptr, Cleaner{JunkLayout::forMacHome(QStringLiteral("/home/someone")), true},
                firstScanThen(report, HealthReport::placeholder()), defaults)
    {
        // english is read before any other member is built and written back here once the state
        // exists, so building the models leaves the interface language as it was.
        Lang::setEn(english);
        scanOnce(state);
    }
    // Declaration order is build order: defaults precedes state, which takes it, and context comes
    // last since it takes all the others.
    bool english = Lang::en();
    MemoryDefaults defaults;
    AppState state;
    Prefs prefs{defaults, nullptr, nullptr};
    ScreenRegistry pages = programPages();
    HealthWatch watch{defaults};
    ScreenContext context = screenContext(state, prefs, defaults, watch, pages);
};

// One machine the screens are shown for: its report, lock reading and security reading.
struct ScreenScenario {
    QString name;
    HealthReport report;
    LockStatus lock;
    SecurityStatus security;
};

// serialMasked is derived with maskSerial, so the two never disagree. activation is the raw
// Activation Lock text, or none when unread.
HealthReport macReport(const QString& model, const QString& serial, std::optional<QString> activation)
{
    HealthReport r = HealthReport::placeholder();
    r.machine.modelIdentifier = model;
    r.machine.givenName = QStringLiteral("MacBook Pro");
    r.machine.serial = serial;
    r.machine.serialMasked = MachineInfo::maskSerial(serial);
    r.machine.activationLock = std::move(activation);
    return r;
}

// Every security setting takes the same value. readAt is fixed so rendered images stay the same
// from run to run.
SecurityStatus securityOf(OnOff all, int major, const QString& version)
{
    SecurityStatus s;
    s.sip = s.gatekeeper = s.fileVault = s.firewall = s.findMy = s.iCloud = s.autoUpdate = all;
    s.macOSMajor = major;
    s.macOS = version;
    s.readAt = QDateTime(QDate(2025, 6, 14), QTime(21, 37));
    return s;
}

// Nothing managed and every lock source read, with macOS 15 and all protections on.
ScreenScenario cleanMac()
{
    ScreenScenario s{QStringLiteral("clean"),
                     macReport(QStringLiteral("Mac15,3"), QStringLiteral("C02XK1ABJGH5"),
                               QStringLiteral("Activation Lock Disabled")),
                     {},
                     securityOf(OnOff::on, 15, QStringLiteral("macOS 15.3.1"))};
    s.lock.dep = TriState::no;
    s.lock.mdm = TriState::no;
    s.lock.sig.profilesRead = true;
    s.lock.sig.launchctlRead = true;
    s.lock.sig.configRead = true;
    s.lock.sig.hostsRead = true;
    s.lock.activation = TriState::no;
    return s;
}

// Everything managed: enrolment, user-approved MDM, supervision, a mandatory profile that cannot
// be removed, and Activation Lock on. The organisation name is long, so wrapping is exercised. The
// security reading adds firewall off, automatic updates partly on and management signs.
ScreenScenario managedMac()
{
    ScreenScenario s{QStringLiteral("managed"),
                     macReport(QStringLiteral("MacBookPro16,1"), QStringLiteral("C02ZW0XYMD6N"),
                               QStringLiteral("Activation Lock Enabled")),
                     {},
                     securityOf(OnOff::on, 14, QStringLiteral("macOS 14.7.2"))};
    s.lock.dep = TriState::yes;
    s.lock.mdm = TriState::yes;
    s.lock.mdmUserApproved = true;
    s.lock.sig.profilesRead = true;
    s.lock.sig.recordFound = true;
    s.lock.sig.org =
        cleanOrg(QStringLiteral("Công ty TNHH Thương mại Dịch vụ Kỹ thuật Số Sài Gòn Quốc Tế — Chi nhánh "
                                "Hà Nội, phòng Công nghệ thông tin"));
    s.lock.sig.configURL = QStringLiteral("https://mdm.saigon-digital.example.vn/mdm/enroll");
    s.lock.sig.isMandatory = true;
    s.lock.sig.unremovable = true;
    s.lock.sig.supervised = true;
    s.lock.sig.activationRecord = {QStringLiteral(".cloudConfigHasActivationRecord"),
                                   QStringLiteral(".cloudConfigProfileInstalled")};
    s.lock.sig.launchctlRead = true;
    s.lock.activation = TriState::yes;
    s.security.firewall = OnOff::off;
    s.security.autoUpdate = OnOff::partial;
    s.security.mdmSigns = true;
    return s;
}

ScreenScenario bypassedMac()
{
    ScreenScenario s{
        QStringLiteral("bypassed"),
        macReport(QStringLiteral("MacBookAir10,1"), QStringLiteral("FVFDK2ABQ6L4"), std::nullopt),
        {},
        securityOf(OnOff::on, 13, QStringLiteral("macOS 13.6.9"))};
    s.lock.dep = TriState::no;
    s.lock.mdm = TriState::no;
    s.lock.sig.profilesRead = true;
    s.lock.sig.recordFound = true;
    s.lock.sig.org = QStringLiteral("Acme Global Logistics");
    s.lock.sig.hostsBlocked = LockReader::parseHosts(
        QStringLiteral("0.0.0.0 deviceenrollment.apple.com mdmenrollment.apple.com iprofiles.apple.com "
                       "acmdm.apple.com gdmf.apple.com albert.apple.com"));
    s.lock.sig.prelogin = true;
    s.lock.sig.launchctlRead = true;
    s.lock.sig.disabledDaemons = {QStringLiteral("com.apple.ManagedClient.enroll"),
                                  QStringLiteral("com.apple.ManagedClient.cloudconfigurationd"),
                                  QStringLiteral("com.apple.mdmclient.daemon")};
    s.security.sip = OnOff::partial;
    s.security.gatekeeper = OnOff::off;
    s.security.fileVault = OnOff::off;
    s.security.findMy = OnOff::off;
    s.security.iCloud = OnOff::off;
    s.security.mdmSigns = true;
    return s;
}

// This machine, read for real: the Mac tools are absent, so most of it is unknown.
ScreenScenario thisMachine()
{
    ScreenScenario s{QStringLiteral("this-machine"), HealthReport::placeholder(),
                     LockReader::read(std::nullopt), SecurityReader::read(false, QDir::homePath())};
    s.security.mdmSigns = showsManagement(s.lock);
    s.security.mdmRead = mdmVerdictRead(s.lock);
    return s;
}

// Everything the window shows of a screen, checked for cut, overlapping and out-of-bounds text:
// the sidebar and toolbar as placed, the screen's scrolled content whole.
void expectEverythingFits(RootView& root, const QString& what, bool english, const QString& outsideText)
{
    QWidget* content = scrollContent(root.screenView());
    ASSERT_NE(content, nullptr) << what.toStdString();
    auto* area = root.screenView()->findChild<Scroller*>()->area();
    // Neither the content's width nor its minimum size hint may pass the viewport's width, so
    // nothing needs sideways scrolling.
    EXPECT_LE(content->width(), area->viewport()->width()) << what.toStdString();
    EXPECT_LE(content->minimumSizeHint().width(), area->viewport()->width()) << what.toStdString();
    // An evidence value keeps to two lines; the copied report holds it whole.
    QStringList cut = clippedTexts(content);
    // Only the exact message clippedTexts gives for an evidence value past its line limit is
    // dropped; any other fault of that label still fails.
    for (TextLabel* value : content->findChildren<TextLabel*>(QStringLiteral("evidenceValue")))
        cut.removeAll(QStringLiteral("more lines than it may show \"%1\" (TextLabel, %2×%3)")
                          .arg(value->text())
                          .arg(value->width())
                          .arg(value->height()));
    EXPECT_EQ(cut, QStringList()) << what.toStdString();
    EXPECT_EQ(overlappingTexts(content), QStringList()) << what.toStdString();
    EXPECT_EQ(clippedTexts(root.sidebar()), QStringList()) << what.toStdString();
    EXPECT_EQ(clippedTexts(root.toolbar()), QStringList()) << what.toStdString();
    if (english) {
        // The organisation's own name is shown as written.
        QStringList untranslated = vietnameseTexts(content);
        if (!outsideText.isEmpty())
            untranslated.removeIf([&](const QString& t) { return t.contains(outsideText.left(20)); });
        EXPECT_EQ(untranslated, QStringList()) << what.toStdString();
    }
}

} // namespace

// Both screens of one machine in both looks and languages, at every window size.
void expectScenarioFits(const ScreenScenario& sc)
{
    for (const WindowSize& size : kSizes) {
        for (const Look& look : kLooks) {
            useLook(look.dark, look.english);
            // New models for each look and size, so the look's language is in force when they are
            // built.
            Models m(sc.report);
            // With the statuses set before the window appears, the screens find a reading and
            // start none, which the checks below rely on.
            m.state.lock()->setStatus(sc.lock);
            m.state.security()->setStatus(sc.security);
            RootView root(m.context);
            root.resize(size.width, size.height);
            root.show();
            for (const Screen screen : {Screen::lock, Screen::security}) {
                m.state.go(screen);
                settle();
                ASSERT_EQ(root.builtScreen(), screen);
                const QString name =
                    QStringLiteral("%1-%2-%3-%4")
                        .arg(screen == Screen::lock ? QStringLiteral("lock") : QStringLiteral("security"),
                             sc.name, look.name(), size.name());
                renderAndSave(&root, name);
                renderAndSave(scrollContent(root.screenView()), name + QStringLiteral("-whole"));
                // The organisation name, when there is one, may stay untranslated.
                expectEverythingFits(root, name, look.english, sc.lock.sig.org.value_or(QString()));
                // A reading was there: showing the screens read nothing again.
                EXPECT_FALSE(m.state.lock()->loading()) << name.toStdString();
                EXPECT_FALSE(m.state.security()->reading()) << name.toStdString();
            }
        }
    }
    useLook(false, false);
}

TEST(SecurityScreens, ACleanMacKeepsEveryText)
{
    expectScenarioFits(cleanMac());
}

TEST(SecurityScreens, AManagedMacWithAnOrganisationKeepsEveryText)
{
    expectScenarioFits(managedMac());
}

TEST(SecurityScreens, ABypassedMacKeepsEveryText)
{
    expectScenarioFits(bypassedMac());
}

TEST(SecurityScreens, ThisMachinesUnknownsKeepEveryText)
{
    expectScenarioFits(thisMachine());
}

TEST(SecurityScreens, BeforeAnyReadingBothScreensSayTheyRead)
{
    for (const Look& look : kLooks) {
        useLook(look.dark, look.english);
        Models m(HealthReport::placeholder());
        // Readers that finish only when the test lets them.
        auto gate = std::make_shared<QSemaphore>();
        LockModel lm([gate](const std::optional<QString>&) {
            gate->acquire();
            return LockStatus{};
        });
        LockView lock(m.state.health(), lm);
        lock.resize(700, 560);
        lock.show(); // starts the first reading
        settle();
        EXPECT_EQ(lock.mdmHeadline()->text(), L("Đang đọc…"));
        EXPECT_EQ(lock.activationValue()->text(), L("Đang đọc…"));
        EXPECT_EQ(lock.recheckButton()->title(), L("Đang đọc…"));
        // Hidden while nothing has been read.
        EXPECT_TRUE(lock.reportButton()->isHidden());
        renderAndSave(&lock, QStringLiteral("lock-loading-") + look.name());
        EXPECT_EQ(clippedTexts(scrollContent(&lock)), QStringList()) << look.name().toStdString();
        gate->release();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !lm.loading(); }, 5000));

        SecurityModel sm(
            [gate](bool, const QString&) {
                gate->acquire();
                return SecurityStatus{};
            },
            QStringLiteral("/home/someone"));
        // The view also gets the state's own lock model, which starts its own reading when the
        // view appears, so the wait below covers both.
        SecurityView security(m.state.health(), *m.state.lock(), sm);
        security.resize(700, 560);
        security.show();
        settle();
        EXPECT_TRUE(security.loadingShown());
        EXPECT_EQ(security.recheckButton()->title(), L("Đang đọc…"));
        // Unlike the lock screen's recheck, this button is disabled while reading.
        EXPECT_FALSE(security.recheckButton()->isEnabled());
        renderAndSave(&security, QStringLiteral("security-loading-") + look.name());
        EXPECT_EQ(clippedTexts(scrollContent(&security)), QStringList()) << look.name().toStdString();
        gate->release();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sm.reading() && !m.state.lock()->loading(); }, 5000));
    }
    useLook(false, false);
}

TEST(LockView, CopyButtonsAndARecheck)
{
    useLook(false, false);
    const ScreenScenario sc = managedMac();
    Models m(sc.report);
    // Counts reader runs. The reader hands back the managed lock status with the raw Activation
    // Lock text it was given.
    int reads = 0;
    LockModel lm([&reads, sc](const std::optional<QString>& raw) {
        ++reads;
        LockStatus s = sc.lock;
        s.activationRaw = raw;
        return s;
    });
    LockView view(m.state.health(), lm);
    view.resize(700, 560);
    view.show();
    // Hidden and shown again before the first reading ends; that one reading must serve both
    // appearances.
    view.hide();
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lm.status().has_value(); }, 5000));
    settle();
    EXPECT_EQ(reads, 1); // appearing twice reads once
    // The raw text handed to the reader comes from the health report's activationLock.
    EXPECT_EQ(lm.status()->activationRaw, QStringLiteral("Activation Lock Enabled"));
    EXPECT_EQ(view.mdmHeadline()->text(), QStringLiteral("Đang được quản lý bởi tổ chức (MDM)"));
    EXPECT_EQ(view.activationValue()->text(), QStringLiteral("Đang BẬT"));
    EXPECT_TRUE(view.orgLabel()->isVisibleTo(&view));

    view.reportButton()->click();
    settle();
    // The copied report is the model's whole mdmReport text.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), lm.status()->mdmReport());
    EXPECT_EQ(view.reportButton()->title(), QStringLiteral("Đã sao chép ✓"));
    view.serialButton()->click();
    settle();
    // The full serial is copied, not the masked one.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("C02ZW0XYMD6N"));
    EXPECT_EQ(view.serialButton()->title(), QStringLiteral("Đã sao chép ✓"));

    view.recheckButton()->click();
    view.recheckButton()->click(); // still enabled while reading; does nothing
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lm.loading(); }, 5000));
    settle();
    EXPECT_EQ(reads, 2);
    // A finished recheck resets the report button's title but leaves the serial button's title as
    // it was.
    EXPECT_EQ(view.reportButton()->title(), QStringLiteral("Sao chép báo cáo MDM"));
    EXPECT_EQ(view.serialButton()->title(), QStringLiteral("Đã sao chép ✓"));
}

TEST(LockView, AnEmptySerialCannotBeCopiedAndLongEvidenceIsCutAtTwoLines)
{
    useLook(false, false);
    Models m(HealthReport::placeholder()); // no serial: "—"
    LockModel lm([](const std::optional<QString>&) { return LockStatus{}; });
    LockStatus s = bypassedMac().lock;
    // Every known management daemon is disabled, so the evidence value is long.
    s.sig.disabledDaemons = QStringList(LockReader::mdmDaemons().begin(), LockReader::mdmDaemons().end());
    lm.setStatus(s);
    LockView view(m.state.health(), lm);
    view.resize(700, 560);
    view.show();
    settle();
    EXPECT_FALSE(view.serialButton()->isEnabled());
    // Index 5 of evidenceValues() is the disabled-daemons value.
    TextLabel* daemons = view.evidenceValues()[5];
    const qreal line = QFontMetricsF(daemons->font()).height();
    EXPECT_GT(daemons->heightForWidth(80), 0);
    // Narrow enough that the six labels take more than two lines: two are shown.
    EXPECT_LE(daemons->heightForWidth(120), int(std::ceil(line * 2)) + 1);
    // The copied report keeps a daemon name the two-line label may hide.
    EXPECT_TRUE(lm.status()->mdmReport().contains(QStringLiteral("com.apple.cloudconfigurationd")));
}

TEST(LockView, TheCoveragePageAndItsTextNeedAMacsSerialAndTheMacRemindersAMac)
{
    useLook(false, false);
    const QString reminder =
        QStringLiteral("Kiểm tra thêm Cài đặt hệ thống › Cài đặt chung › Quản lý thiết bị: "
                       "không được có hồ sơ của tổ chức lạ.");
    // A machine that is not a Mac but has a serial: copying works, while coverage and the Mac
    // reminders do not.
    HealthReport otherWithSerial = HealthReport::placeholder();
    otherWithSerial.machine.modelIdentifier = QStringLiteral("XPS 13 9310");
    otherWithSerial.machine.serial = QStringLiteral("5CG1234XYZ");
    otherWithSerial.machine.serialMasked = MachineInfo::maskSerial(otherWithSerial.machine.serial);
    // Copying needs a serial; the coverage page needs a serial on a Mac. The Mac reminders and
    // Apple's warranty card need a Mac model, with or without a serial.
    const struct {
        const char* name;
        HealthReport report;
        bool copy;
        bool coverage;
        bool reminder;
    } cases[] = {
        {"mac", cleanMac().report, true, true, true},
        {"mac-without-serial", macReport(QStringLiteral("Mac15,3"), QString(), std::nullopt), false, false,
         true},
        {"other-with-serial", otherWithSerial, true, false, false},
        {"nothing-read", HealthReport::placeholder(), false, false, false},
    };
    // One lock model holding the clean reading serves every case; only the health report changes.
    LockModel lm([](const std::optional<QString>&) { return LockStatus{}; });
    lm.setStatus(cleanMac().lock);
    for (const auto& c : cases) {
        HealthModel health(c.report, [] { return HealthReport::placeholder(); });
        LockView view(health, lm);
        view.resize(700, 560);
        view.show();
        settle();
        renderAndSave(&view, QStringLiteral("lock-machine-") + QString::fromLatin1(c.name));
        EXPECT_EQ(view.coverageButton()->isVisibleTo(&view), c.coverage) << c.name;
        // The warranty text names the buttons only when they can be used.
        EXPECT_EQ(view.warrantyText()->text().contains(QStringLiteral("\"Sao chép serial\"")), c.copy)
            << c.name;
        EXPECT_EQ(view.warrantyText()->text().contains(QStringLiteral("trang của Apple")), c.coverage)
            << c.name;
        EXPECT_EQ(shownTexts(&view).contains(reminder), c.reminder) << c.name;
        EXPECT_EQ(shownTexts(&view).join(u'\n').contains(QStringLiteral("Apple Business Manager")),
                  c.reminder)
            << c.name;
        EXPECT_EQ(shownTexts(&view).join(u'\n').contains(QStringLiteral("cài lại macOS")), c.reminder)
            << c.name;
        EXPECT_TRUE(shownTexts(&view).contains(
            QStringLiteral("Serial trên máy, dưới đáy và trên hộp phải trùng nhau.")))
            << c.name;
        // The warranty card is Apple's on a Mac only.
        EXPECT_EQ(shownTexts(&view).contains(QStringLiteral("Bảo hành Apple")), c.reminder) << c.name;
        // Exactly one of the two warranty titles is shown.
        EXPECT_EQ(shownTexts(&view).contains(QStringLiteral("Bảo hành")), !c.reminder) << c.name;
    }

    // The screen drawn before the machine was read shows both once the scan says it is a Mac.
    HealthModel health(HealthReport::placeholder(), [] { return cleanMac().report; });
    LockView view(health, lm);
    view.resize(700, 560);
    view.show();
    settle();
    EXPECT_FALSE(view.coverageButton()->isVisibleTo(&view));
    EXPECT_TRUE(shownTexts(&view).contains(QStringLiteral("Bảo hành")));
    // The rescan swaps in the Mac report, and the same view redraws in place.
    health.rescan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !health.isPlaceholder(); }, 5000));
    settle();
    EXPECT_TRUE(view.coverageButton()->isVisibleTo(&view));
    EXPECT_TRUE(shownTexts(&view).contains(QStringLiteral("Bảo hành Apple")));
    // After the redraw the reminder appears once, not a second time.
    EXPECT_EQ(shownTexts(&view).filter(QStringLiteral("Quản lý thiết bị")), QStringList{reminder});
    EXPECT_EQ(clippedTexts(scrollContent(&view)), QStringList());
}

// The protections card is macOS's on a Mac model; the version row speaks of Apple's patches only
// beside a macOS.
TEST(SecurityView, MacWordingOnAMacAndBesideMacOSOnly)
{
    useLook(false, false);
    // The title follows the machine model, while Apple's name in the fourth account row's tooltip
    // follows the security reading. So a Mac report with this machine's reading gets the Mac title
    // but no Apple help.
    const struct {
        const char* name;
        HealthReport report;
        SecurityStatus security;
        bool macTitle;
        bool appleHelp;
    } cases[] = {
        {"mac-on-macos", cleanMac().report, cleanMac().security, true, true},
        {"mac-on-this-desktop", cleanMac().report, thisMachine().security, true, false},
        {"this-machine", thisMachine().report, thisMachine().security, false, false},
    };
    for (const auto& c : cases) {
        Models m(c.report);
        m.state.security()->setStatus(c.security);
        SecurityView view(m.state.health(), *m.state.lock(), *m.state.security());
        view.resize(700, 560);
        view.show();
        settle();
        renderAndSave(&view, QStringLiteral("security-wording-") + QString::fromLatin1(c.name));
        EXPECT_EQ(view.protectionTitle()->text(), c.macTitle ? QStringLiteral("Lớp bảo vệ của macOS")
                                                             : QStringLiteral("Lớp bảo vệ của hệ thống"))
            << c.name;
        ASSERT_GE(view.accountRows().size(), 4) << c.name;
        const QString help = view.accountRows()[3]->toolTip();
        EXPECT_FALSE(help.isEmpty()) << c.name;
        EXPECT_EQ(help.contains(QStringLiteral("Apple")), c.appleHelp)
            << c.name << ": " << help.toStdString();
        EXPECT_EQ(clippedTexts(scrollContent(&view)), QStringList()) << c.name;
    }
}

TEST(SecurityView, FirstVisitReadsWithTheLockReadingOfThatMoment)
{
    useLook(false, false);
    struct Case {
        const char* name;
        std::optional<LockStatus> lockBefore;
        bool lockStarts;
        bool mdmSigns;
    };
    const Case cases[] = {
        {"no lock reading yet", std::nullopt, true, false},
        {"a managed lock reading", managedMac().lock, false, true},
        {"a clean lock reading", cleanMac().lock, false, false},
    };
    for (const Case& c : cases) {
        Models m(HealthReport::placeholder());
        if (c.lockBefore)
            m.state.lock()->setStatus(*c.lockBefore);
        // Shared so the value the reader received survives until the check after the wait.
        auto signs = std::make_shared<std::optional<bool>>();
        SecurityModel sm(
            [signs](bool mdmSigns, const QString&) {
                *signs = mdmSigns;
                SecurityStatus s = bypassedMac().security;
                s.mdmSigns = mdmSigns;
                return s;
            },
            QStringLiteral("/home/someone"));
        SecurityView view(m.state.health(), *m.state.lock(), sm);
        view.resize(700, 560);
        view.show();
        // Without a lock reading, showing the view starts one on the state's lock model.
        EXPECT_EQ(m.state.lock()->loading(), c.lockStarts) << c.name;
        // The security reading starts at once as well, taking mdmSigns from whatever lock reading
        // exists at that moment. The managed reading gives true; the clean reading and no reading
        // give false.
        EXPECT_TRUE(sm.reading()) << c.name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sm.reading() && !m.state.lock()->loading(); }, 5000))
            << c.name;
        settle();
        EXPECT_EQ(*signs, c.mdmSigns) << c.name;
        EXPECT_FALSE(view.loadingShown()) << c.name;
        // SIP partial with signs gives the bad icon; without signs it gives the warning icon.
        EXPECT_EQ(view.verdictIcon()->symbol(), c.mdmSigns ? QStringLiteral("xmark.shield.fill")
                                                           : QStringLiteral("exclamationmark.shield.fill"))
            << c.name;
        EXPECT_EQ(view.protectionRows()[0]->valueLabel()->text(), QStringLiteral("Tắt một phần")) << c.name;
        EXPECT_EQ(view.accountRows().size(), 4) << c.name; // the placeholder's model is unknown
        EXPECT_EQ(view.recheckButton()->title(), QStringLiteral("Kiểm tra lại")) << c.name;

        // Coming back reads nothing; only the button does.
        view.hide();
        view.show();
        EXPECT_FALSE(sm.reading()) << c.name;
        view.recheckButton()->click();
        EXPECT_TRUE(sm.reading()) << c.name;
        // A further refresh during a reading keeps the button disabled, showing the reading title.
        view.refresh();
        EXPECT_FALSE(view.recheckButton()->isEnabled()) << c.name;
        EXPECT_EQ(view.recheckButton()->title(), QStringLiteral("Đang đọc…")) << c.name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sm.reading(); }, 5000)) << c.name;
    }
}

TEST(SecurityView, TheHeaderSitsSixPointsCloserToTheCards)
{
    useLook(false, false);
    Models m(HealthReport::placeholder());
    SecurityModel sm([](bool, const QString&) { return cleanMac().security; },
                     QStringLiteral("/home/someone"));
    SecurityView view(m.state.health(), *m.state.lock(), sm);
    view.resize(700, 560);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sm.reading(); }, 5000));
    settle();
    const auto* header = view.findChild<PageHeader*>();
    ASSERT_NE(header, nullptr);
    const TextLabel* title = header->titleLabel();
    // The bottom of the title in the view's coordinates.
    const int titleBottom = title->mapTo(&view, QPoint(0, title->height())).y();
    int firstCard = std::numeric_limits<int>::max();
    for (const Card* card : view.findChildren<Card*>())
        if (card->isVisible())
            firstCard = std::min(firstCard, card->mapTo(&view, QPoint()).y());
    const PageHeader plain(QStringLiteral("x"), QStringLiteral("y"));
    // The gap is 14 plus a plain header's bottom margin, less 6; with a margin of 20, for example,
    // 28 points.
    EXPECT_EQ(firstCard - titleBottom, 14 + plain.layout()->contentsMargins().bottom() - 6);
}

TEST(SecurityView, SidebarWarnsWhileTheReadingIsNotOk)
{
    useLook(false, false);
    Models m(HealthReport::placeholder());
    // No reading and a clean reading both mean no warning; the bypassed reading warns.
    EXPECT_FALSE(SidebarFigures::read(m.state).securityWarn);
    m.state.security()->setStatus(cleanMac().security);
    EXPECT_FALSE(SidebarFigures::read(m.state).securityWarn);
    m.state.security()->setStatus(bypassedMac().security);
    EXPECT_TRUE(SidebarFigures::read(m.state).securityWarn);

    RootView root(m.context);
    root.show();
    settle();
    // The badge follows statuses set after the window is shown, and clears once the reading is ok.
    EXPECT_EQ(root.sidebar()->badge(Screen::security), QStringLiteral("!"));
    m.state.security()->setStatus(cleanMac().security);
    settle();
    EXPECT_EQ(root.sidebar()->badge(Screen::security), QString());
}
