/*
 * Checks HealthReport's scores and verdict texts against hand-built battery and drive records, and
 * checks the MachineInfo helpers for serial masking, version text and Mac model names. The helpers
 * in the anonymous namespace build the inputs. truth() makes a battery analysis with chosen
 * percentages, laptop() makes an installed battery whose health comes only through that analysis,
 * and drive() makes a drive with a valid S.M.A.R.T. record and sizes in decimal gigabytes.
 * report() then places both into a placeholder report. Each table-driven test runs its cases
 * through one method and tags failures with the case, while LangScope(false) and LangScope(true)
 * select the Vietnamese and English texts for their scope.
 */
#include "health/battery_truth.h"
#include "health/health_report.h"
#include "health_test_support.h"

#include <gtest/gtest.h>

namespace {

// Decimal gigabyte, so drive(…, freeGB = 40, totalGB = 1000) is 4 % free; the space thresholds in
// SSDScore are read against such ratios.
constexpr std::int64_t kGB = 1'000'000'000;

// An analysis that reports the given percentages.
BatteryAnalysis truth(std::optional<std::int64_t> reported, std::optional<std::int64_t> truePct)
{
    BatteryAnalysis a;
    a.facts.present = true;
    a.reportedPct = reported;
    a.truePct = truePct;
    return a;
}

// A MacBook whose battery health is `health` (absent: unknown).
BatteryInfo laptop(std::optional<std::int64_t> health)
{
    BatteryInfo b;
    b.present = true;
    // The health goes in as the analysis' reported percentage with no true percentage; the scores
    // and replacement rule below still treat it as the battery's health, as "health 79" shows.
    if (health)
        b.truth = truth(health, std::nullopt);
    return b;
}

// The defaults describe a healthy drive: status "Verified", no critical warning, and 400 of 1000
// GB free (40 %). Only the arguments a case overrides move its score away from 100 minus wear.
SSDInfo drive(std::int64_t percentUsed, int criticalWarning = 0, const char* status = "Verified",
              std::int64_t freeGB = 400, std::int64_t totalGB = 1000)
{
    SSDInfo s;
    s.smartStatus = u8(status);
    // ok = 1 marks the record valid; the stale case in SSDScore shows that with ok = 0 the wear
    // and warning fields are ignored.
    s.smart.ok = 1;
    s.smart.percent_used = static_cast<int32_t>(percentUsed);
    s.smart.critical_warning = criticalWarning;
    s.freeBytes = freeGB * kGB;
    s.totalBytes = totalGB * kGB;
    return s;
}

HealthReport report(const BatteryInfo& battery, const SSDInfo& ssd)
{
    // Starting from the placeholder keeps the machine fields at their empty defaults, so only the
    // battery and the drive vary between cases.
    HealthReport r = HealthReport::placeholder();
    r.battery = battery;
    r.ssd = ssd;
    return r;
}

} // namespace

TEST(HealthReport, Placeholder)
{
    const QDateTime made = localTime(2025, 1, 2);
    const HealthReport r = HealthReport::placeholder(made);
    // The timestamp passed in is kept unchanged as scannedAt.
    EXPECT_EQ(r.scannedAt, made);
    EXPECT_EQ(r.machine.marketingName(), u8("Mac"));
    EXPECT_EQ(r.machine.serialMasked, u8("—"));
    EXPECT_TRUE(r.machine.modelIdentifier.isEmpty());
    EXPECT_TRUE(r.machine.macOS.isEmpty());
    EXPECT_FALSE(r.machine.activationLock);
    EXPECT_FALSE(r.battery.present);
    EXPECT_FALSE(r.battery.designCapacity);
    EXPECT_FALSE(r.battery.truth);
    EXPECT_EQ(r.ssd.model, u8("—"));
    EXPECT_EQ(r.ssd.smartStatus, u8("—"));
    EXPECT_EQ(r.ssd.totalBytes, 0);
    EXPECT_EQ(r.ssd.smart.ok, 0);
    EXPECT_EQ(r.ssd.smart.percent_used, 0);
    EXPECT_FALSE(r.ssd.extra.firmware);
    EXPECT_FALSE(r.ssd.extra.trim);

    // The placeholder drive has no valid record and scores 100, and the absent battery gives no
    // score, so the overall score is the drive's alone and the detail says the machine has no
    // battery.
    EXPECT_EQ(r.ssdScore(), 100);
    EXPECT_EQ(r.batteryScore(), std::nullopt);
    EXPECT_EQ(r.overallScore(), 100);
    LangScope vi(false);
    const ReportVerdict v = r.verdict();
    EXPECT_EQ(v.title, u8("Máy đang rất tốt"));
    EXPECT_EQ(v.detail, u8("Máy không dùng pin nên điểm chỉ tính theo ổ SSD. SSD hoạt động bình thường."));
}

TEST(HealthReport, ReportedPercent)
{
    struct {
        std::optional<std::int64_t> design, max;
        std::optional<std::int64_t> pct;
    } cases[] = {
        {5000, 4124, 82},
        {5000, 4125, 83},
        {5000, 5100, 100},
        {0, 4000, std::nullopt},
        {std::nullopt, 4000, std::nullopt},
        {5000, std::nullopt, std::nullopt},
        {5000, 0, 0},
    };
    // The percentage is max over design, rounded half up and capped at 100: 4124/5000 = 82.48 →
    // 82, 4125/5000 = 82.5 → 83, 5100/5000 → 100. A zero or missing design gives no figure, while
    // a zero maximum gives 0.
    for (const auto& c : cases) {
        BatteryInfo b;
        b.present = true;
        b.designCapacity = c.design;
        b.maxCapacity = c.max;
        EXPECT_EQ(b.reportedPercent(), c.pct) << c.design.value_or(-1) << " " << c.max.value_or(-1);
    }
    // The analysis' own figure wins, unchanged.
    BatteryInfo b;
    b.designCapacity = 5000;
    b.maxCapacity = 4000;
    // The capacities here give 80 %, but an analysis carrying its own figures overrides them:
    // reportedPercent() returns its reported 93 and healthPercent() its true 70. Once the analysis
    // carries neither figure, both fall back to 4000/5000 = 80.
    b.truth = truth(93, 70);
    EXPECT_EQ(b.reportedPercent(), 93);
    EXPECT_EQ(b.healthPercent(), 70);
    b.truth = truth(std::nullopt, std::nullopt);
    EXPECT_EQ(b.reportedPercent(), 80);
    EXPECT_EQ(b.healthPercent(), 80);
}

TEST(HealthReport, NeedsReplacement)
{
    struct {
        const char* name;
        std::optional<std::int64_t> health;
        std::optional<QString> condition;
        std::optional<std::int64_t> cycles, rated;
        std::optional<std::int64_t> permanentFailure;
        bool replace;
    } cases[] = {
        {"health 79", 79, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true},
        {"health 80 with service", 80, u8("Service Recommended"), std::nullopt, std::nullopt, std::nullopt,
         true},
        {"health 80 normal", 80, u8("Normal"), std::nullopt, std::nullopt, std::nullopt, false},
        {"replace soon", 95, u8("Replace Soon"), std::nullopt, std::nullopt, std::nullopt, true},
        {"cycles at rating", std::nullopt, std::nullopt, 1000, 1000, std::nullopt, true},
        {"cycles under rating", std::nullopt, std::nullopt, 999, 1000, std::nullopt, false},
        {"no rating", std::nullopt, std::nullopt, 5000, std::nullopt, std::nullopt, false},
        {"permanent failure", 95, std::nullopt, std::nullopt, std::nullopt, 4, true},
        {"failure status 0", 95, std::nullopt, std::nullopt, std::nullopt, 0, false},
    };
    // Replacement is expected when health is under 80, when the condition asks for service at any
    // health, when cycles reach the rating (999 of 1000 does not), or when the analysis records a
    // non-zero permanent failure. A failure code of 0, or cycles without a rating, do not trigger
    // it.
    for (const auto& c : cases) {
        BatteryInfo b = laptop(c.health);
        b.appleCondition = c.condition;
        b.cycleCount = c.cycles;
        b.ratedCycles = c.rated;
        // permanentFailure lives in the analysis facts, so a case whose laptop has no health
        // figure first gets an empty analysis; a laptop with 95 % health already has one.
        if (c.permanentFailure) {
            if (!b.truth)
                b.truth = truth(std::nullopt, std::nullopt);
            b.truth->facts.permanentFailure = c.permanentFailure;
        }
        EXPECT_EQ(b.needsReplacement(), c.replace) << c.name;
    }
}

TEST(HealthReport, BatteryScore)
{
    struct {
        const char* name;
        std::optional<std::int64_t> health;
        std::optional<std::int64_t> cycles, rated;
        std::optional<QString> condition;
        std::optional<std::int64_t> score;
    } cases[] = {
        {"healthy", 95, 300, 1000, std::nullopt, 95},
        {"cycles at rating", 95, 1000, 1000, std::nullopt, 85},
        {"replace soon", 95, std::nullopt, std::nullopt, u8("Replace Soon"), 60},
        {"everything", 55, 1200, 1000, u8("Service Recommended"), 45},
        {"cycles without rating", 95, 5000, std::nullopt, std::nullopt, 95},
        {"clamped at 0", 5, 1200, 1000, std::nullopt, 0},
        {"unknown health", std::nullopt, 1, 1000, std::nullopt, std::nullopt},
    };
    // The expected scores fit this rule: take the health, subtract 10 once cycles reach the
    // rating, cap at 60 when the condition asks for service, then clamp at 0. That gives 95 → 85,
    // 95 → 60, 55 − 10 = 45 (already under the cap) and 5 − 10 → 0, and unknown health gives no
    // score.
    for (const auto& c : cases) {
        BatteryInfo b = laptop(c.health);
        b.cycleCount = c.cycles;
        b.ratedCycles = c.rated;
        b.appleCondition = c.condition;
        EXPECT_EQ(report(b, SSDInfo{}).batteryScore(), c.score) << c.name;
    }
    // A battery marked absent gets no score even though its analysis reports 90 %.
    BatteryInfo gone = laptop(90);
    gone.present = false;
    EXPECT_EQ(report(gone, SSDInfo{}).batteryScore(), std::nullopt);
}

TEST(HealthReport, SSDScore)
{
    struct {
        const char* name;
        SSDInfo ssd;
        std::int64_t score;
    } cases[] = {
        {"light wear", drive(3), 97},
        {"critical warning", drive(3, 1), 40},
        {"nearly full", drive(3, 0, "Verified", 40), 72},
        {"low space", drive(3, 0, "Verified", 100), 87},
        {"15 % free is fine", drive(3, 0, "Verified", 150), 97},
        {"worn out", drive(130), 0},
        {"100 % used", drive(100), 0},
        {"101 % used", drive(101), 0},
        {"failing and full", drive(3, 0, "Failing", 30), 0},
        {"failing", drive(3, 0, "Failing"), 20},
        {"lower-case verified", drive(10, 0, "verified"), 90},
        {"unknown status", drive(10, 0, "—"), 90},
        {"other status counts as failed", drive(10, 0, "Not Supported"), 20},
        {"no record", SSDInfo{}, 100},
    };
    // The expected scores fit this rule: 100 minus the percentage used, capped at 40 for a
    // critical warning and at 20 for a failed status, then lowered by 25 at 4 % free (97 → 72) or
    // by 10 at 10 % free (97 → 87), and clamped to 0–100. At 15 % free nothing is lowered. Status
    // matching ignores case, "—" counts as unknown rather than failed, and any other unrecognised
    // status counts as failed.
    for (const auto& c : cases)
        EXPECT_EQ(report(BatteryInfo{}, c.ssd).ssdScore(), c.score) << c.name;

    // Without a valid record the wear figures are not read.
    SSDInfo stale = drive(90, 1);
    // Clearing ok invalidates the record, so neither the 90 % wear nor the warning is applied, and
    // with 400 of 1000 GB free the score stays 100.
    stale.smart.ok = 0;
    EXPECT_EQ(report(BatteryInfo{}, stale).ssdScore(), 100);
}

TEST(HealthReport, OverallScore)
{
    BatteryInfo b = laptop(85);
    // Overall is the mean of the battery and drive scores, rounded half up: (85 + 90)/2 = 87.5 →
    // 88 and (85 + 86)/2 = 85.5 → 86.
    EXPECT_EQ(report(b, drive(10)).overallScore(), 88); // 87.5 rounds up
    b = laptop(85);
    EXPECT_EQ(report(b, drive(14)).overallScore(), 86); // 85.5
    // With no battery, or with a battery whose health is unknown, the overall score is the drive's
    // alone.
    EXPECT_EQ(report(BatteryInfo{}, drive(30)).overallScore(), 70);
    EXPECT_EQ(report(laptop(std::nullopt), drive(30)).overallScore(), 70);
}

TEST(HealthReport, ScoreReadingNeedsABatteryOrADriveReadingBeyondItsSize)
{
    SSDInfo sizeOnly; // no S.M.A.R.T. status or record, as without root on Linux or on a virtual disk
    sizeOnly.totalBytes = 100 * kGB;
    sizeOnly.freeBytes = 40 * kGB;
    SSDInfo statusOnly = sizeOnly;
    statusOnly.smartStatus = QStringLiteral("Verified");
    SSDInfo failing = sizeOnly;
    failing.smartStatus = QStringLiteral("Failing");
    SSDInfo stale = drive(90);
    stale.smartStatus = QStringLiteral("—");
    stale.smart.ok = 0;
    const struct {
        const char* name;
        BatteryInfo battery;
        SSDInfo ssd;
        bool reading;
    } cases[] = {
        {"nothing read", BatteryInfo{}, sizeOnly, false},
        {"the placeholder", BatteryInfo{}, SSDInfo{}, false},
        {"a battery without a health figure", laptop(std::nullopt), sizeOnly, false},
        {"a stale record", BatteryInfo{}, stale, false},
        {"a battery health", laptop(90), sizeOnly, true},
        {"a S.M.A.R.T. status", BatteryInfo{}, statusOnly, true},
        {"a failing status", BatteryInfo{}, failing, true},
        {"a S.M.A.R.T. record", BatteryInfo{}, drive(10), true},
    };
    // A reading exists only when something beyond the drive's size was read: a battery health, a
    // S.M.A.R.T. status other than "—", or a valid record. An invalid record with an unknown
    // status counts as nothing even though its wear field is set.
    for (const auto& c : cases)
        EXPECT_EQ(report(c.battery, c.ssd).hasScoreReading(), c.reading) << c.name;
}

TEST(HealthReport, VerdictTitles)
{
    struct {
        std::int64_t used;
        const char* vi;
        const char* en;
    } cases[] = {
        {15, "Máy đang rất tốt", "Your computer is in great shape"},
        {16, "Máy ổn, cần chú ý", "Your computer is fine but needs attention"},
        {30, "Máy ổn, cần chú ý", "Your computer is fine but needs attention"},
        {31, "Cần kiểm tra", "Needs checking"},
        {50, "Cần kiểm tra", "Needs checking"},
        {51, "Cần xử lý sớm", "Needs fixing soon"},
    };
    // With no battery the overall score is 100 minus the percentage used, so the table pins the
    // title bands. A score of 85 or more reads as great, 84 to 70 as fine but needing attention,
    // 69 to 50 as needing checking, and 49 as needing fixing soon.
    for (const auto& c : cases) {
        const HealthReport r = report(BatteryInfo{}, drive(c.used));
        {
            // The inner block ends the Vietnamese scope before the English one is created, so each
            // check runs under a single language setting.
            LangScope vi(false);
            EXPECT_EQ(r.verdict().title, u8(c.vi)) << c.used;
        }
        LangScope en(true);
        EXPECT_EQ(r.verdict().title, u8(c.en)) << c.used;
    }
}

TEST(HealthReport, VerdictSentences)
{
    struct {
        const char* name;
        BatteryInfo battery;
        SSDInfo ssd;
        const char* vi;
        const char* en;
    } cases[] = {
        {"worn battery, worn and nearly full drive", laptop(70), drive(25, 0, "Verified", 100),
         "Pin đã chai, nên cân nhắc thay. SSD đã hao mòn 25%, nên sao lưu dữ liệu thường xuyên. SSD sắp đầy, "
         "nên "
         "dọn bớt.",
         "The battery is worn; consider replacing it. The SSD is 25% worn; back up your data regularly. The "
         "SSD is "
         "nearly full; free up some space."},
        {"good battery, 20 % used", laptop(90), drive(20), "Pin còn tốt. SSD hoạt động bình thường.",
         "The battery is still good. The SSD is working normally."},
        {"21 % used", laptop(90), drive(21),
         "Pin còn tốt. SSD đã hao mòn 21%, nên sao lưu dữ liệu thường xuyên.",
         "The battery is still good. The SSD is 21% worn; back up your data regularly."},
        {"over 100 % used", laptop(90), drive(130),
         "Pin còn tốt. SSD đã hao mòn 100%, nên sao lưu dữ liệu thường xuyên.",
         "The battery is still good. The SSD is 100% worn; back up your data regularly."},
        // An installed battery whose health is unread is neither missing nor good.
        {"unread battery, failing and full drive: no space sentence", laptop(std::nullopt),
         drive(3, 0, "Failing", 10),
         "Chưa đọc được tình trạng pin nên điểm chỉ tính theo ổ SSD. S.M.A.R.T. SSD báo lỗi — nên sao lưu "
         "ngay.",
         "The battery's condition could not be read, so the score is based on the SSD alone. SSD S.M.A.R.T. "
         "reports an error — back up now."},
        {"desktop, no record, full", BatteryInfo{},
         [] {
             SSDInfo s;
             s.totalBytes = 100 * kGB;
             s.freeBytes = 14 * kGB;
             return s;
         }(),
         "Máy không dùng pin nên điểm chỉ tính theo ổ SSD. SSD hoạt động bình thường. SSD sắp đầy, nên dọn "
         "bớt.",
         "This computer has no battery, so the score is based on the SSD alone. The SSD is working normally. "
         "The SSD is nearly full; free up some space."},
    };
    // Detail sentences come in order: battery, then drive wear or failure, then space. Wear is
    // mentioned above 20 % and shown capped at 100 %. Both 10 % and 14 % free earn the nearly-full
    // sentence, but a failing drive's sentence replaces it, and a battery with unread health gets
    // the SSD-only sentence.
    for (const auto& c : cases) {
        const HealthReport r = report(c.battery, c.ssd);
        {
            LangScope vi(false);
            EXPECT_EQ(r.verdict().detail, u8(c.vi)) << c.name;
        }
        LangScope en(true);
        EXPECT_EQ(r.verdict().detail, u8(c.en)) << c.name;
    }
}

TEST(HealthReport, ScanOfAnAnalysedBattery)
{
    // Registry figures through the analysis into the scores, as a scan puts them together.
    BatteryFacts f;
    f.present = true;
    f.designIO = 5000;
    f.rawMax = 4000;
    f.cycles = 420;
    BatteryInfo b;
    b.present = true;
    b.designCapacity = 5000;
    b.maxCapacity = 4000;
    b.cycleCount = 420;
    b.ratedCycles = 1000;
    // The analysis of the same registry figures gives a battery score of 79 although the
    // capacities report 80 %. That is under 80, so replacement is needed, and the overall score is
    // (79 + 96)/2 = 87.5 → 88.
    b.truth = BatteryTruth::analyze(f, u8("MacBookPro15,2"), localTime(2025, 6, 15));
    const HealthReport r = report(b, drive(4));
    EXPECT_EQ(b.reportedPercent(), 80);
    EXPECT_EQ(r.batteryScore(), 79); // the true percentage against the factory battery
    EXPECT_TRUE(b.needsReplacement());
    EXPECT_EQ(r.overallScore(), 88); // 87.5
}

TEST(MachineInfo, MaskedSerialAndSystemVersion)
{
    struct {
        const char* serial;
        const char* masked;
    } cases[] = {
        {"C02XK1ABJG5H", "C02•••••JG5H"},
        {"C02XK1A", "C02XK1A"},
        {"C02XK1AB", "C02•••••K1AB"},
        {"", "—"},
    };
    // A serial longer than seven characters keeps its first three and last four around five
    // bullets; eight characters are already masked although only one is hidden. Seven or fewer are
    // returned whole, and an empty serial becomes "—".
    for (const auto& c : cases)
        EXPECT_EQ(MachineInfo::maskSerial(u8(c.serial)), u8(c.masked)) << c.serial;
    // Characters as the user sees them: a decomposed letter is one character.
    const QString decomposed = QStringLiteral("Ce\u0301DEFGHIJ");
    // Counting is by user-perceived characters: e plus a combining accent is one character, so the
    // kept prefix is C, é, D and the accent stays with its letter.
    EXPECT_EQ(MachineInfo::maskSerial(decomposed), QStringLiteral("Ce\u0301D•••••GHIJ"));
    EXPECT_EQ(MachineInfo::maskSerial(QStringLiteral("Ce\u0301DEFG")), QStringLiteral("Ce\u0301DEFG"));

    // A zero patch is left out while a zero minor is kept: 14.0, but 14.5.1.
    EXPECT_EQ(MachineInfo::macOSText(14, 0, 0), u8("macOS 14.0"));
    EXPECT_EQ(MachineInfo::macOSText(14, 5, 1), u8("macOS 14.5.1"));
}

TEST(MachineInfo, PlaceholderNameSaysMacOnlyForAMacModel)
{
    struct {
        const char* model;
        bool mac;
    } cases[] = {
        {"MacBookPro18,3", true},
        {"MacBookAir10,1", true},
        {"MacBook10,1", true},
        {"iMac20,1", true},
        {"iMacPro1,1", true},
        {"Macmini9,1", true},
        {"MacPro7,1", true},
        {"Mac14,2", true},
        {"Xserve3,1", true},
        {"XPS 13 9310", false},
        {"MS-7C56", false},
        {"20L5CTO1WW", false},
        {"Standard PC (Q35 + ICH9, 2009)", false},
        {"MacBookPro", false},
        {"", false},
    };
    // A Mac model is a known family name followed by a version pair, so "MacBookPro" without the
    // numbers fails, as do non-Apple identifiers. For those, placeholderName gives the neutral
    // word of the current language instead of "Mac".
    for (const auto& c : cases) {
        EXPECT_EQ(MachineInfo::isMacModel(u8(c.model)), c.mac) << c.model;
        for (const bool english : {false, true}) {
            LangScope lang(english);
            const char* neutral = english ? "Computer" : "Máy tính";
            EXPECT_EQ(MachineInfo::placeholderName(u8(c.model)), u8(c.mac ? "Mac" : neutral)) << c.model;
        }
    }
}

TEST(HealthReport, ConditionMatchesInAnyForm)
{
    BatteryInfo b = laptop(95);
    // serviceRecommended matches the words service or replace in any letter case; "Normal",
    // "Good", an empty text and an unset condition all read as no service.
    for (const char* asks : {"Service Recommended", "SERVICE BATTERY", "Replace Now", "replace soon"}) {
        b.appleCondition = u8(asks);
        EXPECT_TRUE(b.serviceRecommended()) << asks;
    }
    for (const char* fine : {"Normal", "Good", ""}) {
        b.appleCondition = u8(fine);
        EXPECT_FALSE(b.serviceRecommended()) << fine;
    }
    b.appleCondition.reset();
    EXPECT_FALSE(b.serviceRecommended());
    // A decomposed accent after the word makes another word, not "service".
    b.appleCondition = QStringLiteral("Servic\u0065\u0301");
    // e followed by U+0301 forms é, so the last word is not "service" and whole-character matching
    // rejects it.
    EXPECT_FALSE(b.serviceRecommended());
}
