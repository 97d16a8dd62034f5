/*
 * Checks Themed, a host that builds its content through a factory and rebuilds it when the
 * preferences token changes. Changes of look and language are not applied inside their change
 * handlers: one rebuild follows on a later event-loop turn, the old content is deleted later, and
 * the host's palette and locale follow the new switches. A SettingsPanel hosted this way must
 * outlive its own click handler and come back with the new choice selected, and choosing the
 * current option again must still move the token.
 */
#include "foundation/lang.h"
#include "kit/theme.h"
#include "kit/views/control_look.h"
#include "kit/views/segmented.h"
#include "platform/user_defaults.h"
#include "shell/prefs.h"
#include "shell/views/settings_panel.h"
#include "shell/views/themed.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

class ThemedTest : public ::testing::Test {
protected:
    // Ink and Lang are global, so each test is followed by a reset to light and Vietnamese.
    void TearDown() override
    {
        Ink::setDark(false);
        Lang::setEn(false);
    }

    MemoryDefaults store;
    Prefs prefs{store, nullptr, nullptr};
};

// Counts the contents a factory built and remembers the switches each one saw.
struct Built {
    int count = 0;
    bool sawDark = false;
    bool sawEn = false;
};

// The factory holds built by reference, so the Built must outlive every host that uses it.
Themed::Factory counting(Built& built)
{
    return [&built](QWidget* parent) {
        ++built.count;
        // Records the switches as they are when the factory runs, which shows a rebuild saw the
        // new values.
        built.sawDark = Ink::dark();
        built.sawEn = Lang::en();
        return new QWidget(parent);
    };
}

} // namespace

TEST_F(ThemedTest, RebuildsOnTheNextTurnWithTheNewSwitches)
{
    Built built;
    Themed host(prefs, counting(built));
    // The constructor builds the content once, straight away.
    ASSERT_EQ(built.count, 1);
    QPointer<QWidget> first = host.content();
    ASSERT_TRUE(first);

    prefs.setLook(AppLook::dark);
    prefs.setLang(AppLang::en);
    // Nothing is replaced inside the change handlers.
    EXPECT_EQ(built.count, 1);
    EXPECT_EQ(host.content(), first.data());

    QSignalSpy rebuilt(&host, &Themed::rebuilt);
    ASSERT_TRUE(rebuilt.wait(1000));
    EXPECT_EQ(built.count, 2); // two changes, one rebuild
    EXPECT_TRUE(built.sawDark);
    EXPECT_TRUE(built.sawEn);
    // The built token matches the current one, so no further rebuild is pending.
    EXPECT_EQ(host.builtToken(), prefs.token());
    EXPECT_NE(host.content(), first.data());
    EXPECT_EQ(host.locale().name(), QStringLiteral("en_US"));
    EXPECT_EQ(host.palette().color(QPalette::Window), themedPalette(true).color(QPalette::Window));
    // The old content was only scheduled for deletion; delivering the deferred-delete events
    // destroys it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first); // the old content is gone

    prefs.setLang(AppLang::vi);
    ASSERT_TRUE(rebuilt.wait(1000));
    EXPECT_EQ(host.locale().name(), QStringLiteral("vi_VN"));
}

TEST_F(ThemedTest, ChangesThatKeepTheTokenRebuildNothing)
{
    Built built;
    Themed host(prefs, counting(built));
    // This preference leaves the token unchanged, and the short wait lets any posted rebuild run
    // before the count is checked.
    prefs.setShowSettings(true);
    QTest::qWait(20);
    EXPECT_EQ(built.count, 1);
}

TEST_F(ThemedTest, APanelChoiceRebuildsThePanelAfterItsOwnHandler)
{
    Themed host(prefs, [this](QWidget* parent) { return new SettingsPanel(prefs, parent); });
    auto* panel = qobject_cast<SettingsPanel*>(host.content());
    ASSERT_NE(panel, nullptr);
    // Segment 0 is selected on an empty store.
    EXPECT_EQ(panel->appearanceSelector()->selected(), 0);

    QPointer<SettingsPanel> old = panel;
    panel->appearanceSelector()->segment(2)->click(); // "Tối", from inside the panel
    EXPECT_TRUE(old);                                 // still alive while its handler runs
    EXPECT_EQ(prefs.look(), AppLook::dark);
    EXPECT_TRUE(Ink::dark());
    EXPECT_EQ(store.stringValue(Prefs::kAppearance.key()), QStringLiteral("dark"));

    QSignalSpy rebuilt(&host, &Themed::rebuilt);
    ASSERT_TRUE(rebuilt.wait(1000));
    panel = qobject_cast<SettingsPanel*>(host.content());
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel, old.data());
    EXPECT_EQ(panel->appearanceSelector()->selected(), 2);

    panel->languageSelector()->segment(2)->click(); // "English"
    EXPECT_EQ(store.stringValue(Prefs::kLanguage.key()), QStringLiteral("en"));
    EXPECT_TRUE(Lang::en());
    ASSERT_TRUE(rebuilt.wait(1000));
    panel = qobject_cast<SettingsPanel*>(host.content());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->languageSelector()->selected(), 2);
    // The language names never pass through the table; "Tự động" does.
    EXPECT_EQ(panel->languageSelector()->segment(1)->accessibleName(), QStringLiteral("Tiếng Việt"));
    EXPECT_EQ(panel->languageSelector()->segment(0)->accessibleName(), L("Tự động"));
}

TEST_F(ThemedTest, PicksTheSameChoiceAgainStillAppliesIt)
{
    // Built without a host, so only the token and the store are observed.
    SettingsPanel panel(prefs);
    const int before = prefs.token();
    panel.languageSelector()->segment(0)->click();
    // Segment 0 is the automatic choice; clicking it raises the token by exactly one and stores
    // "auto".
    EXPECT_EQ(prefs.token(), before + 1);
    EXPECT_EQ(store.stringValue(Prefs::kLanguage.key()), QStringLiteral("auto"));
}
