/*
 * Gathers device-management and Activation Lock evidence into a LockStatus. read runs the
 * enrolment profiles tool and launchctl through Sources and keeps each output only when it looks
 * usable. It then hands them to evaluate, which parses them and calls readFiles for the
 * configuration folder and the hosts file. The parsers share line splitting through forEachLine
 * and trimming through trimSpacesAndTabs. The hosts matcher works by index into one fixed list, so
 * its results keep first-appearance order without duplicates. Unreadable input leaves values
 * unknown, absent or empty instead of failing, so callers can tell "not read" from "nothing
 * found".
 */
#include "security/lock_reader.h"

#include "platform/file_read.h"
#include "platform/plist_reader.h"
#include "platform/sysfs.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QVariantList>
#include <QVariantMap>

#include <array>

#include <unistd.h>

namespace LockReader {

namespace {

// The enrolment hosts in a fixed order, for matching words against them without building texts.
const std::array<QString, 6>& hostList()
{
    // Built once on first call; C++ initialises a function-local static exactly once even under
    // concurrent first calls. The order fixes the indices that hostIndex returns and that
    // parseHosts' seen flags use.
    static const std::array<QString, 6> hosts = {
        QStringLiteral("deviceenrollment.apple.com"),
        QStringLiteral("mdmenrollment.apple.com"),
        QStringLiteral("iprofiles.apple.com"),
        QStringLiteral("acmdm.apple.com"),
        QStringLiteral("gdmf.apple.com"),
        QStringLiteral("albert.apple.com"),
    };
    return hosts;
}

bool isLineBreak(char16_t c)
{
    // LF, VT, FF and CR (0x0A to 0x0D), NEL and the Unicode line and paragraph separators. CR LF
    // needs no case of its own: forEachLine drops the empty piece between the two.
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

template <typename Fn> void forEachLine(QStringView text, Fn fn)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    const QChar* d = text.data();
    // Runs one step past the end (i == n) so a last line with no break after it is still
    // delivered. Example: "a\r\nb" has breaks at 1 and 2; the piece from 2 to 2 is empty and
    // skipped, so fn sees "a" and "b".
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && !isLineBreak(d[i].unicode()))
            continue;
        // Skips empty pieces left by consecutive breaks or CR LF.
        if (i > start)
            fn(text.mid(start, i - start));
        start = i + 1;
    }
}

// A folder (links followed: /var is one on a Mac) whose entries can be looked up.
bool searchable(const QString& dir)
{
    // isDir follows symbolic links, and access with X_OK asks whether this process may search the
    // folder. A folder that exists but cannot be entered therefore counts as unread.
    return QFileInfo(dir).isDir() && ::access(QFile::encodeName(dir).constData(), X_OK) == 0;
}

QStringView trimSpacesAndTabs(QStringView s)
{
    // Only spaces and tabs are trimmed; a CR or other whitespace stays in the view.
    qsizetype b = 0, e = s.size();
    while (b < e && (s[b] == u' ' || s[b] == u'\t'))
        ++b;
    while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t'))
        --e;
    return s.mid(b, e - b);
}

TriState stateOf(const QString& value)
{
    // Prefix match on an already lower-cased value, so "yes (user approved)" is yes. Anything
    // else, including an empty value, is unknown.
    if (value.startsWith(QStringLiteral("yes")))
        return TriState::yes;
    if (value.startsWith(QStringLiteral("no")))
        return TriState::no;
    return TriState::unknown;
}

// Lower-casing never turns a letter outside ASCII into one of the hosts' letters, so a word is one
// of them exactly when it is all ASCII and equal to it in any letter case.
int hostIndex(QStringView word)
{
    const auto& hosts = hostList();
    // Lengths are compared first; then only A to Z in the word are folded before comparing.
    // Example: "GDMF.Apple.com" matches index 4.
    for (size_t h = 0; h < hosts.size(); ++h) {
        const QString& host = hosts[h];
        if (host.size() != word.size())
            continue;
        bool same = true;
        for (qsizetype i = 0; i < word.size() && same; ++i) {
            char16_t c = word[i].unicode();
            if (c >= u'A' && c <= u'Z')
                c = char16_t(c - u'A' + u'a');
            same = c == host[i].unicode();
        }
        if (same)
            return int(h);
    }
    // No host matched.
    return -1;
}

// Walks maps and lists depth-first, recording every map key in lower case with its value. The
// first key met in this walk wins, with each map visited in QVariantMap's key order. Values of
// other types end the descent.
void flatten(const QVariant& value, QHash<QString, QVariant>& table)
{
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            const QString key = it.key().toLower();
            // Keys that differ only in letter case collapse to one entry, and the first one kept
            // wins.
            if (!table.contains(key))
                table.insert(key, it.value());
            flatten(it.value(), table);
        }
    } else if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant& item : value.toList())
            flatten(item, table);
    }
}

// Only booleans and these number types count as flags. A string such as "true" does not, so it
// leaves the flag absent.
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

const QSet<QString>& enrollHosts()
{
    // Same hosts as hostList, as a set for lookups by whole name.
    static const QSet<QString> hosts(hostList().begin(), hostList().end());
    return hosts;
}

const QSet<QString>& mdmDaemons()
{
    // Matched exactly, including letter case, against the labels parseDisabled extracts.
    static const QSet<QString> labels = {
        QStringLiteral("com.apple.ManagedClient.enroll"),
        QStringLiteral("com.apple.ManagedClient"),
        QStringLiteral("com.apple.ManagedClient.startup"),
        QStringLiteral("com.apple.mdmclient.daemon"),
        QStringLiteral("com.apple.ManagedClient.cloudconfigurationd"),
        QStringLiteral("com.apple.cloudconfigurationd"),
    };
    return labels;
}

// The views point into text, so the caller must keep that string alive while using them.
QList<QStringView> lines(QStringView text)
{
    QList<QStringView> out;
    forEachLine(text, [&](QStringView line) { out.append(line); });
    return out;
}

LockStatus read(const std::optional<QString>& activationRaw, const Sources& sources)
{
    // The two tools run one after the other, each bounded by kToolTimeout.
    const ToolResult profiles = sources.run(
        kProfilesTool, {QStringLiteral("status"), QStringLiteral("-type"), QStringLiteral("enrollment")},
        kToolTimeout);
    const ToolResult launchctl = sources.run(
        kLaunchctlTool, {QStringLiteral("print-disabled"), QStringLiteral("system")}, kToolTimeout);

    std::optional<QString> profilesOut;
    // An output is kept only on exit code 0. launchctl must also show its disabled-services
    // heading; otherwise its output counts as not read, not as "nothing disabled".
    if (profiles.code == 0)
        profilesOut = profiles.out;
    std::optional<QString> launchctlOut;
    if (launchctl.code == 0 && launchctl.out.contains(QStringLiteral("disabled services")))
        launchctlOut = launchctl.out;

    // evaluate reads the folder and hosts file under sources.root, so tests can point it at a
    // prepared tree.
    LockStatus status = evaluate(profilesOut, launchctlOut, Sysfs::at(sources.root, kConfigDir),
                                 Sysfs::at(sources.root, kHostsPath), sources.now());
    // On failure, the tool's combined output replaces the empty raw text so mdmExplain has
    // something to show.
    if (profiles.code != 0)
        status.mdmRaw = (profiles.out + profiles.err).trimmed();
    status.mdmLaunchError = profiles.launchError;
    status.activationRaw = activationRaw;
    status.activation = parseActivation(activationRaw);
    // Stamped again after all reading, overwriting the stamp evaluate set.
    status.checkedAt = sources.now();
    return status;
}

LockStatus evaluate(const std::optional<QString>& profilesOut, const std::optional<QString>& launchctlOut,
                    const QString& dir, const QString& hostsPath, const QDateTime& now)
{
    LockStatus s;
    s.checkedAt = now;
    if (profilesOut) {
        const Profiles p = parseProfiles(*profilesOut);
        s.dep = p.dep;
        s.mdm = p.mdm;
        s.mdmUserApproved = p.userApproved;
        s.mdmRaw = profilesOut->trimmed();
        // The output counts as read only if a DEP or MDM line gave yes or no. An output with
        // neither leaves profilesRead false.
        s.sig.profilesRead = p.dep != TriState::unknown || p.mdm != TriState::unknown;
    }
    if (launchctlOut) {
        s.sig.launchctlRead = true;
        s.sig.disabledDaemons = parseDisabled(*launchctlOut);
    }
    // The files are read whatever the tool outputs were.
    readFiles(dir, hostsPath, s.sig);
    return s;
}

Profiles parseProfiles(const QString& text)
{
    Profiles p;
    // Later lines overwrite earlier ones. Example: "Enrolled via DEP: Yes" sets dep yes; "MDM
    // enrollment: Yes (User Approved)" sets mdm yes and userApproved. The "dep" test runs first.
    for (QStringView raw : text.tokenize(u'\n', Qt::SkipEmptyParts)) {
        const QStringView line = trimSpacesAndTabs(raw);
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        // Split at the first colon only, so colons inside the value survive.
        const QString key = line.left(colon).toString().toLower();
        const QString value = trimSpacesAndTabs(line.mid(colon + 1)).toString().toLower();
        if (key.contains(QStringLiteral("dep"))) {
            p.dep = stateOf(value);
        } else if (key.contains(QStringLiteral("mdm enrollment"))) {
            p.mdm = stateOf(value);
            p.userApproved = value.contains(QStringLiteral("user approved"));
        }
    }
    return p;
}

QStringList parseDisabled(const QString& text)
{
    QStringList out;
    // Example: the line "com.apple.ManagedClient.enroll" => disabled adds that label. A rest
    // holding "true" also counts, and a repeated label is added once.
    forEachLine(text, [&](QStringView raw) {
        const QStringView line = trimSpacesAndTabs(raw);
        if (!line.startsWith(u'"'))
            return;
        // The label ends at the next quote; a line whose quote never closes is skipped.
        const qsizetype close = line.indexOf(u'"', 1);
        if (close < 0)
            return;
        const QString label = line.mid(1, close - 1).toString();
        const QString rest = line.mid(close + 1).toString().toLower();
        if (mdmDaemons().contains(label) &&
            (rest.contains(QStringLiteral("disabled")) || rest.contains(QStringLiteral("true"))) &&
            !out.contains(label))
            out.append(label);
    });
    return out;
}

void readFiles(const QString& dir, const QString& hostsPath, MDMSignals& sig)
{
    const auto inDir = [&dir](const QString& name) { return dir + u'/' + name; };

    // Without the folder (on any system but macOS) a missing file says nothing.
    sig.configRead = searchable(dir);

    // The record's presence alone sets recordFound, even if the file then cannot be read or
    // parsed.
    const QString record = inDir(kRecordFile);
    if (QFileInfo::exists(record)) {
        sig.recordFound = true;
        if (const std::optional<QByteArray> bytes = FileRead::regular(record, PlistReader::kMaxBytes + 1)) {
            const CloudRecord r = parseCloudRecord(*bytes);
            // Both names pass through cleanOrg before they are shown.
            sig.org = r.org ? std::optional<QString>(cleanOrg(*r.org)) : std::nullopt;
            sig.configURL = r.url ? std::optional<QString>(cleanOrg(*r.url)) : std::nullopt;
            sig.isMandatory = r.mandatory;
            sig.unremovable = r.unremovable;
            sig.supervised = r.supervised;
        }
    }

    // Cleared first so a reused MDMSignals does not keep markers from an earlier reading. Markers
    // keep kActivationMarkers' order.
    sig.activationRecord.clear();
    for (const QString& marker : kActivationMarkers)
        if (QFileInfo::exists(inDir(marker)))
            sig.activationRecord.append(marker);

    sig.prelogin = QFileInfo::exists(inDir(kPreloginFile));

    // On failure this returns early, leaving hostsRead and hostsBlocked as they were.
    const std::optional<QByteArray> hosts = FileRead::regular(hostsPath, kMaxHostsBytes);
    if (!hosts)
        return;
    sig.hostsRead = true;
    sig.hostsBlocked = parseHosts(QString::fromUtf8(*hosts));
}

CloudRecord parseCloudRecord(const QByteArray& data)
{
    const PlistValueRead parsed = PlistReader::parse(data);
    // Not a property list: every field stays absent.
    if (!parsed.value)
        return {};
    QHash<QString, QVariant> table;
    flatten(*parsed.value, table);

    // Yields only a string value with something besides spaces and tabs. The string is returned
    // untrimmed, and keys are lower-cased to match flatten's table.
    const auto str = [&table](const char* key) -> std::optional<QString> {
        const QVariant v = table.value(QString::fromLatin1(key).toLower());
        if (v.typeId() != QMetaType::QString)
            return std::nullopt;
        const QString s = v.toString();
        if (trimSpacesAndTabs(s).isEmpty())
            return std::nullopt;
        return s;
    };
    // The first listed key holding a boolean or number wins. For supervision, SupervisionEnabled
    // is tried before IsSupervised.
    const auto flag = [&table](std::initializer_list<const char*> keys) -> std::optional<bool> {
        for (const char* key : keys) {
            const QVariant v = table.value(QString::fromLatin1(key).toLower());
            if (isNumber(v))
                return v.toBool();
        }
        return std::nullopt;
    };

    CloudRecord r;
    r.org = str("OrganizationName");
    r.url = str("ConfigurationURL");
    r.mandatory = flag({"IsMandatory"});
    r.unremovable = flag({"IsMDMUnremovable"});
    r.supervised = flag({"SupervisionEnabled", "IsSupervised"});
    return r;
}

QStringList parseHosts(QStringView text)
{
    QStringList out;
    std::array<bool, 6> seen{};
    forEachLine(text, [&](QStringView line) {
        // Everything from '#' on is a comment.
        const qsizetype hash = line.indexOf(u'#');
        if (hash >= 0)
            line = line.left(hash);
        bool first = true;
        qsizetype i = 0;
        const qsizetype n = line.size();
        while (i < n) {
            while (i < n && (line[i] == u' ' || line[i] == u'\t'))
                ++i;
            const qsizetype start = i;
            while (i < n && line[i] != u' ' && line[i] != u'\t')
                ++i;
            // Only trailing blanks were left.
            if (i == start)
                break;
            if (first) {
                // The address is not checked, so a mapping to any address counts.
                first = false; // the address, whatever it is
                continue;
            }
            QStringView word = line.mid(start, i - start);
            if (word.endsWith(u'.'))
                word.chop(1);
            const int h = hostIndex(word);
            // seen spans all lines, so a host mapped twice is listed once.
            if (h >= 0 && !seen[size_t(h)]) {
                seen[size_t(h)] = true;
                out.append(hostList()[size_t(h)]);
            }
        }
    });
    return out;
}

TriState parseActivation(const std::optional<QString>& text)
{
    if (!text)
        return TriState::unknown;
    const QString lower = text->toLower();
    // Tested before "enabled", so a text holding both words reads as no.
    if (lower.contains(QStringLiteral("disabled")))
        return TriState::no;
    if (lower.contains(QStringLiteral("enabled")))
        return TriState::yes;
    return TriState::unknown;
}

} // namespace LockReader
