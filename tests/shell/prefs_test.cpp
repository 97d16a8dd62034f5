/*
 * Drives Prefs over an in-memory store, with a fake desktop appearance and a fake system language
 * the test can fire. Prefs reads the stored language and appearance texts when it is built and
 * writes them when one is assigned while persisting. It pushes the resolved values into the
 * process-wide Lang and Ink switches, bumps a token and calls owner-bound hooks. It follows the
 * desktop only after start(). TearDown resets both switches, since they outlive each Prefs.
 */
#include "foundation/lang.h"
#include "kit/theme.h"
#include "platform/system_appearance.h"
#include "platform/system_language.h"
#include "platform/user_defaults.h"
#include "shell/prefs.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

// set() emits even when the flag keeps its value, so a test can check that Prefs bumps only on a
// real flip.
class FakeAppearance : public SystemAppearance {
public:
    bool dark = false;
    bool isDark() const override { return dark; }
    void set(bool d)
    {
        dark = d;
        Q_EMIT changed();
    }
};

class FakeLanguage : public SystemLanguage {
public:
    // The signal carries no value, so Prefs has to resolve the automatic language again itself.
    void change() { Q_EMIT changed(); }
};

// Prefs over an in-memory store and a desktop the test controls; the process-wide switches are
// put back afterwards.
class PrefsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Ink::setDark(false);
        Lang::setEn(false);
    }
    // Every call builds a new Prefs over the same store, so a second one reads what the first
    // wrote.
    std::unique_ptr<Prefs> make() { return std::make_unique<Prefs>(store, &desktop, &language); }

    MemoryDefaults store;
    FakeAppearance desktop;
    FakeLanguage language;
};

} // namespace

TEST_F(PrefsTest, NothingStoredMeansAutoAndTheKeysStayAbsent)
{
    Ink::setDark(true);
    auto prefs = make();
    EXPECT_EQ(prefs->lang(), AppLang::automatic);
    EXPECT_EQ(prefs->look(), AppLook::automatic);
    EXPECT_EQ(prefs->token(), 0);
    EXPECT_FALSE(prefs->showSettings());
    EXPECT_TRUE(Ink::dark()); // the initialiser leaves the dark switch alone
    EXPECT_EQ(Lang::en(), Lang::resolve(AppLang::automatic));

    // With automatic choices, neither apply nor start writes a key, so nothing stored stays
    // nothing stored.
    prefs->apply();
    prefs->start();
    EXPECT_FALSE(store.value(Prefs::kLanguage.key()).isValid());
    EXPECT_FALSE(store.value(Prefs::kAppearance.key()).isValid());
}

// Only the exact lowercase texts are read. Other letter case, spaces, an empty text, an unknown
// word or a value that is not a string all fall back to automatic.
TEST_F(PrefsTest, StoredValuesAreReadExactlyElseAuto)
{
    struct Case {
        QVariant language;
        QVariant appearance;
        AppLang lang;
        AppLook look;
    };
    const Case cases[] = {
        {QStringLiteral("en"), QStringLiteral("dark"), AppLang::en, AppLook::dark},
        {QStringLiteral("vi"), QStringLiteral("light"), AppLang::vi, AppLook::light},
        {QStringLiteral("auto"), QStringLiteral("auto"), AppLang::automatic, AppLook::automatic},
        {QStringLiteral("EN"), QStringLiteral("Dark"), AppLang::automatic, AppLook::automatic}, // letter case
        {QStringLiteral(" en"), QStringLiteral("dark "), AppLang::automatic, AppLook::automatic},
        {QString(), QStringLiteral("night"), AppLang::automatic, AppLook::automatic},
        {true, 2, AppLang::automatic, AppLook::automatic}, // not a text
        {QStringList{QStringLiteral("en")}, QByteArray("dark"), AppLang::automatic, AppLook::automatic},
    };
    for (const Case& c : cases) {
        MemoryDefaults d;
        d.setValue(Prefs::kLanguage.key(), c.language);
        d.setValue(Prefs::kAppearance.key(), c.appearance);
        // Null desktop and language sources are accepted for a Prefs that is only read.
        Prefs prefs(d, nullptr, nullptr);
        EXPECT_EQ(prefs.lang(), c.lang) << c.language.toString().toStdString();
        EXPECT_EQ(prefs.look(), c.look) << c.appearance.toString().toStdString();
    }
}

TEST_F(PrefsTest, AssignmentsStoreApplyAndRoundTrip)
{
    {
        auto prefs = make();
        prefs->setLang(AppLang::en);
        EXPECT_TRUE(Lang::en());
        prefs->setLook(AppLook::dark);
        EXPECT_TRUE(Ink::dark());
        EXPECT_EQ(store.stringValue(Prefs::kLanguage.key()), QStringLiteral("en"));
        EXPECT_EQ(store.stringValue(Prefs::kAppearance.key()), QStringLiteral("dark"));
        prefs->setLang(AppLang::vi);
        EXPECT_FALSE(Lang::en());
    }
    // The first Prefs is gone by now, so these values come from the store alone.
    auto again = make();
    EXPECT_EQ(again->lang(), AppLang::vi);
    EXPECT_EQ(again->look(), AppLook::dark);
    EXPECT_FALSE(Lang::en());
}

TEST_F(PrefsTest, AssigningTheSameLanguageAgainWritesBumpsAndCallsEveryHookInOrder)
{
    auto prefs = make();
    prefs->setLang(AppLang::en);
    // Removing the key shows that assigning the same language writes it again instead of skipping
    // it.
    store.remove(Prefs::kLanguage.key());

    QStringList calls;
    QObject first, second;
    prefs->onChange(&first, [&] { calls << QStringLiteral("first"); });
    prefs->onChange(&second, [&] { calls << QStringLiteral("second"); });
    const int token = prefs->token();

    prefs->setLang(AppLang::en);
    EXPECT_EQ(store.stringValue(Prefs::kLanguage.key()), QStringLiteral("en"));
    EXPECT_EQ(prefs->token(), token + 1);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

// A hook lives only as long as its owner. Once the owner is destroyed, the second apply() skips
// it, so the count stays at one.
TEST_F(PrefsTest, AHookWhoseOwnerIsGoneIsNotCalled)
{
    auto prefs = make();
    int calls = 0;
    {
        QObject owner;
        prefs->onChange(&owner, [&] { ++calls; });
        prefs->apply();
    }
    prefs->apply();
    EXPECT_EQ(calls, 1);
}

TEST_F(PrefsTest, WithoutPersistNothingIsWritten)
{
    auto prefs = make();
    prefs->setPersist(false);
    prefs->setLang(AppLang::en);
    prefs->setLook(AppLook::light);
    EXPECT_FALSE(store.value(Prefs::kLanguage.key()).isValid());
    EXPECT_FALSE(store.value(Prefs::kAppearance.key()).isValid());
    EXPECT_TRUE(Lang::en()); // still in force
}

// While the look is automatic, each desktop flip sets Ink and bumps the token once. The repeated
// set(true) still emits, yet nothing bumps, because Ink is already dark.
TEST_F(PrefsTest, AutoFollowsTheDesktopOncePerRealFlip)
{
    auto prefs = make();
    prefs->apply();
    prefs->start();
    const int token = prefs->token();
    EXPECT_FALSE(Ink::dark());

    desktop.set(true);
    EXPECT_TRUE(Ink::dark());
    EXPECT_EQ(prefs->token(), token + 1);
    desktop.set(true); // a change that keeps the flag bumps nothing
    EXPECT_EQ(prefs->token(), token + 1);
    desktop.set(false);
    EXPECT_FALSE(Ink::dark());
    EXPECT_EQ(prefs->token(), token + 2);
}

// With light chosen, desktop flips change neither Ink nor the token. Going back to automatic picks
// up the desktop's current dark at once.
TEST_F(PrefsTest, AChosenLookIgnoresTheDesktop)
{
    desktop.dark = true;
    auto prefs = make();
    prefs->start();
    prefs->setLook(AppLook::light);
    EXPECT_FALSE(Ink::dark());
    const int token = prefs->token();
    desktop.set(false);
    desktop.set(true);
    EXPECT_FALSE(Ink::dark());
    EXPECT_EQ(prefs->token(), token);

    prefs->setLook(AppLook::automatic);
    EXPECT_TRUE(Ink::dark());
}

TEST_F(PrefsTest, TheDesktopIsFollowedOnlyAfterStart)
{
    auto prefs = make();
    prefs->apply();
    desktop.set(true);
    EXPECT_FALSE(Ink::dark());
    prefs->start(); // catches up with what the desktop said meanwhile
    EXPECT_TRUE(Ink::dark());
}

TEST_F(PrefsTest, ASystemLanguageChangeReappliesOnlyWhileAuto)
{
    auto prefs = make();
    prefs->start();
    prefs->setLang(AppLang::en);
    int token = prefs->token();
    language.change();
    EXPECT_EQ(prefs->token(), token);
    EXPECT_TRUE(Lang::en());

    prefs->setLang(AppLang::automatic);
    token = prefs->token();
    // Forcing Lang out of step makes sure the check below passes only because the change signal
    // resolved the language again.
    Lang::setEn(!Lang::resolve(AppLang::automatic)); // out of date on purpose
    language.change();
    EXPECT_EQ(prefs->token(), token + 1);
    EXPECT_EQ(Lang::en(), Lang::resolve(AppLang::automatic));
}

// A repeated setShowSettings(true) emits nothing. setLook emits twice.
TEST_F(PrefsTest, EveryPublishedChangeIsSignalled)
{
    auto prefs = make();
    QSignalSpy spy(prefs.get(), &Observable::changed);
    prefs->setShowSettings(true);
    EXPECT_EQ(spy.count(), 1);
    prefs->setShowSettings(true);
    EXPECT_EQ(spy.count(), 1);
    prefs->setLook(AppLook::dark); // the choice, then the token
    EXPECT_EQ(spy.count(), 3);
}
