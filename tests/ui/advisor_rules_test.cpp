/*
 * Checks the rules that turn a machine's upgrade catalogue entry and its read facts into the RAM,
 * SSD and system tiles, the advice paragraph and the unknown-model texts. The info() and facts()
 * helpers build inputs whose fields are fixed apart from the ones under test, so each table
 * changes a single thing. Every rules test first switches the language to Vietnamese, since the
 * expected strings are Vietnamese. Case names are streamed into failures so a broken row is named.
 */
#include "test_support.h"

#include "foundation/lang.h"
#include "health/health_report.h"
#include "perf/ram_probe.h"
#include "ui/advisor_rules.h"

#include <gtest/gtest.h>

using AdvisorRules::Tile;

namespace {

UpgradeInfo info(Upg ram, Upg ssd, int major, bool appleSilicon = false)
{
    // The running-system text is "macOS" followed by the major version, which is also passed as
    // the number.
    return UpgradeInfo{ram, ssd, QStringLiteral("macOS %1").arg(major), major, appleSilicon};
}

AdvisorFacts facts(const QString& memory = {}, int slots = 0, std::int64_t ssd = 0)
{
    // Memory text, slot count and SSD size default to empty or zero, the values for which no extra
    // line is expected.
    AdvisorFacts f;
    f.modelIdentifier = QStringLiteral("iMac20,1");
    f.marketingName = QStringLiteral("iMac");
    f.memory = memory;
    f.system = QStringLiteral("macOS 14.5");
    f.slots = slots;
    f.ssdTotal = ssd;
    return f;
}

// The detail shown for a soldered part, RAM or SSD alike.
const QString kSoldered = QStringLiteral("Hàn chết trên bo mạch.");

} // namespace

TEST(AdvisorRules, PartTilesByKind)
{
    Lang::setEn(false);
    struct Case {
        const char* name;
        Upg kind;
        Level level;
        const char* pill;
        QString detail;
    };
    // The three upgradable kinds give an ok tile whose detail is the kind's own text; soldered
    // gives a warning with the shared soldered detail.
    const Case cases[] = {
        {"user", Upg::user, Level::ok, "Được", text(Upg::user)},
        {"service", Upg::service, Level::ok, "Được", text(Upg::service)},
        {"module", Upg::module, Level::ok, "Được", text(Upg::module)},
        {"soldered", Upg::soldered, Level::warn, "Không", kSoldered},
    };
    for (const Case& c : cases) {
        // The part not under test stays user-upgradable, so only the tested part varies.
        const Tile ram = AdvisorRules::ramTile(info(c.kind, Upg::user, 15), facts());
        EXPECT_EQ(ram.level, c.level) << c.name;
        EXPECT_EQ(ram.pillText(), QString::fromUtf8(c.pill)) << c.name;
        EXPECT_EQ(ram.detail, c.detail) << c.name;
        EXPECT_EQ(ram.headline, c.kind == Upg::soldered ? QStringLiteral("RAM gắn liền, không nâng được")
                                                        : QStringLiteral("Máy bạn nâng được RAM"))
            << c.name;
        const Tile ssd = AdvisorRules::ssdTile(info(Upg::user, c.kind, 15), facts());
        EXPECT_EQ(ssd.level, c.level) << c.name;
        EXPECT_EQ(ssd.pillText(), QString::fromUtf8(c.pill)) << c.name;
        EXPECT_EQ(ssd.detail, c.detail) << c.name;
        EXPECT_EQ(ssd.headline, c.kind == Upg::soldered ? QStringLiteral("SSD gắn liền, không nâng được")
                                                        : QStringLiteral("Máy bạn nâng được SSD"))
            << c.name;
        // The SSD tile sets no pill yet its pill text matches the case, so pillText() produces the
        // text when pill is empty.
        EXPECT_EQ(ssd.pill, std::nullopt) << c.name;
    }
}

TEST(AdvisorRules, ExtraLines)
{
    Lang::setEn(false);
    struct Case {
        const char* name;
        AdvisorFacts f;
        std::optional<QString> ram;
        std::optional<QString> ssd;
    };
    // Sizes are shown in decimal gigabytes: 512,110,190,592 bytes reads "512 GB". Slots appear
    // only beside a memory text and only when nonzero; a zero SSD gives no line.
    const Case cases[] = {
        {"16 GB in two slots, 512 GB", facts(QStringLiteral("16 GB"), 2, 512'110'190'592),
         QStringLiteral("Đang có: 16 GB · 2 khe"), QStringLiteral("Đang có: 512 GB")},
        {"no slots known", facts(QStringLiteral("8 GB"), 0, 251'000'193'024), QStringLiteral("Đang có: 8 GB"),
         QStringLiteral("Đang có: 251 GB")},
        {"slots without a memory text", facts(QString(), 4, 0), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AdvisorRules::ramTile(info(Upg::user, Upg::user, 15), c.f).extra, c.ram) << c.name;
        EXPECT_EQ(AdvisorRules::ssdTile(info(Upg::user, Upg::user, 15), c.f).extra, c.ssd) << c.name;
    }
}

TEST(AdvisorRules, NewestMacOSAndItsFixes)
{
    Lang::setEn(false);
    const QString fixed = QStringLiteral("Bản này vẫn còn được Apple vá bảo mật");
    const QString unfixed = QStringLiteral("Bản cao nhất đã hết được Apple vá bảo mật");
    struct Case {
        const char* pill;
        QString extra;
        int major;
        Level level;
    };
    // Only version 26 is the newest and ok; 14 and above still get security fixes, 13 and below do
    // not.
    const Case cases[] = {
        {"Bản mới nhất", fixed, 26, Level::ok},        {"Đã tới giới hạn", fixed, 25, Level::warn},
        {"Đã tới giới hạn", fixed, 14, Level::warn},   {"Đã tới giới hạn", unfixed, 13, Level::warn},
        {"Đã tới giới hạn", unfixed, 10, Level::warn},
    };
    for (const Case& c : cases) {
        const Tile t = AdvisorRules::macOSTile(info(Upg::user, Upg::user, c.major), facts());
        EXPECT_EQ(t.pillText(), QString::fromUtf8(c.pill)) << c.major;
        EXPECT_EQ(t.level, c.level) << c.major;
        EXPECT_EQ(t.extra, c.extra) << c.major;
        EXPECT_EQ(t.headline, QStringLiteral("Hỗ trợ tới macOS %1").arg(c.major)) << c.major;
        EXPECT_EQ(t.detail, QStringLiteral("Đang chạy macOS 14.5")) << c.major;
    }
    AdvisorFacts nothingRunning = facts();
    // An empty running system is shown as a dash.
    nothingRunning.system.clear();
    EXPECT_EQ(AdvisorRules::macOSTile(info(Upg::user, Upg::user, 26), nothingRunning).detail,
              QStringLiteral("Đang chạy —"));
}

TEST(AdvisorRules, AdviceFirstRuleThatHolds)
{
    Lang::setEn(false);
    struct Case {
        const char* name;
        UpgradeInfo i;
        const char* start;
    };
    // Rules are tried in order: a chip machine gets its own advice whatever its kinds, and service
    // counts as upgradable.
    const Case cases[] = {
        {"Apple silicon, whatever the kinds", info(Upg::user, Upg::module, 26, true), "Máy chip Apple:"},
        {"both upgradable", info(Upg::user, Upg::module, 15), "Máy nâng được cả RAM và SSD"},
        {"service counts as upgradable", info(Upg::service, Upg::service, 12), "Máy nâng được cả RAM và SSD"},
        {"RAM only", info(Upg::user, Upg::soldered, 26), "Nâng RAM được; SSD gắn liền"},
        {"both soldered", info(Upg::soldered, Upg::soldered, 15), "RAM và SSD đều gắn liền."},
        {"SSD only", info(Upg::soldered, Upg::service, 11), "SSD thay được"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(AdvisorRules::advice(c.i).startsWith(QString::fromUtf8(c.start))) << c.name;
    // The hyphen in "USB‑C" does not break.
    EXPECT_TRUE(
        AdvisorRules::advice(info(Upg::user, Upg::user, 26, true)).contains(QStringLiteral("USB\u2011C")));
}

TEST(AdvisorRules, CatalogueModelsAndTheUnknown)
{
    Lang::setEn(false);
    // An Apple-silicon model with an Apple SSD module, and an Intel one with slot RAM and a soldered SSD.
    const UpgradeInfo studio = *UpgradeCatalog::lookup(QStringLiteral("Mac13,1"));
    EXPECT_EQ(AdvisorRules::ramTile(studio, facts()).pillText(), QStringLiteral("Không"));
    EXPECT_EQ(AdvisorRules::ssdTile(studio, facts()).pillText(), QStringLiteral("Được"));
    EXPECT_EQ(AdvisorRules::ssdTile(studio, facts()).detail, text(Upg::module));
    EXPECT_EQ(AdvisorRules::macOSTile(studio, facts()).pillText(), QStringLiteral("Bản mới nhất"));
    const UpgradeInfo imac = *UpgradeCatalog::lookup(QStringLiteral("iMac20,1"));
    EXPECT_EQ(AdvisorRules::ramTile(imac, facts()).pillText(), QStringLiteral("Được"));
    EXPECT_EQ(AdvisorRules::ssdTile(imac, facts()).detail, kSoldered);
    EXPECT_TRUE(AdvisorRules::advice(imac).startsWith(QStringLiteral("Nâng RAM được; SSD gắn liền")));

    AdvisorFacts unknown = facts();
    unknown.modelIdentifier = QStringLiteral("ThinkPad T480");
    // An uncatalogued identifier follows the marketing name after " · "; with the identifier
    // empty, only the name is shown and the text says the model could not be read.
    EXPECT_EQ(AdvisorRules::subtitle(unknown), QStringLiteral("iMac · ThinkPad T480"));
    EXPECT_EQ(AdvisorRules::unknownModelText(unknown),
              QStringLiteral("Bảng của Kelvaro chưa có ThinkPad T480. Nhắn Quenmart để được tư vấn đúng máy "
                             "của bạn. Máy đang chạy macOS 14.5."));
    unknown.modelIdentifier.clear();
    EXPECT_EQ(AdvisorRules::subtitle(unknown), QStringLiteral("iMac"));
    EXPECT_EQ(
        AdvisorRules::unknownModelText(unknown),
        QStringLiteral("Không đọc được đời máy. Nhắn Quenmart để được tư vấn đúng máy của bạn. Máy đang "
                       "chạy macOS 14.5."));
}

TEST(AdvisorRules, FactsFromTheReportAndTheMemoryFacts)
{
    // A placeholder report with only the fields under test overwritten.
    HealthReport r = HealthReport::placeholder();
    r.machine.modelIdentifier = QStringLiteral("MacBookPro16,1");
    r.machine.memory = QStringLiteral("32 GB");
    r.ssd.totalBytes = 1'000'555'581'440;
    RAMInfo memory;
    // Two empty slot entries are enough for a slot count of 2.
    memory.slots = {RAMSlot{}, RAMSlot{}};
    // A non-macOS system text is passed through unchanged.
    r.machine.system = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    const AdvisorFacts onLinux = AdvisorFacts::read(r, memory);
    EXPECT_EQ(onLinux.system, QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    EXPECT_EQ(onLinux.slots, 2);
    EXPECT_EQ(onLinux.ssdTotal, 1'000'555'581'440);

    // Memory facts are asked for until a type or a slot is known.
    EXPECT_FALSE(AdvisorRules::wantsMemoryFacts(memory));
    EXPECT_TRUE(AdvisorRules::wantsMemoryFacts(RAMInfo{}));
    RAMInfo typed;
    typed.type = QStringLiteral("LPDDR5");
    EXPECT_FALSE(AdvisorRules::wantsMemoryFacts(typed));
}
