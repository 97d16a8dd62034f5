/*
 * Checks the pure text and level rules behind the security and lock screens. SecurityRules turns a
 * SecurityStatus into an explanation, protection and account rows, and a footnote. LockRules turns
 * LockStatus values and MachineInfo into levels, headlines, reminders, button titles and warranty
 * wording. Each test picks the language with a LangScope, false for Vietnamese and true for
 * English. It compares with literal strings or their L() forms, or, in English, checks with
 * hasVietnamese that nothing untranslated remains. In these cases machines are told apart by model
 * identifier: Mac identifiers get Apple and macOS wording, while others, including an empty one,
 * get neutral wording.
 */
#include "lang_scope.h"

#include "security/lock_rules.h"
#include "security/security_rules.h"

#include <gtest/gtest.h>

namespace {

// Sets the two protections that decide the explanation and the level, and formats the version text
// from the major number, for example 13 gives "macOS 13.0"; the tests pass 0 for a system that is
// not macOS.
SecurityStatus reading(OnOff sip, OnOff gatekeeper, bool mdmSigns = false, int major = 14)
{
    SecurityStatus s;
    s.sip = sip;
    s.gatekeeper = gatekeeper;
    s.mdmSigns = mdmSigns;
    s.macOSMajor = major;
    s.macOS = QStringLiteral("macOS %1.0").arg(major);
    return s;
}

// The opening the explanation uses whenever SIP or Gatekeeper is fully off.
const QString kCsrutil = QStringLiteral("Thường do người dùng hoặc thợ tự tắt");

} // namespace

TEST(SecurityScreenRules, ExplanationSaysNormalOnlyWhenBothWereReadOn)
{
    // Vietnamese for this scope, so the literals below match the rendered text.
    LangScope vi(false);
    struct Case {
        const char* name;
        SecurityStatus s;
        QString start;
    };
    // A partial SIP with MDM signs has its own opening. Either protection fully off gives
    // kCsrutil. Only both read as on gives the normal-machine sentence, even on old macOS. Any
    // unknown gives the could-not-read sentence.
    const Case cases[] = {
        {"SIP partial with signs", reading(OnOff::partial, OnOff::on, true),
         QStringLiteral("SIP (bảo vệ hệ thống) bị tắt")},
        {"SIP off", reading(OnOff::off, OnOff::on), kCsrutil},
        {"Gatekeeper off", reading(OnOff::on, OnOff::off), kCsrutil},
        {"both on, old macOS", reading(OnOff::on, OnOff::on, false, 13),
         QStringLiteral("SIP và Gatekeeper đang bật như máy bình thường.")},
        {"both unknown, as on Linux", reading(OnOff::unknown, OnOff::unknown, false, 0),
         QStringLiteral("Không đọc được trạng thái SIP hoặc Gatekeeper")},
        {"one unknown", reading(OnOff::on, OnOff::unknown),
         QStringLiteral("Không đọc được trạng thái SIP hoặc Gatekeeper")},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(SecurityRules::explanation(c.s).startsWith(c.start)) << c.name;
    // Level and headline keep to their own rules.
    EXPECT_EQ(reading(OnOff::unknown, OnOff::unknown, false, 0).level(), std::nullopt);
}

// The protections card is macOS's on a Mac model; the version row speaks of Apple's patches only
// beside a macOS, as its logo does.
TEST(SecurityScreenRules, MacWordingOnlyForAMacOrBesideMacOS)
{
    const struct {
        const char* model;
        bool mac;
    } machines[] = {{"MacBookPro18,3", true}, {"Mac14,2", true}, {"", false}, {"XPS 13 9310", false}};
    const struct {
        const char* system;
        int major;
    } systems[] = {{"macOS 14.5", 14}, {"Debian GNU/Linux 12 (bookworm)", 0}};
    for (const bool english : {false, true}) {
        LangScope lang(english);
        for (const auto& m : machines) {
            MachineInfo machine;
            machine.modelIdentifier = QString::fromUtf8(m.model);
            EXPECT_EQ(SecurityRules::protectionTitle(machine).contains(QStringLiteral("macOS")), m.mac)
                << m.model;
        }
        for (const auto& sys : systems) {
            SecurityStatus s = reading(OnOff::unknown, OnOff::unknown, false, sys.major);
            s.macOS = QString::fromUtf8(sys.system);
            // Index 3 is the version row here, since without a catalogue entry the account rows
            // stop at four.
            const QString help = SecurityRules::accountRows(s, std::nullopt)[3].help;
            EXPECT_EQ(help.contains(QStringLiteral("Apple")), sys.major > 0) << sys.system;
            EXPECT_FALSE(help.isEmpty()) << sys.system;
            // The help text's {app} placeholder must be filled in, in both languages.
            EXPECT_FALSE(help.contains(QStringLiteral("{app}"))) << sys.system;
        }
    }
}

TEST(SecurityScreenRules, RowsValuesAndLevels)
{
    LangScope vi(false);
    // SIP partial, Gatekeeper off, MDM signs and macOS 13, with the other fields set below, so
    // each row checks one mapping from OnOff to text and level.
    SecurityStatus s = reading(OnOff::partial, OnOff::off, true, 13);
    s.fileVault = OnOff::unknown;
    s.firewall = OnOff::off;
    s.autoUpdate = OnOff::partial;
    s.iCloud = OnOff::partial;
    s.findMy = OnOff::on;
    const auto left = SecurityRules::protectionRows(s);
    // Five protection rows; the values checked below line up with SIP, Gatekeeper, FileVault,
    // firewall and automatic updates in that order.
    ASSERT_EQ(left.size(), 5);
    EXPECT_EQ(left[0].value, QStringLiteral("Tắt một phần"));
    // A partly-off SIP is bad, while a fully-off Gatekeeper only warns.
    EXPECT_EQ(left[0].level, Level::bad);
    EXPECT_EQ(left[1].value, QStringLiteral("Đang tắt"));
    EXPECT_EQ(left[1].level, Level::warn);
    EXPECT_EQ(left[2].value, QStringLiteral("Không đọc được"));
    // An unknown value carries no level, so it is not coloured.
    EXPECT_EQ(left[2].level, std::nullopt);
    EXPECT_EQ(left[3].value, QStringLiteral("Đang tắt")); // a firewall that is off is not coloured
    EXPECT_EQ(left[3].level, std::nullopt);
    // Partial automatic updates warn, but the row carries no help text.
    EXPECT_EQ(left[4].level, Level::warn);
    EXPECT_TRUE(left[4].help.isEmpty());

    const auto right = SecurityRules::accountRows(s, std::nullopt);
    ASSERT_EQ(right.size(), 4); // a model the catalogue does not know
    EXPECT_EQ(right[0].value, QStringLiteral("Không đọc được"));
    EXPECT_EQ(right[1].value, QStringLiteral("Đang bật"));
    // An on value in the account rows carries no level.
    EXPECT_EQ(right[1].level, std::nullopt);
    // The MDM row is compared whole: icon, title, the signs text, the bad level and empty help.
    EXPECT_EQ(right[2], (SecurityRules::Row{QStringLiteral("building.2"), QStringLiteral("MDM"),
                                            QStringLiteral("Có dấu hiệu"), Level::bad, QString()}));
    EXPECT_EQ(right[3].icon, QStringLiteral("apple.logo"));
    EXPECT_EQ(right[3].title, QStringLiteral("macOS 13.0"));
    // macOS 13 is reported as no longer patched and warns; the check below shows that 14 is still
    // patched.
    EXPECT_EQ(right[3].value, QStringLiteral("Hết bản vá bảo mật"));
    EXPECT_EQ(right[3].level, Level::warn);

    // This machine: the distribution's name and a dash; the newest macOS when the model is known.
    SecurityStatus thisMachine = reading(OnOff::unknown, OnOff::unknown, false, 0);
    thisMachine.macOS = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    const auto rows =
        SecurityRules::accountRows(thisMachine, UpgradeCatalog::lookup(QStringLiteral("Mac15,3")));
    ASSERT_EQ(rows.size(), 5);
    // No lock verdict behind it: management could not be looked for.
    EXPECT_EQ(rows[2].value, QStringLiteral("Không đọc được"));
    EXPECT_EQ(rows[2].level, std::nullopt);
    // Beside another system's name a computer, not the Apple logo.
    EXPECT_EQ(rows[3].icon, QStringLiteral("desktopcomputer"));
    EXPECT_EQ(rows[3].title, QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    // With a major of 0 the version row's value is a dash and has no level.
    EXPECT_EQ(rows[3].value, QStringLiteral("—"));
    EXPECT_EQ(rows[3].level, std::nullopt);
    // The fifth row shows the catalogue's maxOS for the model.
    EXPECT_EQ(rows[4].value, UpgradeCatalog::lookup(QStringLiteral("Mac15,3"))->maxOS);

    EXPECT_EQ(reading(OnOff::on, OnOff::on, false, 14).macOSMajor, 14);
    EXPECT_EQ(SecurityRules::accountRows(reading(OnOff::on, OnOff::on, false, 14), std::nullopt)[3].value,
              QStringLiteral("Còn nhận bản vá"));

    LangScope en(true);
    // In English, no row text from either table may contain Vietnamese.
    for (const auto& r : SecurityRules::protectionRows(s) + SecurityRules::accountRows(s, std::nullopt)) {
        EXPECT_FALSE(hasVietnamese(r.title + r.value + r.help)) << r.title.toStdString();
    }
    // The footnote for a fixed time must also be free of Vietnamese.
    EXPECT_FALSE(hasVietnamese(SecurityRules::footnote(QDateTime(QDate(2025, 1, 1), QTime(14, 5)))));
}

TEST(LockScreenRules, LevelsAndTexts)
{
    LangScope vi(false);
    // With no lock reading the MDM level warns; the headline says "reading" while loading and is a
    // dash otherwise.
    EXPECT_EQ(LockRules::mdmLevel(std::nullopt), Level::warn);
    EXPECT_EQ(LockRules::mdmHeadline(std::nullopt, true), QStringLiteral("Đang đọc…"));
    EXPECT_EQ(LockRules::mdmHeadline(std::nullopt, false), QStringLiteral("—"));
    LockStatus clean;
    clean.dep = TriState::no;
    clean.sig.configRead = true;
    clean.sig.hostsRead = true;
    clean.sig.launchctlRead = true;
    // DEP no with all three signal sources read is the only case here that gives ok.
    EXPECT_EQ(LockRules::mdmLevel(clean), Level::ok);
    LockStatus bypassed;
    bypassed.sig.recordFound = true;
    bypassed.sig.hostsBlocked = {QStringLiteral("albert.apple.com")};
    // A found record together with a blocked enrolment host is bad. A disabled management daemon
    // alone, or an empty status, only warns.
    EXPECT_EQ(LockRules::mdmLevel(bypassed), Level::bad);
    LockStatus blocked;
    blocked.sig.disabledDaemons = {QStringLiteral("com.apple.ManagedClient")};
    EXPECT_EQ(LockRules::mdmLevel(blocked), Level::warn);
    EXPECT_EQ(LockRules::mdmLevel(LockStatus{}), Level::warn);

    // The first argument decides here: no is ok, unknown warns and yes is bad, with the second
    // fixed at no.
    EXPECT_EQ(LockRules::stateLevel(TriState::no, TriState::no), Level::ok);
    EXPECT_EQ(LockRules::stateLevel(TriState::unknown, TriState::no), Level::warn);
    EXPECT_EQ(LockRules::stateLevel(TriState::yes, TriState::no), Level::bad);

    LockStatus on;
    on.activation = TriState::yes;
    // An activation of yes shows its on text. No status while loading shows the reading text. A
    // status with activation unset shows could-not-read.
    EXPECT_EQ(LockRules::activationValue(on, false), QStringLiteral("Đang BẬT"));
    EXPECT_EQ(LockRules::activationValue(std::nullopt, true), QStringLiteral("Đang đọc…"));
    EXPECT_EQ(LockRules::activationValue(clean, false), QStringLiteral("Không đọc được"));
    // No status at all gives no explanation.
    EXPECT_TRUE(LockRules::activationExplain(std::nullopt).isEmpty());
    // Unknown here: the state exists only on macOS, so no advice that leads nowhere.
    EXPECT_TRUE(LockRules::activationExplain(clean).contains(QStringLiteral("chỉ đọc được trên macOS")));

    EXPECT_EQ(LockRules::coverageURL().host(), QStringLiteral("checkcoverage.apple.com"));
    // The coverage button's title ends with the coverage page's host, so the two stay in step.
    EXPECT_TRUE(LockRules::coverageButtonTitle().endsWith(LockRules::coverageURL().host()));

    LangScope en(true);
    MachineInfo mac;
    mac.modelIdentifier = QStringLiteral("MacBookPro18,3");
    // Reminders for a Mac model and for an empty MachineInfo are both collected for the English
    // check below.
    QStringList texts = LockRules::reminders(mac) + LockRules::reminders(MachineInfo());
    mac.serial = QStringLiteral("C02XK1ABJGH5");
    texts << LockRules::warrantyText(mac) << LockRules::warrantyText(MachineInfo())
          << LockRules::activationExplain(on) << LockRules::activationExplain(clean)
          << LockRules::reportButtonTitle(false) << LockRules::reportButtonTitle(true)
          << LockRules::serialButtonTitle(false) << LockRules::recheckTitle(true)
          << LockRules::recheckTitle(false) << LockRules::coverageButtonTitle();
    for (const LockRules::Pane& p : LockRules::panes())
        texts << p.title;
    for (const QString& t : texts)
        EXPECT_FALSE(hasVietnamese(t)) << t.toStdString();
    // The warranty text for a Mac with a serial must have its {app} placeholder filled in.
    EXPECT_FALSE(LockRules::warrantyText(mac).contains(QStringLiteral("{app}")));
}

TEST(LockScreenRules, TheMacRemindersAndWarrantyTitleOnlyOnAMac)
{
    const struct {
        const char* model;
        bool mac;
    } cases[] = {
        {"MacBookPro18,3", true}, {"Mac14,2", true},     {"iMac20,1", true}, {"", false},
        {"XPS 13 9310", false},   {"20XW0055US", false},
    };
    for (const bool english : {false, true}) {
        LangScope lang(english);
        // Apple's company enrolment, reinstalling macOS and the Mac's settings pane.
        const QStringList macOnly = {
            L("Máy doanh nghiệp (kể cả đã bypass): yêu cầu người bán/công ty gỡ máy khỏi Apple Business "
              "Manager (ABM) trước khi mua."),
            L("Không tự sửa /etc/hosts và không cài lại macOS khi đang có mạng với máy doanh nghiệp đã "
              "bypass — "
              "máy có thể bị khoá quản lý lại."),
            L("Kiểm tra thêm Cài đặt hệ thống › Cài đặt chung › Quản lý thiết bị: không được có "
              "hồ sơ của tổ chức lạ."),
        };
        const QString company = L("Máy doanh nghiệp: yêu cầu người bán/công ty gỡ máy khỏi hệ thống quản lý "
                                  "thiết bị của công ty trước khi mua.");
        for (const auto& c : cases) {
            MachineInfo machine;
            machine.modelIdentifier = QString::fromUtf8(c.model);
            const QStringList texts = LockRules::reminders(machine);
            // A Mac gets the three Mac-only reminders plus two shared ones, five in all. Another
            // machine gets the company reminder plus the same two, three in all.
            EXPECT_EQ(texts.size(), c.mac ? 5 : 3) << c.model;
            for (const QString& text : macOnly)
                EXPECT_EQ(texts.contains(text), c.mac) << c.model << ": " << text.toStdString();
            // Another machine is still reminded of a company's management, in words that fit it.
            EXPECT_EQ(texts.contains(company), !c.mac) << c.model;
            for (const QString& text : texts) {
                if (!c.mac) {
                    // A non-Mac machine's reminders mention neither macOS nor Apple Business
                    // Manager.
                    EXPECT_FALSE(text.contains(QStringLiteral("macOS"))) << text.toStdString();
                    EXPECT_FALSE(text.contains(QStringLiteral("Apple Business Manager")))
                        << text.toStdString();
                }
            }
            // The serial reminder stays last either way.
            EXPECT_EQ(texts.last(), L("Serial trên máy, dưới đáy và trên hộp phải trùng nhau.")) << c.model;
            // Apple's warranty is a Mac's; another machine's card is titled a warranty.
            EXPECT_EQ(LockRules::warrantyTitle(machine), c.mac ? L("Bảo hành Apple") : L("Bảo hành"))
                << c.model;
            EXPECT_EQ(LockRules::warrantyTitle(machine).contains(QStringLiteral("Apple")), c.mac) << c.model;
        }
    }
}

// The warranty card's text names the copy button only for a serial that was read, and Apple's page
// only where the card offers it: on a Mac model.
TEST(LockScreenRules, TheWarrantyTextNamesOnlyWhatIsOffered)
{
    // A copy button is named whenever a serial was read. Apple's page is offered only for a Mac
    // model that also has a serial, so a Mac without a serial gets neither.
    const struct {
        const char* model;
        const char* serial;
        bool copy;
        bool coverage;
    } cases[] = {
        {"MacBookPro18,3", "C02XK1ABJGH5", true, true},
        {"MacBookPro18,3", "", false, false},
        {"XPS 13 9310", "5CG1234XYZ", true, false},
        {"10T7S0K300", "PC1ABCDE", true, false},
        {"", "PC1ABCDE", true, false},
        {"", "", false, false},
    };
    for (const bool english : {false, true}) {
        LangScope lang(english);
        for (const auto& c : cases) {
            MachineInfo machine;
            machine.modelIdentifier = QString::fromUtf8(c.model);
            machine.serial = QString::fromUtf8(c.serial);
            const QString text = LockRules::warrantyText(machine);
            // coverageOffered must agree with whether the text mentions Apple's page.
            EXPECT_EQ(LockRules::coverageOffered(machine), c.coverage) << c.model << "/" << c.serial;
            EXPECT_EQ(text.contains(L("Sao chép serial")), c.copy) << c.model << ": " << text.toStdString();
            EXPECT_EQ(text.contains(L("trang của Apple")) || text.contains(QStringLiteral("Apple's page")),
                      c.coverage)
                << c.model << ": " << text.toStdString();
            // A serial that was read is never said to be unread.
            EXPECT_EQ(text.contains(L("không đọc được serial")) ||
                          text.contains(QStringLiteral("could not read")),
                      !c.copy)
                << c.model << ": " << text.toStdString();
        }
    }
}
