/*
 * Checks how a LockStatus reading of macOS management state becomes a verdict, user texts, six
 * evidence rows and a plain-text report. Each test starts from cleanReading(), where every source
 * was read and nothing found, or from a default LockStatus, where nothing was read. It then
 * adjusts a copy through with(). The verdict test fixes which rule decides when several signs are
 * present, and ties showsManagement to every verdict except clean and unreadable. The text, row
 * and report tests expect exact Vietnamese strings under LangScope(false), then require that
 * English output under LangScope(true) holds no Vietnamese.
 */
#include "lang_scope.h"

#include "security/lock_status.h"

#include <gtest/gtest.h>

namespace {

// Sample findings for the list fields; their exact text matters only where a test compares joined
// output.
const QString kRecord = QStringLiteral(".cloudConfigHasActivationRecord");
const QString kHost = QStringLiteral("deviceenrollment.apple.com");
const QString kDaemon = QStringLiteral("com.apple.ManagedClient.enroll");

// A reading in which macOS answered "not enrolled", every place was read and nothing was found.
LockStatus cleanReading()
{
    // All four read flags are set here; the verdict cases show that clearing configRead, hostsRead
    // or launchctlRead alone turns this clean reading into unreadable.
    LockStatus s;
    s.dep = TriState::no;
    s.mdm = TriState::no;
    s.sig.profilesRead = true;
    s.sig.launchctlRead = true;
    s.sig.configRead = true;
    s.sig.hostsRead = true;
    return s;
}

// The reading is taken by value, so the lambda edits a copy and shared bases such as unread stay
// untouched across cases.
template <typename F> LockStatus with(LockStatus s, F change)
{
    change(s);
    return s;
}

} // namespace

// A macOS yes gives managed even with every other sign present. Pairs such as record with blocked
// hosts, marker with disabled services, or blocked hosts with the pre-login trace give bypassed. A
// lone record, marker or pre-login trace gives corporateSigns, and lone blocked hosts or disabled
// services give enrollmentBlocked.
TEST(LockVerdict, FirstRuleThatHoldsWins)
{
    // With no sign set this gives unreadable, yet any sign set on it still decides the verdict, as
    // the last case shows.
    const LockStatus unread; // both unknown, nothing found
    struct Case {
        const char* name;
        LockStatus s;
        MDMVerdict want;
    };
    const Case cases[] = {
        {"DEP yes with every other sign",
         with(cleanReading(),
              [](LockStatus& s) {
                  // Every bypass sign is present, and managed must still win, so the official DEP
                  // answer outranks found evidence.
                  s.dep = TriState::yes;
                  s.sig.recordFound = true;
                  s.sig.hostsBlocked = {kHost};
                  s.sig.prelogin = true;
                  s.sig.disabledDaemons = {kDaemon};
              }),
         MDMVerdict::managed},
        {"MDM yes, DEP no", with(cleanReading(), [](LockStatus& s) { s.mdm = TriState::yes; }),
         MDMVerdict::managed},
        {"record and blocked hosts",
         with(unread,
              [](LockStatus& s) {
                  s.sig.recordFound = true;
                  s.sig.hostsBlocked = {kHost};
              }),
         MDMVerdict::bypassed},
        {"marker and disabled services",
         with(unread,
              [](LockStatus& s) {
                  // activationRecord lists marker names; a non-empty list alone gives
                  // corporateSigns, just as recordFound does.
                  s.sig.activationRecord = {kRecord};
                  s.sig.disabledDaemons = {kDaemon};
              }),
         MDMVerdict::bypassed},
        {"record alone", with(unread, [](LockStatus& s) { s.sig.recordFound = true; }),
         MDMVerdict::corporateSigns},
        {"marker alone", with(cleanReading(), [](LockStatus& s) { s.sig.activationRecord = {kRecord}; }),
         MDMVerdict::corporateSigns},
        {"hosts blocked alone", with(unread, [](LockStatus& s) { s.sig.hostsBlocked = {kHost}; }),
         MDMVerdict::enrollmentBlocked},
        {"hosts blocked with the pre-login trace",
         with(unread,
              [](LockStatus& s) {
                  // No record or marker is set here, yet blocked hosts with the pre-login trace
                  // still reach bypassed.
                  s.sig.hostsBlocked = {kHost};
                  s.sig.prelogin = true;
              }),
         MDMVerdict::bypassed},
        {"pre-login trace alone", with(cleanReading(), [](LockStatus& s) { s.sig.prelogin = true; }),
         MDMVerdict::corporateSigns},
        {"disabled services alone, tool failed",
         with(unread, [](LockStatus& s) { s.sig.disabledDaemons = {kDaemon}; }),
         MDMVerdict::enrollmentBlocked},
        {"nothing, nothing read", unread, MDMVerdict::unreadable},
        {"nothing, DEP no and MDM unknown",
         with(cleanReading(), [](LockStatus& s) { s.mdm = TriState::unknown; }), MDMVerdict::clean},
        {"clean", cleanReading(), MDMVerdict::clean},
        {"organisation and flags change nothing",
         with(cleanReading(),
              [](LockStatus& s) {
                  // Organisation and flags describe a record but are no signs by themselves, so
                  // the reading stays clean.
                  s.sig.org = QStringLiteral("Acme");
                  s.sig.isMandatory = true;
                  s.sig.supervised = true;
              }),
         MDMVerdict::clean},
        // Nothing found where a place could not be looked into is no proof of nothing there.
        {"configuration folder not read",
         with(cleanReading(), [](LockStatus& s) { s.sig.configRead = false; }), MDMVerdict::unreadable},
        {"hosts file not read", with(cleanReading(), [](LockStatus& s) { s.sig.hostsRead = false; }),
         MDMVerdict::unreadable},
        {"launchd list not read", with(cleanReading(), [](LockStatus& s) { s.sig.launchctlRead = false; }),
         MDMVerdict::unreadable},
        {"a sign in what was read still counts", with(unread, [](LockStatus& s) { s.sig.prelogin = true; }),
         MDMVerdict::corporateSigns},
    };
    // Each case's name goes into the failure message, so a failing expectation says which reading
    // broke.
    for (const Case& c : cases)
        EXPECT_EQ(c.s.verdict(), c.want) << c.name;

    // showsManagement takes an optional reading; having no reading at all counts as not showing
    // management.
    EXPECT_FALSE(showsManagement(std::nullopt));
    EXPECT_FALSE(showsManagement(cleanReading()));
    EXPECT_FALSE(showsManagement(unread));
    // The expected result is derived from the table, so every verdict other than clean and
    // unreadable must show management.
    for (const Case& c : cases) {
        if (c.want != MDMVerdict::clean && c.want != MDMVerdict::unreadable) {
            EXPECT_TRUE(showsManagement(c.s)) << c.name;
        }
    }
}

TEST(LockTexts, TitleShortAndExplanationInBothLanguages)
{
    // The organisation goes on a copy; the short line appends it in parentheses for managed,
    // bypassed and corporate-signs readings, but not for blocked enrolment.
    const auto org = [](LockStatus s) {
        s.sig.org = QStringLiteral("Acme Corp");
        return s;
    };
    struct Case {
        LockStatus s;
        QString title;
        QString shortText;
        QString explainStart;
    };
    const LockStatus unread;
    const Case cases[] = {
        {org(with(cleanReading(), [](LockStatus& s) { s.dep = TriState::yes; })),
         QStringLiteral("Đang được quản lý bởi tổ chức (MDM)"), QStringLiteral("MDM: CÓ (Acme Corp)"),
         QStringLiteral("Máy của công ty (DEP/ABM")},
        {with(cleanReading(), [](LockStatus& s) { s.mdm = TriState::yes; }),
         QStringLiteral("Đang được quản lý bởi tổ chức (MDM)"), QStringLiteral("MDM: CÓ"),
         QStringLiteral("Máy đang được một tổ chức quản lý từ xa")},
        {org(with(unread,
                  [](LockStatus& s) {
                      s.sig.recordFound = true;
                      s.sig.hostsBlocked = {kHost};
                  })),
         QStringLiteral("Máy công ty (DEP/MDM) đã bị vượt khoá (bypass)"),
         QStringLiteral("MDM: máy công ty đã bị vượt khoá (Acme Corp)"),
         QStringLiteral("macOS báo \"không quản lý\"")},
        {org(with(unread, [](LockStatus& s) { s.sig.recordFound = true; })),
         QStringLiteral("Có dấu hiệu máy doanh nghiệp, cần kiểm tra thêm"),
         QStringLiteral("MDM: có dấu hiệu máy doanh nghiệp (Acme Corp)"),
         QStringLiteral("Máy từng nhận bản ghi cấu hình doanh nghiệp")},
        // The organisation is never named for a blocked enrolment.
        {org(with(unread, [](LockStatus& s) { s.sig.hostsBlocked = {kHost}; })),
         QStringLiteral("Có dấu hiệu chặn máy công ty kết nối lại (MDM)"),
         QStringLiteral("MDM: có dấu hiệu chặn đăng ký"),
         QStringLiteral("Có thiết lập chặn máy chủ đăng ký MDM")},
        {cleanReading(), QStringLiteral("Không phát hiện MDM"), QStringLiteral("MDM: không"),
         QStringLiteral("Không thấy bản ghi doanh nghiệp")},
        {unread, QStringLiteral("Không đọc được"), QStringLiteral("MDM: không đọc được"),
         QStringLiteral("Chưa đọc được trạng thái quản lý ()")},
    };
    for (const Case& c : cases) {
        {
            LangScope vi(false);
            EXPECT_EQ(c.s.mdmTitle(), c.title);
            EXPECT_EQ(c.s.mdmShort(), c.shortText);
            EXPECT_TRUE(c.s.mdmExplain().startsWith(c.explainStart)) << c.s.mdmExplain().toStdString();
        }
        LangScope en(true);
        // mdmReport is checked only here, in English, for stray Vietnamese characters.
        for (const QString& text : {c.s.mdmTitle(), c.s.mdmShort(), c.s.mdmExplain(), c.s.mdmReport()})
            EXPECT_FALSE(hasVietnamese(text)) << text.toStdString();
        // The short line keeps its prefix in both languages.
        EXPECT_TRUE(c.s.mdmShort().startsWith(QStringLiteral("MDM: "))) << c.s.mdmShort().toStdString();
    }
}

TEST(LockTexts, UnreadableExplanationQuotesTheToolOnOneShortLine)
{
    LangScope vi(false);
    LockStatus s;
    // The text mixes a newline, a right-to-left override pair and 200 x's, so it runs well past
    // the quote's length limit.
    s.mdmRaw = QStringLiteral("profiles: error\n\u202Eevil\u202C ") + QString(200, u'x');
    const QString text = s.mdmExplain();
    const qsizetype open = text.indexOf(u'(');
    // The quote is taken between the first opening parenthesis and the last closing one followed
    // by a full stop.
    const qsizetype close = text.lastIndexOf(QStringLiteral(")."));
    ASSERT_GE(open, 0);
    ASSERT_GT(close, open);
    const QString quoted = text.mid(open + 1, close - open - 1);
    // The newline became one space and both bidi control characters vanished, so single spaces
    // separate the words.
    EXPECT_TRUE(quoted.startsWith(QStringLiteral("profiles: error evil xxx"))) << quoted.toStdString();
    // Length is exactly 80 characters, including the trailing ellipsis.
    EXPECT_EQ(quoted.size(), 80);
    EXPECT_TRUE(quoted.endsWith(QStringLiteral("…")));
    EXPECT_FALSE(text.contains(u'\n'));
    EXPECT_FALSE(text.contains(QChar(0x202E)));
}

TEST(LockRows, SixRowsWithStatesAndValues)
{
    LangScope vi(false);
    using Row = EvidenceRow;

    // Nothing read: every row is absent and says so; none claims "no sign".
    const LockStatus unread;
    // Rows A to F come in fixed order; state is an optional bool where nullopt means not read,
    // true means no sign and false means a sign was found.
    const QList<Row> u = unread.signalRows();
    ASSERT_EQ(u.size(), 6);
    EXPECT_EQ(u[0], (Row{std::nullopt, QStringLiteral("A · macOS báo trạng thái quản lý"),
                         QStringLiteral("DEP: ? · MDM: ?")}));
    const QString notRead = QStringLiteral("Không đọc được");
    EXPECT_EQ(u[1], (Row{std::nullopt, QStringLiteral("B · Apple ghi nhận máy thuộc công ty"), notRead}));
    EXPECT_EQ(u[2], (Row{std::nullopt, QStringLiteral("C · Cờ kích hoạt doanh nghiệp"), notRead}));
    EXPECT_EQ(u[3], (Row{std::nullopt, QStringLiteral("D · Máy chặn địa chỉ đăng ký của Apple (tệp hosts)"),
                         notRead}));
    EXPECT_EQ(u[4],
              (Row{std::nullopt, QStringLiteral("E · Dấu vết cài đặt công ty trước đăng nhập"), notRead}));
    EXPECT_EQ(u[5], (Row{std::nullopt, QStringLiteral("F · Dịch vụ quản lý của Apple bị tắt"), notRead}));

    // Every place read and empty: B to F say there is no sign.
    const QList<Row> c = cleanReading().signalRows();
    // Each source has its own wording for none, so all six expected values are listed one by one.
    const std::pair<std::optional<bool>, QString> none[] = {{true, QStringLiteral("DEP: Không · MDM: Không")},
                                                            {true, QStringLiteral("Không có")},
                                                            {true, QStringLiteral("Không có")},
                                                            {true, QStringLiteral("Không chặn")},
                                                            {true, QStringLiteral("Không có")},
                                                            {true, QStringLiteral("Không tắt")}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(c[i].state, none[i].first) << c[i].label.toStdString();
        EXPECT_EQ(c[i].value, none[i].second) << c[i].label.toStdString();
    }

    // A sign is shown even where the rest of its source could not be read.
    LockStatus found;
    // Only prelogin is set on an otherwise unread reading; row E still reports the sign, with
    // state false, and names the file.
    found.sig.prelogin = true;
    EXPECT_EQ(found.signalRows()[4].state, false);
    EXPECT_EQ(found.signalRows()[4].value, QStringLiteral("com.apple.mdm.prelogin.plist"));

    // DEP no and MDM unknown is no sign.
    LockStatus half;
    // DEP no with MDM unknown counts as no sign in row A, matching the clean verdict case with MDM
    // unknown.
    half.dep = TriState::no;
    EXPECT_EQ(half.signalRows()[0].state, true);
    EXPECT_EQ(half.signalRows()[0].value, QStringLiteral("DEP: Không · MDM: ?"));

    // Every sign.
    LockStatus all = cleanReading();
    // mdmUserApproved adds a suffix after the MDM answer in row A.
    all.mdm = TriState::yes;
    all.mdmUserApproved = true;
    all.sig.recordFound = true;
    all.sig.org = QStringLiteral("Acme");
    all.sig.configURL = QStringLiteral("https://mdm.acme.example");
    all.sig.isMandatory = true;
    // unremovable false adds nothing to row B. isMandatory and supervised each add a word after
    // the organisation and URL, and these parts are joined by a middle dot.
    all.sig.unremovable = false;
    all.sig.supervised = true;
    all.sig.activationRecord = {kRecord, QStringLiteral(".cloudConfigProfileInstalled")};
    // List fields are joined with a comma and a space, in the order given.
    all.sig.hostsBlocked = {kHost, QStringLiteral("albert.apple.com")};
    all.sig.prelogin = true;
    all.sig.disabledDaemons = {kDaemon, QStringLiteral("com.apple.ManagedClient")};
    const QList<Row> a = all.signalRows();
    EXPECT_EQ(a[0].state, false);
    EXPECT_EQ(a[0].value, QStringLiteral("DEP: Không · MDM: Có (User Approved)"));
    EXPECT_EQ(a[1].value,
              QStringLiteral("Có bản ghi cấu hình doanh nghiệp — tổ chức: Acme · https://mdm.acme.example · "
                             "bắt buộc · giám sát"));
    EXPECT_EQ(a[2].value, QStringLiteral(".cloudConfigHasActivationRecord, .cloudConfigProfileInstalled"));
    EXPECT_EQ(a[3].value, QStringLiteral("deviceenrollment.apple.com, albert.apple.com"));
    EXPECT_EQ(a[4].value, QStringLiteral("com.apple.mdm.prelogin.plist"));
    EXPECT_EQ(a[5].value, QStringLiteral("com.apple.ManagedClient.enroll, com.apple.ManagedClient"));
    // mid(1) skips row A, whose state was checked above as false because MDM is yes.
    for (const Row& r : a.mid(1))
        EXPECT_EQ(r.state, false) << r.label.toStdString();

    // A record without details has no dash; a read launchd list without labels.
    LockStatus bare = cleanReading();
    // With only recordFound set, row B has no dash or details, and row F stays true because the
    // launchd list was read and nothing was disabled.
    bare.sig.recordFound = true;
    EXPECT_EQ(bare.signalRows()[1].value, QStringLiteral("Có bản ghi cấu hình doanh nghiệp"));
    EXPECT_EQ(bare.signalRows()[5], (Row{true, QStringLiteral("F · Dịch vụ quản lý của Apple bị tắt"),
                                         QStringLiteral("Không tắt")}));

    LangScope en(true);
    // Every kind of reading, from unread to every sign, must give English labels and values free
    // of Vietnamese.
    for (const LockStatus& s : {unread, half, all, bare, cleanReading()})
        for (const Row& r : s.signalRows()) {
            EXPECT_FALSE(hasVietnamese(r.label)) << r.label.toStdString();
            EXPECT_FALSE(hasVietnamese(r.value)) << r.value.toStdString();
        }
}

TEST(LockReport, LinesMarksAndOrganisation)
{
    LangScope vi(false);
    LockStatus s;
    s.dep = TriState::no;
    s.sig.recordFound = true;
    s.sig.org = QStringLiteral("Acme");
    // mdmRaw is set only to prove that tool output never reaches the report.
    s.mdmRaw = QStringLiteral("never in the report");
    s.activation = TriState::yes;
    // The report has nine lines: title, verdict, organisation, then one line per evidence row.
    const QStringList lines = s.mdmReport().split(u'\n');
    ASSERT_EQ(lines.size(), 9);
    // L() fills in the {app} placeholder, and the title must never keep it raw.
    EXPECT_EQ(lines[0], L("Báo cáo MDM — {app}"));
    EXPECT_FALSE(lines[0].contains(QStringLiteral("{app}")));
    EXPECT_EQ(lines[1], QStringLiteral("Kết luận: Có dấu hiệu máy doanh nghiệp, cần kiểm tra thêm"));
    EXPECT_EQ(lines[2], QStringLiteral("Tổ chức: Acme"));
    // Each row line is a mark (✓ for no sign, ⚠ for a sign, ? for not read), then the label and
    // value joined by a colon.
    EXPECT_EQ(lines[3], QStringLiteral("✓ A · macOS báo trạng thái quản lý: DEP: Không · MDM: ?"));
    EXPECT_EQ(
        lines[4],
        QStringLiteral(
            "⚠ B · Apple ghi nhận máy thuộc công ty: Có bản ghi cấu hình doanh nghiệp — tổ chức: Acme"));
    EXPECT_EQ(lines[8], QStringLiteral("? F · Dịch vụ quản lý của Apple bị tắt: Không đọc được"));
    EXPECT_FALSE(s.mdmReport().contains(QStringLiteral("never in the report")));
    // There is no trailing newline, so split yields exactly the counted lines.
    EXPECT_FALSE(s.mdmReport().endsWith(u'\n'));

    // Without an organisation its line is dropped, leaving eight.
    s.sig.org.reset();
    EXPECT_EQ(s.mdmReport().split(u'\n').size(), 8);
}
