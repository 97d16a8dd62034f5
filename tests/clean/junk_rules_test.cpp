/*
 * Checks the path rules that decide what the cleaner may touch by feeding tables and fixture paths
 * straight into JunkRules functions, without running a scan. Protected cache names, the allowed
 * area of each kind's root, where links resolve to, and the age test for downloads each get their
 * own test, so a failing case points at one rule.
 */
#include "clean/junk_rules.h"
#include "junk_fixture.h"

#include <gtest/gtest.h>

// Matching is exact and case-sensitive, as every lowercase or recapitalized variant shows; a
// dotted name below a protected reverse-domain prefix is protected, while the bare prefix
// com.apple alone is not.
TEST(JunkRules, ProtectedCacheNames)
{
    const struct {
        const char* name;
        bool isProtected;
    } cases[] = {
        {"Kelvaro", true},
        {"kelvaro", false},
        {"net.dovrek.kelvaro", true},
        {"net.dovrek.kelvaro.helper", true},
        {"com.apple.Safari", true},
        {"com.apple", false},
        {"familycircled", true},
        {"FamilyCircled", false},
        {"CloudKit", true},
        {"cloudkit", false},
        {"Metadata", true},
        {"org.mozilla.firefox", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JunkRules::isProtectedCache(QString::fromUtf8(c.name)), c.isProtected) << c.name;
}

// A path passes only when it lies strictly below the root of the kind asked for: the root itself
// fails with or without a trailing slash, and a path with a . or .. part fails rather than being
// resolved. Protected names are refused under Caches but not under Logs, and iPhone backups never
// pass.
TEST(JunkRules, AllowedArea)
{
    MacHome h;
    const QString home = h.layout.home;
    const struct {
        const char* rel;
        JunkKind kind;
        bool allowed;
    } cases[] = {
        {"Library/Caches/org.example", JunkKind::caches, true},
        {"Library/Caches/org.example/deep/file", JunkKind::caches, true},
        {"Library/Caches", JunkKind::caches, false},
        {"Library/Caches/", JunkKind::caches, false},
        {"Library/Caches/../Mail/x", JunkKind::caches, false},
        {"Library/Caches/./x", JunkKind::caches, false},
        {"Library/Caches/com.apple.Safari", JunkKind::caches, false},
        {"Library/Caches/Kelvaro", JunkKind::caches, false},
        {"Library/Caches/org.example", JunkKind::logs, false},
        {"Library/Logs/app.log", JunkKind::logs, true},
        {"Library/Logs/com.apple.x", JunkKind::logs, true},
        {"Downloads/a.dmg", JunkKind::downloads, true},
        {".Trash/a", JunkKind::trash, true},
        {"Library/Application Support/MobileSync/Backup/abc", JunkKind::iosBackup, false},
        {"Documents/a", JunkKind::downloads, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JunkRules::isAllowed(h.layout, home + u'/' + QString::fromUtf8(c.rel), c.kind), c.allowed)
            << c.rel;
    }
    // A root that failed its checks allows nothing.
    XdgHome x;
    // With the cache home set to the home itself the caches root fails its checks, so even a path
    // directly under it is refused.
    x.env.insert(QStringLiteral("XDG_CACHE_HOME"), x.t.root());
    const JunkLayout unsafe = x.layout();
    EXPECT_FALSE(JunkRules::isAllowed(unsafe, unsafe.home + QStringLiteral("/stuff"), JunkKind::caches));
    EXPECT_FALSE(JunkRules::isAllowed(unsafe, unsafe.home + QStringLiteral("/x"), JunkKind::logs));
}

TEST(JunkRules, ResolvedAllowedFollowsLinks)
{
    MacHome h;
    const QString logs = h.t.mkdir(h.rel(JunkKind::logs));
    const QString doc = h.t.write(QStringLiteral("Documents/a"), "a");
    const QString mail = h.t.mkdir(QStringLiteral("Library/Mail"));
    const QString project = h.t.mkdir(QStringLiteral("Projects"));
    makeLink(doc, logs + QStringLiteral("/doc"));
    makeLink(mail, logs + QStringLiteral("/mail"));
    makeLink(project, logs + QStringLiteral("/project"));
    makeLink(QStringLiteral("/tmp"), logs + QStringLiteral("/outside"));
    // This link's target does not exist, yet it passes like the Projects link, while links to a
    // Documents file, to Library/Mail and to /tmp outside the home are refused.
    makeLink(logs + QStringLiteral("/nowhere-target"), logs + QStringLiteral("/dangling"));
    const auto ok = [&](const char* name) {
        return JunkRules::resolvedAllowed(h.layout, logs + u'/' + QString::fromUtf8(name));
    };
    EXPECT_FALSE(ok("doc"));
    EXPECT_FALSE(ok("mail"));
    EXPECT_FALSE(ok("outside"));
    EXPECT_TRUE(ok("project"));
    EXPECT_TRUE(ok("dangling"));
}

TEST(JunkRules, DownloadAge)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    const QDateTime cutoff = JunkRules::downloadsCutoff(now);
    // The cutoff lies 90 days before now: 90 × 86,400 = 7,776,000 seconds.
    EXPECT_EQ(cutoff.secsTo(now), 7'776'000);
    const QDateTime old = cutoff.addSecs(-1);
    const auto status = [](const QDateTime& modified, const QDateTime& changed, bool dir = false,
                           bool link = false) {
        FileStatus s;
        s.modified = modified;
        s.changed = changed;
        s.isDir = dir;
        s.isSymlink = link;
        return s;
    };
    const QString f = QStringLiteral("a.zip");
    // An entry is old only when both its modified and its changed time are strictly before the
    // cutoff. For a folder the third argument is the newest time inside: a newer one than the
    // cutoff keeps it, and none leaves it judged by its own times.
    EXPECT_TRUE(JunkRules::isOldDownload(f, status(old, old), std::nullopt, cutoff));
    EXPECT_FALSE(JunkRules::isOldDownload(f, status(cutoff, old), std::nullopt, cutoff));
    EXPECT_FALSE(JunkRules::isOldDownload(f, status(old, now), std::nullopt, cutoff));
    EXPECT_FALSE(JunkRules::isOldDownload(QStringLiteral("a.part"), status(old, old), std::nullopt, cutoff));
    EXPECT_TRUE(JunkRules::isOldDownload(QStringLiteral("a.PART"), status(old, old), std::nullopt, cutoff));
    EXPECT_FALSE(JunkRules::isOldDownload(f, status(old, old, true), now, cutoff));
    EXPECT_TRUE(JunkRules::isOldDownload(f, status(old, old, true), old, cutoff));
    EXPECT_TRUE(JunkRules::isOldDownload(f, status(old, old, true), std::nullopt, cutoff));
}
