/*
 * Checks DesktopEntry::parse on .desktop text, the lookups on its result, and DesktopEntries::read
 * on files. Parsing keeps only the keys of the [Desktop Entry] group and decodes escapes.
 * localized picks a localised key, startsAtLogin reads Hidden and X-GNOME-Autostart-enabled, and
 * program takes the first word of Exec.
 */
#include "platform/desktop_entry.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QFile>

TEST(DesktopEntry, ReadsTheMainGroupOnly)
{
    // The text mixes CRLF and LF endings, and has a key before any group, a padded key and value,
    // escapes, comments, malformed lines, a repeated key and a second group.
    const DesktopEntry e = DesktopEntry::parse("# a comment\r\n"
                                               "Name=before any group\n"
                                               "[Desktop Entry]\r\n"
                                               "  Name = Đồng bộ  \r\n"
                                               "Name[vi]=Đồng bộ tệp\n"
                                               "Comment=one\\stwo\\nthree\\tfour\\rfive\\\\six\\;seven\\\n"
                                               "\n"
                                               "   # indented comment\n"
                                               "no equals sign\n"
                                               "=no key\n"
                                               "Exec=first\n"
                                               "Exec=second\n"
                                               "[Desktop Action New]\n"
                                               "Name=New window\n"
                                               "Icon=other");
    EXPECT_EQ(e.value(QStringLiteral("Name")), u8("Đồng bộ"));
    EXPECT_EQ(e.value(QStringLiteral("Name[vi]")), u8("Đồng bộ tệp"));
    EXPECT_EQ(e.value(QStringLiteral("Comment")),
              QStringLiteral("one two\nthree\tfour\rfive\\six\\;seven\\"));
    // For a repeated key, the later value wins.
    EXPECT_EQ(e.value(QStringLiteral("Exec")), QStringLiteral("second"));
    EXPECT_FALSE(e.keys.contains(QStringLiteral("Icon")));
    // The four keys are Name, Name[vi], Comment and Exec. Lines without '=', with an empty key, or
    // in another group add nothing.
    EXPECT_EQ(e.keys.size(), 4);
}

TEST(DesktopEntry, LocalisedNames)
{
    // For vi and VN, the lookup order is Name[vi_VN], then Name[vi], then Name. Name[vi_FR]
    // matches neither, and with no Name at all the result is empty.
    const struct {
        const char* text;
        const char* vi;
    } cases[] = {
        {"Name=Sync\nName[vi]=Đồng bộ\nName[vi_VN]=Đồng bộ VN\n", "Đồng bộ VN"},
        {"Name=Sync\nName[vi]=Đồng bộ\nName[fr]=Synchro\n", "Đồng bộ"},
        {"Name=Sync\nName[vi_FR]=Khác\n", "Sync"},
        {"Name[vi]=Chỉ tiếng Việt\n", "Chỉ tiếng Việt"},
        {"Comment=x\n", ""},
    };
    for (const auto& c : cases) {
        const DesktopEntry e = DesktopEntry::parse(QByteArray("[Desktop Entry]\n") + c.text);
        EXPECT_EQ(e.localized(QStringLiteral("Name"), QStringLiteral("vi"), QStringLiteral("VN")), u8(c.vi))
            << c.text;
    }
}

TEST(DesktopEntry, StartsAtLoginAndProgram)
{
    const struct {
        const char* text;
        bool starts;
        const char* program;
    } cases[] = {
        {"Exec=/usr/bin/sync-client --background %U", true, "/usr/bin/sync-client"},
        {"Exec=  nextcloud\t--background", true, "nextcloud"},
        {"Exec=\"/opt/My App/run\" --min", true, "/opt/My App/run"},
        {"Exec=\"/opt/a \\\\\"b\\\\\" \\\\$HOME\"", true, "/opt/a \"b\" $HOME"},
        {"Exec=\"/opt/never closed", true, ""},
        {"Exec=/opt/my\\sapp", true, "/opt/my"},
        {"Hidden=true\nExec=x", false, "x"},
        {"Hidden=1", false, ""},
        {"Hidden=false", true, ""},
        {"Hidden=True", true, ""},
        {"X-GNOME-Autostart-enabled=false", false, ""},
        {"X-GNOME-Autostart-enabled=0", false, ""},
        {"X-GNOME-Autostart-enabled=true", true, ""},
        {"", true, ""},
    };
    for (const auto& c : cases) {
        const DesktopEntry e = DesktopEntry::parse(QByteArray("[Desktop Entry]\n") + c.text);
        EXPECT_EQ(e.startsAtLogin(), c.starts) << c.text;
        EXPECT_EQ(e.program(), u8(c.program)) << c.text;
    }
    // Keys of another group say nothing about the entry.
    EXPECT_TRUE(DesktopEntry::parse("[Desktop Entry]\nExec=x\n[Other]\nHidden=true\n").startsAtLogin());
}

TEST(DesktopEntry, ReadsOnlySmallRegularFiles)
{
    TempTree t;
    const QString small = t.write(QStringLiteral("a.desktop"), "[Desktop Entry]\nName=A\n");
    const DesktopEntryRead read = DesktopEntries::read(small);
    ASSERT_TRUE(read.entry.has_value());
    EXPECT_EQ(read.entry->value(QStringLiteral("Name")), QStringLiteral("A"));

    QByteArray big("[Desktop Entry]\nName=B\n");
    // kMaxBytes of padding after the header puts the file over the limit, so it is refused with a
    // reason in skip.
    big.append(QByteArray(DesktopEntries::kMaxBytes, '#'));
    const DesktopEntryRead large = DesktopEntries::read(t.write(QStringLiteral("b.desktop"), big));
    EXPECT_FALSE(large.entry.has_value());
    EXPECT_FALSE(large.skip.isEmpty());
    // A directory and a missing path both give no entry.
    EXPECT_FALSE(DesktopEntries::read(t.mkdir(QStringLiteral("c.desktop"))).entry.has_value());
    EXPECT_FALSE(DesktopEntries::read(t.path(QStringLiteral("missing.desktop"))).entry.has_value());
}
