/*
 * Checks the built-in hardware tables against fixed expectations: the battery table's row and
 * identifier counts, each row's factory capacity, lookups by exact identifier, and that two
 * threads asking first both get the same table. It then checks splitting an identifier into family
 * and numbers, rated charge cycles per model, the upgrade catalog's table sizes, reading a macOS
 * major version from text, upgrade lookups in both languages, and the round trip between upgrade
 * kinds and their raw texts.
 */
#include "health/battery_model_table.h"
#include "health/model_catalogs.h"
#include "health_test_support.h"

#include <gtest/gtest.h>

#include <QThread>

TEST(BatteryModelTable, RowsAndIdentifiers)
{
    EXPECT_EQ(BatteryModels::rows().size(), 47);
    // table() is a QHash with QString keys, so an identifier listed in two rows would collapse
    // into one entry and leave the hash below the 61 counted here across the rows.
    qsizetype ids = 0;
    for (const auto& row : BatteryModels::rows())
        ids += row.identifiers.size();
    EXPECT_EQ(ids, 61);
    EXPECT_EQ(BatteryModels::table().size(), 61); // no identifier occurs twice
}

TEST(BatteryModelTable, FactoryCapacities)
{
    // The capacity of every row, as the reference lists it.
    const int expected[47] = {5253, 5476, 5476, 5000, 7105, 4412, 4412, 4377, 4377, 4614, 5833, 4614,
                              5833, 4719, 5833, 4719, 5833, 8759, 6559, 4777, 4312, 6667, 4777, 4312,
                              6667, 7333, 7333, 5088, 5101, 8785, 5088, 5101, 5101, 6103, 8734, 5101,
                              6103, 8734, 6103, 6312, 8734, 6312, 6312, 8734, 6312, 6312, 8734};
    // expected is matched to rows by index, so reordering the rows fails this test even if every
    // capacity stays right; each failure message names that row's identifiers.
    const auto& rows = BatteryModels::rows();
    ASSERT_EQ(rows.size(), 47);
    for (int i = 0; i < 47; ++i)
        EXPECT_EQ(BatteryModels::factoryMAh(rows[i].spec), expected[i])
            << rows[i].identifiers.join(u',').toStdString();
}

TEST(BatteryModelTable, Lookup)
{
    // MacBookPro16,4 and MacBookPro16,1 share one row, so both lookups give the same name.
    const auto pro16 = BatteryModels::find(u8("MacBookPro16,4"));
    ASSERT_TRUE(pro16);
    EXPECT_EQ(pro16->wh, 99.8);
    EXPECT_EQ(pro16->year, 2019);
    EXPECT_EQ(BatteryModels::factoryMAh(*pro16), 8785);
    EXPECT_EQ(BatteryModels::find(u8("MacBookPro16,1"))->name, pro16->name);

    EXPECT_EQ(BatteryModels::find(u8("Mac15,10"))->name, u8("MacBook Pro (14-inch, M3 Pro/Max, Nov 2023)"));
    EXPECT_EQ(BatteryModels::find(u8("Mac15,11"))->name, u8("MacBook Pro (16-inch, Nov 2023)"));
    EXPECT_EQ(BatteryModels::find(u8("MacBookAir7,2"))->year, 2015);
    // Lookup is exact: a lowercase identifier, one without its minor number, an empty one and one
    // with a trailing space all find nothing.
    for (const char* absent : {"Macmini9,1", "iMac21,1", "MacBookPro11,3", "macbookpro16,1", "MacBookPro16",
                               "", "MacBookPro16,1 "})
        EXPECT_FALSE(BatteryModels::find(u8(absent))) << absent;
}

TEST(BatteryModelTable, BuiltOnceAcrossThreads)
{
    // Two threads reading first see one and the same table.
    const QHash<QString, BatterySpec>* seen[2] = {};
    // The threads are started back to back so their first calls to table() can overlap; each
    // stores the address it got.
    QThread* a = QThread::create([&] { seen[0] = &BatteryModels::table(); });
    QThread* b = QThread::create([&] { seen[1] = &BatteryModels::table(); });
    a->start();
    b->start();
    // A ten second limit keeps a stuck thread from hanging the run; the threads are deleted only
    // after both have finished.
    ASSERT_TRUE(a->wait(10000));
    ASSERT_TRUE(b->wait(10000));
    delete a;
    delete b;
    EXPECT_EQ(seen[0], seen[1]);
    // The main thread afterwards sees that same address.
    EXPECT_EQ(seen[0], &BatteryModels::table());
}

TEST(BatteryCatalog, Split)
{
    auto s = BatteryCatalog::split(u8("MacBookPro16,1"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->family, u8("MacBookPro"));
    EXPECT_EQ(s->major, 16);
    EXPECT_EQ(s->minor, 1);
    s = BatteryCatalog::split(u8("Mac14,2"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->family, u8("Mac"));
    // Refused: a third number, a missing minor, no numbers at all, empty text and a minor that is
    // not a number.
    for (const char* none : {"MacBookPro16,1,2", "Mac14", "MacBookPro", "", "Mac14,x"})
        EXPECT_FALSE(BatteryCatalog::split(u8(none))) << none;
    EXPECT_TRUE(BatteryCatalog::split(u8("Mac14,,2"))); // empty pieces are dropped
}

TEST(BatteryCatalog, RatedCycles)
{
    struct {
        const char* model;
        std::optional<std::int64_t> cycles;
    } cases[] = {
        {"MacBook4,1", 300},          {"MacBook5,1", 500},
        {"MacBook5,2", 300},          {"MacBook10,1", 1000},
        {"MacBookPro4,1", 300},       {"MacBookPro5,1", 500},
        {"MacBookPro5,2", 1000},      {"MacBookPro16,1", 1000},
        {"MacBookAir1,1", 300},       {"MacBookAir2,1", std::nullopt},
        {"MacBookAir10,1", 1000},     {"Mac15,12", 1000},
        {"iMac21,1", std::nullopt},   {"Macmini9,1", std::nullopt},
        {"MacBookPro", std::nullopt}, {"macbookpro16,1", std::nullopt},
    };
    // The minor number matters as well: MacBook5,1 gives 500 but MacBook5,2 gives 300, and
    // MacBookPro5,2 gives 1000; other families and lowercase identifiers have no rating.
    for (const auto& c : cases)
        EXPECT_EQ(BatteryCatalog::ratedCycles(u8(c.model)), c.cycles) << c.model;
}

TEST(UpgradeCatalog, Tables)
{
    EXPECT_EQ(UpgradeCatalog::intelRows().size(), 38);
    qsizetype ids = 0;
    // intel() ends up with exactly as many entries as there are identifiers across the rows, so no
    // identifier appears in two rows.
    for (const auto& row : UpgradeCatalog::intelRows())
        ids += row.identifiers.size();
    EXPECT_EQ(ids, 69);
    EXPECT_EQ(UpgradeCatalog::intel().size(), 69);
    EXPECT_EQ(UpgradeCatalog::moduleSSD().size(), 9);
    EXPECT_EQ(UpgradeCatalog::appleSiliconOld().size(), 9);
}

TEST(UpgradeCatalog, OsMajor)
{
    struct {
        const char* text;
        int major;
    } cases[] = {
        {"macOS Tahoe 26", 26},
        {"macOS High Sierra 10.13", 10},
        {"macOS Big Sur 11", 11},
        {"macOS Mojave 10.14", 10},
        {"", 0},
        {"macOS Tahoe 26 và các bản mới hơn", 0},
        {"macOS  12  ", 12},
    };
    // In these cases the number that ends the trimmed text counts, up to its first dot, so 10.13
    // gives 10; text after the number, or no number at all, gives 0.
    for (const auto& c : cases)
        EXPECT_EQ(UpgradeCatalog::os(u8(c.text)), c.major) << c.text;
}

TEST(UpgradeCatalog, Lookup)
{
    // Vietnamese texts are checked first; the en scope below ends before vi does, so the language
    // is restored in reverse order.
    LangScope vi(false);
    auto info = UpgradeCatalog::lookup(u8("Mac14,13"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->ram, Upg::soldered);
    EXPECT_EQ(info->ssd, Upg::module);
    EXPECT_TRUE(info->appleSilicon);
    // maxOSMajor is 26 although os() of the Vietnamese text on the next line gives 0, so the major
    // is not obtained by running that text through os().
    EXPECT_EQ(info->maxOSMajor, 26);
    EXPECT_EQ(info->maxOS, u8("macOS Tahoe 26 và các bản mới hơn"));

    info = UpgradeCatalog::lookup(u8("Mac14,2"));
    ASSERT_TRUE(info);
    // Mac14,2 has its SSD soldered where Mac14,13 has a module.
    EXPECT_EQ(info->ssd, Upg::soldered);

    info = UpgradeCatalog::lookup(u8("MacBookPro18,3"));
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->appleSilicon);

    info = UpgradeCatalog::lookup(u8("MacPro5,1"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->ram, Upg::user);
    EXPECT_EQ(info->ssd, Upg::user);
    EXPECT_EQ(info->maxOSMajor, 10);
    EXPECT_FALSE(info->appleSilicon);

    info = UpgradeCatalog::lookup(u8("iMac19,1"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->maxOSMajor, 15);
    // Here maxOS carries no trailing phrase, and its major is 15.
    EXPECT_EQ(info->maxOS, u8("macOS Sequoia 15"));

    // Identifiers outside the tables, a bare family name, lowercase spelling and empty text give
    // nothing.
    for (const char* none : {"Mac12,1", "iMac22,1", "MacBookPro", "imac19,1", ""})
        EXPECT_FALSE(UpgradeCatalog::lookup(u8(none))) << none;

    LangScope en(true);
    EXPECT_EQ(UpgradeCatalog::lookup(u8("Mac16,10"))->maxOS, u8("macOS Tahoe 26 and newer"));
}

TEST(UpgradeCatalog, UpgTexts)
{
    // Every kind survives a round trip through its raw text; fromRawText is case-sensitive, so
    // Soldered is refused.
    for (Upg u : {Upg::user, Upg::service, Upg::module, Upg::soldered})
        EXPECT_EQ(fromRawText<Upg>(rawText(u)), u);
    EXPECT_EQ(fromRawText<Upg>(u8("Soldered")), std::nullopt);
    LangScope vi(false);
    EXPECT_EQ(text(Upg::soldered), u8("gắn liền trên bo mạch, không nâng được"));
    LangScope en(true);
    EXPECT_EQ(text(Upg::user), u8("replaceable/upgradable, easy (slots)"));
    EXPECT_EQ(text(Upg::module), u8("replaceable with Apple's own module (compatible parts needed)"));
}
