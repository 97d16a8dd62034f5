/*
 * Checks where JunkLayout puts each kind's root for the macOS and XDG homes, which roots it marks
 * unsafe or unavailable, its forbidden prefixes, and what probe reports about a root's path. Most
 * of the file is a table of XDG settings. Each case is applied to a fresh home through environment
 * variables and a user-dirs.dirs file, with the state that one kind's root must reach. Roots are
 * compared after links are resolved, so a link can make a root unsafe just as a setting can.
 */
#include "junk_fixture.h"

#include <gtest/gtest.h>

using State = JunkRoot::State;

TEST(JunkLayout, MacLayoutOnTheResolvedHome)
{
    TempTree t;
    const QString real = t.mkdir(QStringLiteral("real"));
    // The home is reached through a link, and the layout uses the resolved folder throughout.
    ASSERT_TRUE(makeLink(real, t.path(QStringLiteral("home"))));
    const JunkLayout l = JunkLayout::forMacHome(t.path(QStringLiteral("home")));
    EXPECT_EQ(l.home, real);
    EXPECT_EQ(l.root(JunkKind::caches).path, real + QStringLiteral("/Library/Caches"));
    EXPECT_EQ(l.root(JunkKind::downloads).path, real + QStringLiteral("/Downloads"));
    EXPECT_EQ(l.root(JunkKind::logs).path, real + QStringLiteral("/Library/Logs"));
    EXPECT_EQ(l.root(JunkKind::trash).path, real + QStringLiteral("/.Trash"));
    EXPECT_EQ(l.root(JunkKind::iosBackup).path,
              real + QStringLiteral("/Library/Application Support/MobileSync/Backup"));
    // There are 13 prefixes, each ending in a slash so that a name sharing only a prefix does not
    // match; Pictures comes first and Keychains last.
    ASSERT_EQ(l.forbidden.size(), 13);
    EXPECT_EQ(l.forbidden.first(), real + QStringLiteral("/Pictures/"));
    EXPECT_EQ(l.forbidden.last(), real + QStringLiteral("/Library/Keychains/"));
    EXPECT_EQ(l.trash.files, real + QStringLiteral("/.Trash"));
    // The macOS Trash is one folder with no info folder beside it.
    EXPECT_FALSE(l.trash.keepsInfo());
}

TEST(JunkLayout, XdgLayoutDefaults)
{
    XdgHome x;
    const JunkLayout l = x.layout();
    EXPECT_EQ(l.root(JunkKind::caches).path, l.home + QStringLiteral("/.cache"));
    EXPECT_EQ(l.root(JunkKind::downloads).path, l.home + QStringLiteral("/Downloads"));
    EXPECT_EQ(l.root(JunkKind::trash).path, l.home + QStringLiteral("/.local/share/Trash/files"));
    EXPECT_EQ(l.trash.info, l.home + QStringLiteral("/.local/share/Trash/info"));
    for (JunkKind k : {JunkKind::caches, JunkKind::downloads, JunkKind::trash})
        EXPECT_EQ(l.root(k).state, State::ok) << rawValue(k).toStdString();
    // XDG homes have no logs or iOS backup root, so both are unavailable rather than unsafe.
    EXPECT_EQ(l.root(JunkKind::logs).state, State::unavailable);
    EXPECT_EQ(l.root(JunkKind::iosBackup).state, State::unavailable);
    for (const char* f : {"/Documents/", "/Desktop/", "/Pictures/", "/Videos/", "/.ssh/", "/.gnupg/",
                          "/.config/", "/.local/share/keyrings/"})
        EXPECT_TRUE(l.forbidden.contains(l.home + QString::fromUtf8(f))) << f;
    // Downloads is a root, not a forbidden prefix.
    EXPECT_FALSE(l.forbidden.contains(l.home + QStringLiteral("/Downloads/")));
}

TEST(JunkLayout, XdgRootsAreCheckedBeforeUse)
{
    struct Case {
        const char* name;
        const char* variable;
        const char* value; // "~" stands for the home folder
        const char* userDirs;
        JunkKind kind;
        State expected;
    };
    // The table bears out a few rules. A root equal to home, outside it, or inside or above a user
    // folder or config is unsafe. When a root overlaps the Trash, the other root is refused and
    // the Trash stays ok. A cache inside the state folder is allowed, but any root holding the
    // state folder, or the data folder, is not.
    const Case cases[] = {
        {"cache is home", "XDG_CACHE_HOME", "~", "", JunkKind::caches, State::unsafe},
        {"cache outside home", "XDG_CACHE_HOME", "/var/tmp/c", "", JunkKind::caches, State::unsafe},
        {"cache inside Documents", "XDG_CACHE_HOME", "~/Documents/cache", "", JunkKind::caches,
         State::unsafe},
        {"cache above a user folder", "XDG_CACHE_HOME", "~/stuff", "XDG_DOCUMENTS_DIR=\"$HOME/stuff/docs\"\n",
         JunkKind::caches, State::unsafe},
        {"cache inside config", "XDG_CACHE_HOME", "~/.config/cache", "", JunkKind::caches, State::unsafe},
        {"cache elsewhere in home", "XDG_CACHE_HOME", "~/.var/cache", "", JunkKind::caches, State::ok},
        {"downloads is the desktop", "", "", "XDG_DOWNLOAD_DIR=\"$HOME/Desktop\"\n", JunkKind::downloads,
         State::unsafe},
        {"downloads is home", "", "", "XDG_DOWNLOAD_DIR=\"$HOME\"\n", JunkKind::downloads, State::unsafe},
        {"downloads is home/", "", "", "XDG_DOWNLOAD_DIR=\"$HOME/\"\n", JunkKind::downloads, State::unsafe},
        {"downloads above home", "", "", "XDG_DOWNLOAD_DIR=\"$HOME/..\"\n", JunkKind::downloads,
         State::unsafe},
        // A refused root protects nothing: the cache inside it stays cleanable.
        {"cache kept when downloads is home", "", "", "XDG_DOWNLOAD_DIR=\"$HOME\"\n", JunkKind::caches,
         State::ok},
        {"cache kept when downloads is home/", "", "", "XDG_DOWNLOAD_DIR=\"$HOME/\"\n", JunkKind::caches,
         State::ok},
        {"cache kept when downloads is above home", "", "", "XDG_DOWNLOAD_DIR=\"$HOME/..\"\n",
         JunkKind::caches, State::ok},
        {"downloads renamed", "", "", "XDG_DOWNLOAD_DIR=\"$HOME/Tải về\"\n", JunkKind::downloads, State::ok},
        {"a user folder set to home is unused", "", "", "XDG_TEMPLATES_DIR=\"$HOME/\"\n", JunkKind::caches,
         State::ok},
        {"data home in Documents", "XDG_DATA_HOME", "~/Documents/data", "", JunkKind::trash, State::unsafe},
        // Else the whole downloads folder would be offered as one cache, past the downloads' age rules.
        {"downloads inside the cache", "", "", "XDG_DOWNLOAD_DIR=\"$HOME/.cache/dl\"\n", JunkKind::caches,
         State::unsafe},
        {"downloads is the cache", "", "", "XDG_DOWNLOAD_DIR=\"$HOME/.cache\"\n", JunkKind::caches,
         State::unsafe},
        {"cache inside downloads", "XDG_CACHE_HOME", "~/Downloads/.cache", "", JunkKind::caches,
         State::unsafe},
        // Else the user's trashed files are listed as caches, moved within the Trash and purged.
        {"cache is the Trash's files", "XDG_CACHE_HOME", "~/.local/share/Trash/files", "", JunkKind::caches,
         State::unsafe},
        {"cache is the Trash's records", "XDG_CACHE_HOME", "~/.local/share/Trash/info", "", JunkKind::caches,
         State::unsafe},
        {"cache holds the Trash", "XDG_CACHE_HOME", "~/.local/share", "", JunkKind::caches, State::unsafe},
        {"the Trash stays when the cache is in it", "XDG_CACHE_HOME", "~/.local/share/Trash/files", "",
         JunkKind::trash, State::ok},
        {"downloads hold the Trash", "XDG_DATA_HOME", "~/Downloads/data", "", JunkKind::downloads,
         State::unsafe},
        {"the Trash stays when downloads hold it", "XDG_DATA_HOME", "~/Downloads/data", "", JunkKind::trash,
         State::ok},
        {"downloads inside the Trash", "", "", "XDG_DOWNLOAD_DIR=\"$HOME/.local/share/Trash/files/dl\"\n",
         JunkKind::downloads, State::unsafe},
        {"cache beside the Trash", "XDG_CACHE_HOME", "~/.local/share/cache", "", JunkKind::caches, State::ok},
        // The state folder holds the open launch log: a root holding it would offer it as junk.
        {"state inside the cache", "XDG_STATE_HOME", "~/.cache/state", "", JunkKind::caches, State::unsafe},
        {"state is the cache", "XDG_STATE_HOME", "~/.cache", "", JunkKind::caches, State::unsafe},
        {"state inside downloads", "XDG_STATE_HOME", "~/Downloads/state", "", JunkKind::downloads,
         State::unsafe},
        {"data inside the cache", "XDG_DATA_HOME", "~/.cache/data", "", JunkKind::caches, State::unsafe},
        {"cache inside state", "XDG_CACHE_HOME", "~/.local/state/cache", "", JunkKind::caches, State::ok},
    };
    for (const Case& c : cases) {
        XdgHome x;
        // XDG_CONFIG_HOME is set so that the user-dirs.dirs file written for this case is the one
        // that gets read.
        x.env.insert(QStringLiteral("XDG_CONFIG_HOME"), x.t.path(QStringLiteral(".config")));
        x.t.write(QStringLiteral(".config/user-dirs.dirs"), c.userDirs);
        QString value = QString::fromUtf8(c.value);
        if (value.startsWith(u'~'))
            value = x.t.root() + value.mid(1);
        // An empty variable name means the case sets only user-dirs.dirs.
        if (*c.variable)
            x.env.insert(QString::fromUtf8(c.variable), value);
        EXPECT_EQ(x.layout().root(c.kind).state, c.expected) << c.name;
    }
}

TEST(JunkLayout, RootsAreComparedWithLinksResolved)
{
    // ~/.cache is a link to the Trash's files: the cache root is refused, with the Trash named.
    XdgHome x;
    const QString files = x.t.mkdir(QStringLiteral(".local/share/Trash/files"));
    ASSERT_TRUE(makeLink(files, x.t.path(QStringLiteral(".cache"))));
    const JunkLayout l = x.layout();
    EXPECT_EQ(l.root(JunkKind::caches).state, State::unsafe);
    // overlaps names the other root's path, here the Trash's files.
    EXPECT_EQ(l.root(JunkKind::caches).overlaps, l.root(JunkKind::trash).path);
    EXPECT_EQ(l.root(JunkKind::trash).state, State::ok);

    // ~/.local/state is a link to a folder in the cache.
    XdgHome y;
    const QString state = y.t.mkdir(QStringLiteral(".cache/state"));
    y.t.mkdir(QStringLiteral(".local"));
    // The state folder reached through a link still lies in the cache once resolved, so the cache
    // is refused.
    ASSERT_TRUE(makeLink(state, y.t.path(QStringLiteral(".local/state"))));
    EXPECT_EQ(y.layout().root(JunkKind::caches).state, State::unsafe);
}

TEST(JunkLayout, HomeAtTheRootFolderAllowsNothing)
{
    XdgDirs dirs;
    dirs.home = QStringLiteral("/");
    dirs.cacheHome = QStringLiteral("/.cache");
    dirs.dataHome = QStringLiteral("/.local/share");
    dirs.configHome = QStringLiteral("/.config");
    // With home at the root folder, every root is inside home and none is allowed.
    const JunkLayout l = JunkLayout::forXdg(dirs);
    for (JunkKind k : {JunkKind::caches, JunkKind::downloads, JunkKind::trash})
        EXPECT_EQ(l.root(k).state, State::unsafe) << rawValue(k).toStdString();
}

TEST(JunkLayout, ProbeFindsLinksOnTheWay)
{
    XdgHome x;
    const JunkLayout l = x.layout();
    // Before any folder exists, the Trash path is reported as missing.
    EXPECT_EQ(l.probe(JunkKind::trash).state, RootProbe::State::missing);
    x.t.mkdir(QStringLiteral("elsewhere/Trash/files"));
    x.t.mkdir(QStringLiteral(".local"));
    // .local/share becomes a link, so the Trash path now passes through it.
    ASSERT_TRUE(makeLink(x.t.path(QStringLiteral("elsewhere")), x.t.path(QStringLiteral(".local/share"))));
    const RootProbe p = l.probe(JunkKind::trash);
    EXPECT_EQ(p.state, RootProbe::State::link);
    // linkName is the last segment of the link found on the way, not the full path.
    EXPECT_EQ(p.linkName, QStringLiteral("share"));
    x.t.mkdir(QStringLiteral(".cache"));
    // A plain folder with no link on its way probes as ok.
    EXPECT_EQ(l.probe(JunkKind::caches).state, RootProbe::State::ok);
}
