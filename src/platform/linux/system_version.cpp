/*
 * Finds a human-readable name of the running Linux distribution from os-release files, falling
 * back to "Linux".
 */
#include "platform/system_version.h"

#include "platform/sysfs.h"

namespace {

// A shell-style value: double or single quotes removed, backslash escapes undone inside double quotes.
QString unquote(QByteArrayView raw)
{
    const QByteArrayView v = raw.trimmed();
    if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'')
        return QString::fromUtf8(v.sliced(1, v.size() - 2));
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') {
        QByteArray out;
        const QByteArrayView in = v.sliced(1, v.size() - 2);
        for (qsizetype i = 0; i < in.size(); ++i) {
            // A backslash drops itself and keeps the next byte, so \" inside double quotes becomes
            // "; a final lone backslash is kept.
            if (in[i] == '\\' && i + 1 < in.size())
                ++i;
            out.append(in[i]);
        }
        return QString::fromUtf8(out);
    }
    return QString::fromUtf8(v);
}

} // namespace

QString parseOsReleaseName(QByteArrayView text)
{
    QString pretty, name, version;
    for (QByteArrayView line : Sysfs::lines(text)) {
        const qsizetype eq = line.indexOf('=');
        // Lines with no key before '=' and comment lines are skipped; a repeated key keeps its
        // last value.
        if (eq <= 0 || line.trimmed().startsWith('#'))
            continue;
        const QByteArrayView key = line.first(eq).trimmed();
        const QString value = unquote(line.sliced(eq + 1));
        if (key == "PRETTY_NAME")
            pretty = value;
        else if (key == "NAME")
            name = value;
        else if (key == "VERSION")
            version = value;
    }
    // PRETTY_NAME wins; otherwise NAME is followed by a space and VERSION, e.g. "Foo" and "2" give
    // "Foo 2".
    if (!pretty.trimmed().isEmpty())
        return pretty.trimmed();
    if (name.trimmed().isEmpty())
        return {};
    return version.trimmed().isEmpty() ? name.trimmed() : name.trimmed() + u' ' + version.trimmed();
}

SystemVersion systemVersion(const QString& root)
{
    SystemVersion v;
    // /etc/os-release comes first; the second file is tried only when the first is missing or
    // yields no name.
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        if (const auto text = Sysfs::read(Sysfs::at(root, QString::fromLatin1(path)))) {
            v.name = parseOsReleaseName(*text);
            if (!v.name.isEmpty())
                break;
        }
    }
    if (v.name.isEmpty())
        v.name = QStringLiteral("Linux");
    return v;
}
