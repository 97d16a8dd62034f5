/*
 * Golden tests for ValSummary::make. It turns an optional health report, an optional lock reading,
 * the used-computer check records, the answers, a generation and a photo count into sheet fields
 * and one request message. Fixed machines built below feed make(): a fully read laptop, a desktop
 * without a battery, and a PC without a given name. The expected fields and whole messages are
 * compared in both languages. A missing report or lock stands for the time before the first scan
 * or lock reading ends. LangScope sets the language for a case and restores it when the scope
 * ends.
 */
#include "test_support.h"

#include "foundation/lang.h"
#include "valuation/val_summary.h"

#include <gtest/gtest.h>

namespace {

// The destructor restores the language, so an ASSERT that leaves a test early still puts it back.
// Copying is deleted so that only one scope restores the saved value.
class LangScope {
public:
    explicit LangScope(bool english) : saved_(Lang::en()) { Lang::setEn(english); }
    ~LangScope() { Lang::setEn(saved_); }
    LangScope(const LangScope&) = delete;
    LangScope& operator=(const LangScope&) = delete;

private:
    bool saved_;
};

// The same moment is passed to every make() call, so the date field can be compared exactly.
const QDateTime kNow(QDate(2025, 3, 9), QTime(14, 5));

// Builds a fully read laptop: a named model with identifier, chip and memory, and a 512 GB SSD
// with a verified S.M.A.R.T. reading at 3% used. Its battery is analysed as 87% true against 90%
// reported, with 312 cycles.
HealthReport laptop()
{
    HealthReport r = HealthReport::placeholder(kNow);
    r.machine.givenName = QStringLiteral("MacBook Pro 14\"");
    r.machine.modelIdentifier = QStringLiteral("MacBookPro18,3");
    r.machine.chip = QStringLiteral("Apple M1 Pro");
    r.machine.memory = QStringLiteral("16 GB");
    r.machine.serialMasked = QStringLiteral("C02•••••JGH5");
    r.machine.serial = QStringLiteral("C02XK1ABJGH5");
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
    a.verdict = BatteryVerdict::ok;
    r.battery.truth = a;
    return r;
}

// Built from laptop() with the identifier, memory and battery cleared and no S.M.A.R.T. reading,
// so the golden text drops those parts and says the machine has no battery.
HealthReport desktop()
{
    HealthReport r = laptop();
    r.machine.givenName = QStringLiteral("Mac mini");
    r.machine.modelIdentifier.clear();
    r.machine.memory.clear();
    r.battery = BatteryInfo{};
    r.ssd.smartStatus = QStringLiteral("—");
    r.ssd.smart.ok = 0;
    return r;
}

// Built from laptop() with a non-Mac identifier and chip and no battery, so the English message
// calls it Computer with the identifier in parentheses.
HealthReport pc()
{
    HealthReport r = laptop();
    r.machine.givenName.clear(); // this system's hardware report gives no name
    r.machine.modelIdentifier = QStringLiteral("10T7S0K300");
    r.machine.chip = QStringLiteral("Intel Core i5-8500T");
    r.battery = BatteryInfo{};
    return r;
}

// Every lock signal was read and DEP, MDM and activation lock are all off, which gives the MDM:
// none segment and the fields' lock text.
LockStatus cleanLock()
{
    LockStatus s;
    s.dep = TriState::no;
    s.mdm = TriState::no;
    s.sig.profilesRead = true;
    s.sig.launchctlRead = true;
    s.sig.configRead = true;
    s.sig.hostsRead = true;
    s.activation = TriState::no;
    return s;
}

// All five condition answers are set. The notes carry surrounding blanks, and the golden messages
// show them trimmed, for example thay pin 2025.
ValAnswers allAnswered()
{
    ValAnswers a;
    a.look = 1;
    a.screen = 2;
    a.acc = 0;
    a.repaired = 1;
    a.warranty = 1;
    a.repairNote = QStringLiteral("  thay pin 2025\t");
    a.otherNote = QStringLiteral("phím F4 hơi kẹt");
    return a;
}

// Two passes, one failure and one skip; the skip is not counted, so the message reports 2 passed
// and names the one failed step.
StepRecords someChecks()
{
    StepRecords r;
    r[rawValue(UsedStep::keyboard)] = {StepResult::pass, {}};
    r[rawValue(UsedStep::speakers)] = {StepResult::fail, {}};
    r[rawValue(UsedStep::camera)] = {StepResult::pass, {}};
    r[rawValue(UsedStep::ports)] = {StepResult::skip, {}};
    return r;
}

} // namespace

// The whole summary and message for a few machines, in both languages.
TEST(ValSummary, GoldenMessages)
{
    struct Case {
        const char* name;
        std::optional<HealthReport> report;
        std::optional<LockStatus> lock;
        StepRecords records;
        ValAnswers answers;
        int photos;
        bool english;
        QString battery;
        QString message;
    };
    // noPercent keeps the battery but drops its analysis and cycle count. tampered keeps the
    // cycles but marks the analysis tampered and drops the true percentage, so the line falls back
    // to the reported 90% with a note.
    HealthReport noPercent = laptop();
    noPercent.battery.truth.reset();
    noPercent.battery.cycleCount.reset();
    HealthReport tampered = laptop();
    tampered.battery.truth->verdict = BatteryVerdict::tampered;
    tampered.battery.truth->truePct.reset();

    // As the golden text shows, the answers map in order: look 1 is light scratches, screen 2 dead
    // pixels and lines, acc 0 full box, repaired 1 repaired, warranty 1 ended. The MDM segment
    // appears only when a lock reading is given, and photos are counted only above zero.
    const Case cases[] = {
        {"full", laptop(), cleanLock(), someChecks(), allAnswered(), 4, false,
         QStringLiteral("thực tế 87% (máy báo 90%) · 312 lần sạc"),
         QStringLiteral(
             "Chào Quenmart, em muốn định giá máy: MacBook Pro 14\" (MacBookPro18,3) · Apple M1 Pro · "
             "RAM 16 GB · SSD 512 GB, pin thực tế 87% (máy báo 90%) (312 lần sạc). Tình trạng: trầy "
             "nhẹ, màn hình có điểm chết, sọc, fullbox, đã sửa / thay linh kiện, hết bảo hành. Kiểm tra "
             "máy cũ: 2 mục đạt, lỗi: Loa trái / phải. MDM: không. Đã sửa: thay pin 2025. Lỗi khác: "
             "phím F4 hơi kẹt. Em gửi kèm ảnh phiếu và 4 ảnh máy.")},
        {"full en", laptop(), cleanLock(), someChecks(), allAnswered(), 4, true,
         QStringLiteral("actually 87% (reports 90%) · 312 cycles"),
         QStringLiteral(
             "Hello Quenmart, I'd like a valuation of my computer: MacBook Pro 14\" (MacBookPro18,3) · Apple "
             "M1 Pro · RAM 16 GB · SSD 512 GB, battery actually 87% (reports 90%) (312 cycles). Condition: "
             "light scratches, display dead pixels, lines, full box, repaired / parts replaced, warranty "
             "ended. Used-computer check: 2 passed, failed: Left / right speakers. MDM: none. Repaired: "
             "thay pin 2025. Other faults: phím F4 hơi kẹt. I'm attaching the sheet image and 4 photos of "
             "the computer.")},
        {"no battery, nothing read yet",
         desktop(),
         std::nullopt,
         {},
         {},
         0,
         false,
         QStringLiteral("Không có pin"),
         QStringLiteral(
             "Chào Quenmart, em muốn định giá máy: Mac mini · Apple M1 Pro · SSD 512 GB, máy không có pin. "
             "Em gửi kèm ảnh phiếu.")},
        {"no battery en",
         desktop(),
         std::nullopt,
         {},
         {},
         0,
         true,
         QStringLiteral("No battery"),
         QStringLiteral(
             "Hello Quenmart, I'd like a valuation of my computer: Mac mini · Apple M1 Pro · SSD 512 GB, no "
             "battery. I'm attaching the sheet image.")},
        // A machine that is not a Mac is not called one.
        {"not a Mac en",
         pc(),
         std::nullopt,
         someChecks(),
         {},
         2,
         true,
         QStringLiteral("No battery"),
         QStringLiteral(
             "Hello Quenmart, I'd like a valuation of my computer: Computer (10T7S0K300) · Intel Core "
             "i5-8500T · RAM 16 GB · SSD 512 GB, no battery. Used-computer check: 2 passed, failed: Left / "
             "right "
             "speakers. I'm attaching the sheet image and 2 photos of the computer.")},
        // Before the first scan ends and the lock is read nothing of the machine is known: no
        // placeholder is sent as a reading.
        {"before any reading",
         std::nullopt,
         std::nullopt,
         {},
         {},
         0,
         false,
         QStringLiteral("—"),
         QStringLiteral("Chào Quenmart, em muốn định giá máy: — · SSD —, pin —. Em gửi kèm ảnh phiếu.")},
        {"before any reading en",
         std::nullopt,
         std::nullopt,
         {},
         {},
         0,
         true,
         QStringLiteral("—"),
         QStringLiteral("Hello Quenmart, I'd like a valuation of my computer: — · SSD —, battery —. I'm "
                        "attaching the sheet image.")},
        // A battery that reads no percentage is still a battery, whose condition was not read.
        {"battery without figures",
         noPercent,
         cleanLock(),
         {},
         {},
         1,
         false,
         QStringLiteral("chưa đọc được tình trạng · —"),
         QStringLiteral(
             "Chào Quenmart, em muốn định giá máy: MacBook Pro 14\" (MacBookPro18,3) · Apple M1 Pro · "
             "RAM 16 GB · SSD 512 GB, pin chưa đọc được tình trạng. MDM: không. Em gửi kèm ảnh phiếu và "
             "1 ảnh máy.")},
        {"tampered",
         tampered,
         cleanLock(),
         {},
         {},
         0,
         false,
         QStringLiteral(
             "máy báo 90% (đời máy chưa có trong bảng chuẩn) · 312 lần sạc · số liệu pin bất thường"),
         QStringLiteral(
             "Chào Quenmart, em muốn định giá máy: MacBook Pro 14\" (MacBookPro18,3) · Apple M1 Pro · "
             "RAM 16 GB · SSD 512 GB, pin máy báo 90% (đời máy chưa có trong bảng chuẩn) (312 lần sạc) — "
             "số liệu pin bất thường, có thể đã bị chỉnh. MDM: không. Em gửi kèm ảnh phiếu.")},
        {"tampered en",
         tampered,
         cleanLock(),
         {},
         {},
         0,
         true,
         QStringLiteral(
             "reports 90% (model not yet in the reference table) · 312 cycles · abnormal battery figures"),
         QStringLiteral(
             "Hello Quenmart, I'd like a valuation of my computer: MacBook Pro 14\" (MacBookPro18,3) · Apple "
             "M1 Pro · RAM 16 GB · SSD 512 GB, battery reports 90% (model not yet in the reference table) "
             "(312 cycles) — abnormal battery figures, possibly altered. MDM: none. I'm attaching the "
             "sheet image.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scope lives inside the loop body, so each case gets its language and the setting is
        // restored before the next case.
        LangScope lang(c.english);
        // The generation is empty here; the date and photo count must come through unchanged.
        const ValSummary s = ValSummary::make(c.report, c.lock, c.records, c.answers, {}, c.photos, kNow);
        EXPECT_EQ(s.battery, c.battery);
        EXPECT_EQ(s.message(), c.message);
        EXPECT_EQ(s.date, kNow);
        EXPECT_EQ(s.photoCount, c.photos);
    }
}

// The fields the wizard's first page and the sheet show.
TEST(ValSummary, Fields)
{
    LangScope lang(false);
    // 3% used shows as 97% of life left, and batteryPct takes the true 87 rather than the reported
    // 90.
    const ValSummary s = ValSummary::make(laptop(), cleanLock(), someChecks(), allAnswered(), {}, 0, kNow);
    EXPECT_EQ(s.model, QStringLiteral("MacBook Pro 14\" (MacBookPro18,3)"));
    EXPECT_EQ(s.ssd, QStringLiteral("512 GB"));
    EXPECT_EQ(s.ssdHealth, QStringLiteral("S.M.A.R.T. Ổn · còn 97% tuổi thọ"));
    EXPECT_EQ(s.lock, QStringLiteral("Khoá kích hoạt (iCloud): tắt · MDM: không"));
    EXPECT_EQ(s.serialMasked, QStringLiteral("C02•••••JGH5"));
    EXPECT_EQ(s.batteryPct, 87);
    // Five answers give five condition rows, and index 1 is the screen row with its combined
    // answer.
    EXPECT_EQ(s.condition.size(), 5);
    EXPECT_EQ(s.condition.at(1),
              (QPair<QString, QString>{QStringLiteral("Màn hình"), QStringLiteral("Có điểm chết, sọc")}));
    EXPECT_EQ(s.condition.at(3).first, QStringLiteral("Sửa chữa"));
    EXPECT_EQ(s.usedCheck.size(), 3); // skip is left out
    EXPECT_EQ(s.notes, (QStringList{QStringLiteral("Đã sửa: thay pin 2025"),
                                    QStringLiteral("Lỗi khác: phím F4 hơi kẹt")}));
    EXPECT_EQ(s.configLine(),
              QStringLiteral("MacBook Pro 14\" (MacBookPro18,3) · Apple M1 Pro · RAM 16 GB · SSD 512 GB"));

    // Without a lock reading the lock field shows the in-progress text and mdm stays empty.
    // Without a battery no figure, line or alert is set.
    const ValSummary none = ValSummary::make(desktop(), std::nullopt, {}, {}, {}, 0, kNow);
    EXPECT_EQ(none.model, QStringLiteral("Mac mini"));
    EXPECT_EQ(none.lock, QStringLiteral("Đang đọc…"));
    EXPECT_TRUE(none.mdm.isEmpty());
    EXPECT_EQ(none.ssdHealth, QStringLiteral("S.M.A.R.T. —"));
    EXPECT_TRUE(none.condition.isEmpty() && none.conditionShort.isEmpty() && none.notes.isEmpty());
    EXPECT_FALSE(none.batteryPct || none.cycles || none.batteryLine || none.batteryAlert);

    // What the sheet sends of the lock: the reading once it is in, the dash while it runs.
    EXPECT_EQ(s.sentLock(), s.lock);
    EXPECT_EQ(none.sentLock(), QStringLiteral("—"));

    // Before the first scan ends: every fact of the machine is unknown, the placeholder's included.
    const ValSummary unread = ValSummary::make(std::nullopt, cleanLock(), {}, {}, {}, 0, kNow);
    EXPECT_EQ(unread.model, QStringLiteral("—"));
    EXPECT_EQ(unread.ssd, QStringLiteral("—"));
    EXPECT_EQ(unread.serialMasked, QStringLiteral("—"));
    EXPECT_EQ(unread.battery, QStringLiteral("—"));
    // Without a report, whether a battery exists is unknown, not false.
    EXPECT_EQ(unread.batteryPresent, std::nullopt);
    EXPECT_EQ(unread.ssdHealth, QStringLiteral("S.M.A.R.T. —"));
    EXPECT_EQ(unread.configLine(), QStringLiteral("— · SSD —"));
    // With the lock read, sentLock gives the lock text even though every machine fact is a dash.
    EXPECT_EQ(unread.sentLock(), unread.lock);
}

// The first page's note says the serial is partly hidden only where the row shows it so.
TEST(ValSummary, SerialHiddenOnlyWhereOneIsShownHidden)
{
    // The masked serial comes from MachineInfo::maskSerial itself, so the flag is tested against
    // what masking really produces.
    const auto withSerial = [](const QString& serial) {
        HealthReport r = laptop();
        r.machine.serial = serial;
        r.machine.serialMasked = MachineInfo::maskSerial(serial);
        return r;
    };
    const struct {
        const char* name;
        std::optional<HealthReport> report;
        bool hidden;
    } cases[] = {
        {"read and masked", withSerial(QStringLiteral("C02XK1ABJGH5")), true},
        {"none read", withSerial(QString()), false},
        {"too short to mask", withSerial(QStringLiteral("A1B2C")), false},
        {"before the first scan ends", std::nullopt, false},
    };
    // Only a serial long enough to mask sets serialHidden. An empty serial, a five-character one
    // and no report all leave it false.
    for (const auto& c : cases)
        EXPECT_EQ(ValSummary::make(c.report, {}, {}, {}, {}, 0, kNow).serialHidden, c.hidden) << c.name;
}

TEST(ValSummary, EdgeRules)
{
    LangScope lang(false);
    HealthReport worn = laptop();
    // 120% used gives 0% of life left, never a negative figure.
    worn.ssd.smart.percent_used = 120;
    EXPECT_EQ(ValSummary::make(worn, {}, {}, {}, {}, 0, kNow).ssdHealth,
              QStringLiteral("S.M.A.R.T. Ổn · còn 0% tuổi thọ"));

    // An answer index past its list adds nothing; four answers leave the request unfinished.
    ValAnswers four;
    four.look = 0;
    four.screen = 0;
    four.acc = 7;
    four.repaired = 0;
    EXPECT_FALSE(four.done());
    // Look, screen and repaired add one row each, while acc 7 adds none, which gives three rows.
    EXPECT_EQ(ValSummary::make(laptop(), {}, {}, four, {}, 0, kNow).condition.size(), 3);

    // Notes: the repair note only while repaired is 1; spaces and tabs trimmed, line breaks kept.
    ValAnswers notes;
    notes.repaired = 0;
    notes.repairNote = QStringLiteral("màn hình");
    notes.otherNote = QStringLiteral("\u00a0\tbản lề lỏng\n ");
    EXPECT_EQ(ValSummary::make(laptop(), {}, {}, notes, {}, 0, kNow).notes,
              QStringList{QStringLiteral("Lỗi khác: bản lề lỏng\n")});
    // With repaired set but a note of only spaces, no repair line is added, so just the
    // other-faults note remains.
    notes.repaired = 1;
    notes.repairNote = QStringLiteral("   ");
    EXPECT_EQ(ValSummary::make(laptop(), {}, {}, notes, {}, 0, kNow).notes.size(), 1);

    // Only passes: the short form of the check.
    StepRecords pass;
    pass[rawValue(UsedStep::camera)] = {StepResult::pass, {}};
    // With no failures the check reads as a pass count alone, with no failed clause.
    EXPECT_TRUE(ValSummary::make(desktop(), {}, pass, {}, {}, 0, kNow)
                    .message()
                    .contains(QStringLiteral(". Kiểm tra máy cũ: 1 mục đạt. ")));

    // The generation goes into the summary, never into the configuration line.
    const ValSummary named =
        ValSummary::make(laptop(), {}, {}, {}, QStringLiteral("MacBook Pro 2021"), 0, kNow);
    EXPECT_EQ(named.generation, QStringLiteral("MacBook Pro 2021"));
    EXPECT_FALSE(named.configLine().contains(QStringLiteral("2021")));
}

TEST(ValSummary, UsedCheckBoxCountsPassesAndFailures)
{
    StepRecords r = someChecks();
    // A result of none is left out like a skip. done holds the three passed or failed steps,
    // failed only the speakers, and passed() gives 2.
    r[rawValue(UsedStep::mic)] = {StepResult::none, {}};
    const UsedCheckBox box = UsedCheckBox::read(r);
    EXPECT_EQ(box.done, (QList<UsedStep>{UsedStep::keyboard, UsedStep::speakers, UsedStep::camera}));
    EXPECT_EQ(box.failed, QList<UsedStep>{UsedStep::speakers});
    EXPECT_EQ(box.passed(), 2);
    // A record holding only a skip leaves done empty.
    EXPECT_TRUE(UsedCheckBox::read({{rawValue(UsedStep::body), {StepResult::skip, {}}}}).done.isEmpty());
}
