/*
 * Checks the onboarding model against fixed cases: how a version string is cut to its first two
 * parts, when a stored seen value makes the pages show again, the five pages with their icons,
 * captions and English texts, and Next, Back and dot navigation with its direction flag and finish
 * callback. The seen cases each get a fresh in-memory store. The page test turns English on and
 * off again, because that switch is process-wide.
 */
#include "foundation/lang.h"
#include "platform/user_defaults.h"
#include "shell/onboarding_model.h"

#include <gtest/gtest.h>

// Empty parts are dropped before two are kept, so "1..2" gives "1.2" and ".3.4.5" gives "3.4". A
// single part, a dash or an empty text comes back as it is.
TEST(OnboardingSeen, MajorVersionIsTheFirstTwoParts)
{
    const struct {
        const char* version;
        const char* major;
    } cases[] = {
        {"0.7.3", "0.7"},  {"1", "1"}, {"2.0.1.9", "2.0"}, {"1..2", "1.2"},
        {".3.4.5", "3.4"}, {"—", "—"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OnboardingModel::majorOf(QString::fromUtf8(c.version)), QString::fromUtf8(c.major))
            << c.version;
    // The running build's own major is expected to be non-empty.
    EXPECT_FALSE(OnboardingModel::major().isEmpty());
}

// The stored value must equal the major text exactly. A number 0.7 or the full "0.7.3" does not
// match "0.7", so both show again. After markSeen, every case stores the major as text and no
// longer shows.
TEST(OnboardingSeen, ShowsAgainOnlyForANewMinorOrMajorVersion)
{
    const struct {
        const char* name;
        QVariant stored; // invalid: absent
        const char* version;
        bool show;
    } cases[] = {
        {"never seen", QVariant(), "0.7.3", true},
        {"seen this version", QStringLiteral("0.7"), "0.7.3", false},
        {"a patch release", QStringLiteral("0.7"), "0.7.9", false},
        {"a new minor version", QStringLiteral("0.6"), "0.7.3", true},
        {"a new major version", QStringLiteral("0.7"), "1.0", true},
        {"stored as a number", QVariant(0.7), "0.7.3", true},
        {"stored full version", QStringLiteral("0.7.3"), "0.7.3", true},
    };
    for (const auto& c : cases) {
        // A fresh store per case keeps one case's markSeen from hiding the pages in the next.
        MemoryDefaults defaults;
        if (c.stored.isValid())
            defaults.setValue(OnboardingModel::kSeen.key(), c.stored);
        const QString major = OnboardingModel::majorOf(QString::fromLatin1(c.version));
        EXPECT_EQ(OnboardingModel::needsShow(defaults, major), c.show) << c.name;
        OnboardingModel::markSeen(defaults, major);
        EXPECT_FALSE(OnboardingModel::needsShow(defaults, major)) << c.name;
        EXPECT_EQ(defaults.stringValue(OnboardingModel::kSeen.key()), major) << c.name;
    }
}

TEST(OnboardingPages, FivePagesLogoFirst)
{
    const auto pages = OnboardingPage::all();
    ASSERT_EQ(pages.size(), 5);
    // The first page shows the logo instead of an icon, and only the first and last pages carry a
    // caption.
    EXPECT_FALSE(pages[0].icon.has_value());
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(pages[i].icon.has_value()) << i;
    EXPECT_TRUE(pages[0].caption && pages[4].caption);
    EXPECT_FALSE(pages[1].caption || pages[2].caption || pages[3].caption);
    // Every page reads in English.
    Lang::setEn(true);
    for (const auto& p : pages) {
        // In English, L() must return a text other than its key, so a title missing from the
        // English table fails here.
        EXPECT_NE(L(p.title), p.title) << p.title.toStdString();
        EXPECT_NE(L(p.sub), p.sub) << p.sub.toStdString();
        // Captions that open with a brace are exempt from the translation check.
        if (p.caption && !p.caption->startsWith(u'{')) {
            EXPECT_NE(L(*p.caption), *p.caption);
        }
    }
    Lang::setEn(false);
}

// forward() tells the direction of the last move. It is true after Next or a jump to a later dot,
// and false after Back or a jump to an earlier dot or the current one.
TEST(OnboardingNavigation, PagesDirectionAndFinish)
{
    OnboardingModel m;
    int finished = 0;
    m.onFinish = [&] { ++finished; };
    EXPECT_EQ(m.count(), 5);
    EXPECT_EQ(m.page(), 0);

    m.back(); // nothing before the first page
    EXPECT_EQ(m.page(), 0);
    EXPECT_TRUE(m.forward());

    for (int i = 1; i < 5; ++i) {
        m.next();
        EXPECT_EQ(m.page(), i);
        EXPECT_TRUE(m.forward());
    }
    EXPECT_EQ(finished, 0);
    m.next(); // on the last page Next finishes
    // Finishing keeps the model on the last page instead of moving past it.
    EXPECT_EQ(m.page(), 4);
    EXPECT_EQ(finished, 1);

    m.back();
    EXPECT_EQ(m.page(), 3);
    EXPECT_FALSE(m.forward());

    m.show(1);
    EXPECT_EQ(m.page(), 1);
    EXPECT_FALSE(m.forward());
    m.show(2);
    EXPECT_TRUE(m.forward());
    m.show(2); // the current page's dot keeps the page and turns the direction back
    EXPECT_EQ(m.page(), 2);
    EXPECT_FALSE(m.forward());
    // A dot index past the last page is ignored, and it does not finish either.
    m.show(9);
    EXPECT_EQ(m.page(), 2);
    EXPECT_EQ(finished, 1);
}
