/*
 * Tests parsing user-dirs.dirs text and building the XDG base and user folders from a home path
 * and an environment. Values that are not absolute are ignored in favour of defaults under home,
 * and trailing slashes are removed.
 */
#include "platform/xdg_dirs.h"

#include "test_support.h"

#include <gtest/gtest.h>

TEST(XdgDirs, ParsesUserDirs)
{
    // Cases: $HOME expands to the given home, escaped quotes are unescaped, a leading-space line
    // still parses, and the comment line is skipped.
    const QByteArray text = "# written by xdg-user-dirs-update\n"
                            "XDG_DESKTOP_DIR=\"$HOME/Bàn làm việc\"\n"
                            "XDG_DOWNLOAD_DIR=\"/data/dl/\"\n"
                            "XDG_TEMPLATES_DIR=\"$HOME/\"\n"
                            "XDG_MUSIC_DIR=\"$HOME/My \\\"Music\\\"\"\n"
                            "XDG_VIDEOS_DIR=relative\n"
                            "XDG_PICTURES_DIR=\"Pictures\"\n"
                            "  XDG_DOCUMENTS_DIR=\"$HOME/Docs\"";
    const QHash<QString, QString> dirs = parseUserDirs(text, QStringLiteral("/home/u"));
    EXPECT_EQ(dirs.value(QStringLiteral("DESKTOP")), QStringLiteral("/home/u/Bàn làm việc"));
    EXPECT_EQ(dirs.value(QStringLiteral("DOWNLOAD")), QStringLiteral("/data/dl"));
    // "$HOME/" collapses to the bare home path with no trailing slash.
    EXPECT_EQ(dirs.value(QStringLiteral("TEMPLATES")), QStringLiteral("/home/u"));
    EXPECT_EQ(dirs.value(QStringLiteral("MUSIC")), QStringLiteral("/home/u/My \"Music\""));
    EXPECT_EQ(dirs.value(QStringLiteral("DOCUMENTS")), QStringLiteral("/home/u/Docs"));
    // VIDEOS and PICTURES do not give absolute paths, so parsing leaves them out.
    EXPECT_FALSE(dirs.contains(QStringLiteral("VIDEOS")));
    EXPECT_FALSE(dirs.contains(QStringLiteral("PICTURES")));
}

TEST(XdgDirs, ReadsVariablesAndFallsBackToDefaults)
{
    // XDG_CONFIG_HOME points into the temporary tree so read finds this user-dirs.dirs file.
    TempTree t;
    t.write(QStringLiteral("conf/user-dirs.dirs"), "XDG_DOWNLOAD_DIR=\"$HOME/Tải về\"\n");
    QProcessEnvironment env;
    // A relative cache home is ignored, so cacheHome falls back to /home/u/.cache.
    env.insert(QStringLiteral("XDG_CACHE_HOME"), QStringLiteral("relative/cache"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("/srv/data/"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), t.path(QStringLiteral("conf")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), QStringLiteral("/home/u/.cache/state"));
    // Relative and empty entries are dropped and the trailing slash is removed, leaving two
    // folders.
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"),
               QStringLiteral("relative:/etc/xdg/xdg-ubuntu::/usr/share/conf/"));
    const XdgDirs d = XdgDirs::read(QStringLiteral("/home/u"), env);
    EXPECT_EQ(d.stateHome, QStringLiteral("/home/u/.cache/state"));
    EXPECT_EQ(d.cacheHome, QStringLiteral("/home/u/.cache"));
    EXPECT_EQ(d.dataHome, QStringLiteral("/srv/data"));
    EXPECT_EQ(d.userDirs.value(QStringLiteral("DOWNLOAD")), QStringLiteral("/home/u/Tải về"));
    EXPECT_EQ(d.userDirs.value(QStringLiteral("PICTURES")), QStringLiteral("/home/u/Pictures"));
    // Names the file does not set are filled from defaults, giving 8 in all, such as PICTURES as
    // /home/u/Pictures.
    EXPECT_EQ(d.userDirs.size(), 8);
    EXPECT_EQ(d.configDirs,
              QStringList({QStringLiteral("/etc/xdg/xdg-ubuntu"), QStringLiteral("/usr/share/conf")}));

    // An empty environment gives every default, with /etc/xdg as the only config dir.
    const XdgDirs bare = XdgDirs::read(QStringLiteral("/home/u"), QProcessEnvironment());
    EXPECT_EQ(bare.dataHome, QStringLiteral("/home/u/.local/share"));
    EXPECT_EQ(bare.configHome, QStringLiteral("/home/u/.config"));
    EXPECT_EQ(bare.stateHome, QStringLiteral("/home/u/.local/state"));
    EXPECT_EQ(bare.userDirs.value(QStringLiteral("DOWNLOAD")), QStringLiteral("/home/u/Downloads"));
    EXPECT_EQ(bare.configDirs, QStringList{QStringLiteral("/etc/xdg")});

    // Another home than this user's keeps to its own folders, whatever the environment says.
    EXPECT_EQ(XdgDirs::forHome(t.root()).configHome, t.root() + QStringLiteral("/.config"));
}
