/*
 * Parses desktop entry files. parse keeps only the keys of the [Desktop Entry] group, with escapes
 * undone. The accessors read localized values, booleans, the autostart state and the program named
 * by Exec. DesktopEntries::read loads a size-bounded regular file and says why when it cannot.
 */
#include "platform/desktop_entry.h"

#include "platform/file_read.h"

#include <QStringList>

namespace {

const QString kMainGroup = QStringLiteral("[Desktop Entry]");

// The value with its escapes undone; an unknown escape stays as written, so Exec's own quoting
// still sees it.
QString unescaped(QStringView raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // A lone backslash at the very end is kept as written.
        if (raw[i] != u'\\' || i + 1 == raw.size()) {
            out += raw[i];
            continue;
        }
        const QChar next = raw[++i];
        if (next == u's')
            out += u' ';
        else if (next == u'n')
            out += u'\n';
        else if (next == u't')
            out += u'\t';
        else if (next == u'r')
            out += u'\r';
        else if (next == u'\\')
            out += u'\\';
        else
            out += QStringView(raw).mid(i - 1, 2);
    }
    return out;
}

} // namespace

DesktopEntry DesktopEntry::parse(const QByteArray& text)
{
    DesktopEntry entry;
    bool inMain = false;
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Any other group header switches key collection off until the main group header
            // appears again.
            inMain = line == kMainGroup;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // eq <= 0 skips lines without '=' and lines that begin with it, since their key would be
        // empty.
        if (!inMain || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        entry.keys.insert(key, unescaped(QStringView(line).mid(eq + 1).trimmed()));
    }
    return entry;
}

QString DesktopEntry::localized(const QString& key, const QString& language, const QString& country) const
{
    // For key Name, language de and country AT, the lookup tries Name[de_AT], then Name[de], then
    // plain Name.
    for (const QString& locale : {language + u'_' + country, language}) {
        const auto it = keys.constFind(key + u'[' + locale + u']');
        if (it != keys.cend())
            return *it;
    }
    return value(key);
}

std::optional<bool> DesktopEntry::boolean(const QString& key) const
{
    const QString v = value(key);
    // Only these exact spellings count; "True" or an empty value give nullopt.
    if (v == u"true" || v == u"1")
        return true;
    if (v == u"false" || v == u"0")
        return false;
    return std::nullopt;
}

bool DesktopEntry::startsAtLogin() const
{
    // Absent keys mean the entry starts at login. Only Hidden=true or the GNOME flag set to false
    // stop it.
    return boolean(QStringLiteral("Hidden")) != true &&
           boolean(QStringLiteral("X-GNOME-Autostart-enabled")) != false;
}

QString DesktopEntry::program() const
{
    const QString exec = value(QStringLiteral("Exec")).trimmed();
    // Unquoted, the program is the text up to the first space or tab: "app %u" gives "app".
    if (!exec.startsWith(u'"')) {
        qsizetype end = 0;
        while (end < exec.size() && exec[end] != u' ' && exec[end] != u'\t')
            ++end;
        return exec.left(end);
    }
    // Inside quotes a backslash keeps the next of " ` $ \ as it is.
    QString out;
    // Reading starts after the opening quote. A quote that is never closed gives an empty string.
    for (qsizetype i = 1; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (c == u'"')
            return out;
        // A backslash before any other character is kept together with that character.
        if (c == u'\\' && i + 1 < exec.size() && QStringView(u"\"`$\\").contains(exec[i + 1]))
            out += exec[++i];
        else
            out += c;
    }
    return {};
}

namespace DesktopEntries {

DesktopEntryRead read(const QString& path)
{
    // Files that are missing, not regular or too large give no entry and a reason instead.
    const std::optional<QByteArray> bytes = FileRead::regular(path, kMaxBytes);
    if (!bytes)
        return {std::nullopt, QStringLiteral("not a readable regular file of at most 256 KiB")};
    return {DesktopEntry::parse(*bytes), {}};
}

} // namespace DesktopEntries
