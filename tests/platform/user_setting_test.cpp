/*
 * Tests the mapping between enum values and their raw texts, and typed UserSetting objects that
 * read, write and remove values in a MemoryDefaults store. Reads fall back to the setting's
 * default when the key is missing, when the stored value has another type, or when a text names no
 * enum value.
 */
#include "platform/user_setting.h"

#include <gtest/gtest.h>

namespace {

enum class Flavour { automatic, plainText, dark };

// Gives the text table for Flavour; its order is the order allOf and positionOf report, so dark
// sits at position 2.
constexpr std::array<EnumText<Flavour>, 3> enumTexts(Flavour)
{
    return {{{Flavour::automatic, "auto"}, {Flavour::plainText, "plainText"}, {Flavour::dark, "dark"}}};
}

TEST(EnumText, RawTextsGoBothWaysAndNothingElseParses)
{
    EXPECT_EQ(rawText(Flavour::automatic), QStringLiteral("auto"));
    EXPECT_EQ(rawText(Flavour::plainText), QStringLiteral("plainText"));
    EXPECT_EQ(fromRawText<Flavour>(u"dark"), Flavour::dark);
    // Parsing is exact: case, the whole word and surrounding spaces all count, and the empty text
    // names no value.
    for (const char16_t* bad : {u"", u"Dark", u"automatic", u" auto", u"dark "})
        EXPECT_EQ(fromRawText<Flavour>(bad), std::nullopt) << QString::fromUtf16(bad).toStdString();
    constexpr auto all = allOf<Flavour>();
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1], Flavour::plainText);
    EXPECT_EQ(positionOf(Flavour::dark), 2);
}

TEST(UserSetting, ReadsItsTypeOrFallsBack)
{
    const UserSetting<bool> notify("alerts.notify", true);
    const UserSetting<int> band("alerts.ssdBand", 3);
    const UserSetting<QString> name("name", QStringLiteral("x"));
    const UserSetting<Flavour> look("look", Flavour::automatic);
    MemoryDefaults store;

    EXPECT_TRUE(notify.read(store));
    // stored gives nullopt while nothing was written, even though read already answers with the
    // default.
    EXPECT_EQ(notify.stored(store), std::nullopt);
    EXPECT_EQ(band.read(store), 3);
    EXPECT_EQ(look.read(store), Flavour::automatic);

    notify.write(store, false);
    band.write(store, 7);
    name.write(store, QStringLiteral("Lan"));
    look.write(store, Flavour::dark);
    EXPECT_FALSE(notify.read(store));
    EXPECT_EQ(store.value(QStringLiteral("alerts.notify")), QVariant(false));
    EXPECT_EQ(band.read(store), 7);
    // An int setting is kept in the store as a LongLong variant.
    EXPECT_EQ(store.value(QStringLiteral("alerts.ssdBand")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(name.read(store), QStringLiteral("Lan"));
    // An enum setting is stored as its raw text, not as a number.
    EXPECT_EQ(store.value(QStringLiteral("look")), QVariant(QStringLiteral("dark")));
    EXPECT_EQ(look.read(store), Flavour::dark);

    // Another type, or a text that names no value, reads as the fallback.
    store.setValue(QStringLiteral("alerts.notify"), QStringLiteral("no"));
    // A bool under an int setting's key does not count as an int.
    store.setValue(QStringLiteral("alerts.ssdBand"), true);
    store.setValue(QStringLiteral("look"), QStringLiteral("purple"));
    EXPECT_TRUE(notify.read(store));
    EXPECT_EQ(band.read(store), 3);
    EXPECT_EQ(look.read(store), Flavour::automatic);

    // remove deletes the key itself, so the store gives back an invalid variant rather than the
    // default.
    look.remove(store);
    EXPECT_FALSE(store.value(QStringLiteral("look")).isValid());
}

} // namespace
