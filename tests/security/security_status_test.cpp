/*
 * Checks the verdict SecurityStatus draws from its settings. Each case compares level() and
 * headline() in Vietnamese, then requires that headline() and sheetLine() carry no Vietnamese once
 * English is chosen. sheetLine() and word() must print an unread setting as a dash. Cases start
 * from allOn() and change only the fields under test through with(), so each expectation rests on
 * those fields alone.
 */
#include "lang_scope.h"

#include "security/security_status.h"

#include <gtest/gtest.h>

namespace {

// Every setting is on and the major version is set; the text follows the major, so 13 gives "macOS
// 13.0". mdmSigns keeps its default, so a case sets it when it needs management signs.
SecurityStatus allOn(int major = 14)
{
    SecurityStatus s;
    s.sip = s.gatekeeper = s.fileVault = s.firewall = s.findMy = s.iCloud = s.autoUpdate = OnOff::on;
    s.macOSMajor = major;
    s.macOS = QStringLiteral("macOS %1.0").arg(major);
    return s;
}

// Takes the status by value, so the lambda edits a copy and the result can sit directly in an
// aggregate initializer.
template <typename F> SecurityStatus with(SecurityStatus s, F change)
{
    change(s);
    return s;
}

} // namespace

TEST(SecurityVerdict, LevelAndHeadlineFollowTheSameCases)
{
    struct Case {
        const char* name;
        SecurityStatus s;
        // An empty level means no verdict at all, which in this table only the case with nothing
        // read expects.
        std::optional<Level> level;
        QString headline;
    };
    // Read top to bottom, the cases give the order of the rules. SIP off or partial with
    // management signs is bad. SIP off without signs warns and is named after SIP even with
    // Gatekeeper off too. Gatekeeper off alone warns. macOS 13 warns while 14 is ok. Firewall and
    // FileVault off with signs still give ok: signs with SIP on do not make it bad.
    const Case cases[] = {
        {"SIP off with management signs",
         with(allOn(),
              [](SecurityStatus& s) {
                  s.sip = OnOff::off;
                  s.mdmSigns = true;
              }),
         Level::bad, QStringLiteral("Có dấu hiệu máy đã bị can thiệp")},
        {"SIP partial counts as off",
         with(allOn(),
              [](SecurityStatus& s) {
                  s.sip = OnOff::partial;
                  s.mdmSigns = true;
              }),
         Level::bad, QStringLiteral("Có dấu hiệu máy đã bị can thiệp")},
        {"SIP and Gatekeeper off without signs",
         with(allOn(),
              [](SecurityStatus& s) {
                  s.sip = OnOff::off;
                  s.gatekeeper = OnOff::off;
              }),
         Level::warn, QStringLiteral("Bảo vệ hệ thống (SIP) đang tắt")},
        {"Gatekeeper off", with(allOn(), [](SecurityStatus& s) { s.gatekeeper = OnOff::off; }), Level::warn,
         QStringLiteral("Gatekeeper đang tắt")},
        {"macOS 13", allOn(13), Level::warn, QStringLiteral("macOS đã cũ, không còn bản vá bảo mật")},
        {"macOS 14", allOn(14), Level::ok, QStringLiteral("Không thấy dấu hiệu can thiệp")},
        {"major 0, as on Linux: nothing read gives no verdict",
         with(allOn(0),
              [](SecurityStatus& s) {
                  s.sip = OnOff::unknown;
                  s.gatekeeper = OnOff::unknown;
              }),
         std::nullopt, QStringLiteral("Không đọc được SIP và Gatekeeper")},
        {"firewall and FileVault off change nothing",
         with(allOn(),
              [](SecurityStatus& s) {
                  s.firewall = OnOff::off;
                  s.fileVault = OnOff::off;
                  s.mdmSigns = true;
              }),
         Level::ok, QStringLiteral("Không thấy dấu hiệu can thiệp")},
    };
    for (const Case& c : cases) {
        // The English scope is opened inside the Vietnamese one in each pass, so the exact
        // comparisons run in Vietnamese and the two checks after it run in English.
        LangScope vi(false);
        EXPECT_EQ(c.s.level(), c.level) << c.name;
        EXPECT_EQ(c.s.headline(), c.headline) << c.name;
        LangScope en(true);
        // In English only the absence of Vietnamese is checked, not the wording.
        EXPECT_FALSE(hasVietnamese(c.s.headline())) << c.name;
        EXPECT_FALSE(hasVietnamese(c.s.sheetLine())) << c.name;
    }
}

TEST(SecurityVerdict, SheetLineWritesUnknownAsADash)
{
    LangScope vi(false);
    const struct {
        const char* name;
        SecurityStatus s;
        const char* line;
    } cases[] = {
        {"Gatekeeper unread",
         with(allOn(),
              [](SecurityStatus& s) {
                  s.gatekeeper = OnOff::unknown;
                  s.fileVault = OnOff::partial;
                  s.firewall = OnOff::off;
              }),
         "Bảo mật: Không thấy dấu hiệu can thiệp (SIP bật · Gatekeeper — · FileVault tắt một phần · Tường "
         "lửa tắt)"},
        // As on Linux without a firewall service: the last setting unread.
        {"firewall unread",
         with(allOn(0),
              [](SecurityStatus& s) {
                  s.sip = s.gatekeeper = s.firewall = OnOff::unknown;
                  s.fileVault = OnOff::off;
              }),
         "Bảo mật: Không đọc được SIP và Gatekeeper (SIP — · Gatekeeper — · FileVault tắt · Tường lửa —)"},
        {"nothing read", SecurityStatus{},
         "Bảo mật: Không đọc được SIP và Gatekeeper (SIP — · Gatekeeper — · FileVault — · Tường lửa —)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.s.sheetLine(), QString::fromUtf8(c.line)) << c.name;
        // No dash may stand beside another, so an unread value never runs into a separator or into
        // a second unread value.
        EXPECT_FALSE(c.s.sheetLine().contains(QStringLiteral("— —"))) << c.name;
    }
    LangScope en(true);
    EXPECT_EQ(
        SecurityStatus{}.sheetLine(),
        QStringLiteral("Security: SIP and Gatekeeper could not be read (SIP — · Gatekeeper — · FileVault — · "
                       "Firewall —)"));
    // An unread setting is a dash in either language, while the three read values must have
    // English words.
    EXPECT_EQ(SecurityStatus::word(OnOff::unknown), QStringLiteral("—"));
    for (OnOff o : {OnOff::on, OnOff::off, OnOff::partial})
        EXPECT_FALSE(hasVietnamese(SecurityStatus::word(o)));
}
