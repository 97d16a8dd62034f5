/*
 * Turns a Vietnamese source text into the text the interface shows. It looks up the English
 * translation when English is active, fills the arguments in and replaces the {app} and {by}
 * placeholders. The language flag is process-wide, and inLanguage can override it for one thread.
 * The English table is parsed once from a .strings-style resource. When English is off, L passes
 * an empty table, so the file is never read. English output with arguments then has "1 <plural>"
 * mended to the singular.
 */
#include "foundation/lang.h"

#include "foundation/app_bundle.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

namespace {

// The process-wide interface language, set by setEn. It holds only this flag and publishes no
// other data, so relaxed ordering is enough.
std::atomic<bool> g_english{false};
// A per-thread override that wins over g_english in en(). When it is empty, the thread follows
// g_english.
thread_local std::optional<bool> t_english; // set only within inLanguage

const QString kApp = QStringLiteral("Kelvaro");
const QString kBy = QStringLiteral("by Quenmart");

// Fills "%1$@"-style placeholders in one pass: an argument is never scanned again.
QString fillPositional(const QString& text, const QList<LArg>& args)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == u'%') {
            qsizetype j = i + 1;
            // Only ASCII digits count as the index, so other Unicode digits leave the '%' as
            // literal text.
            while (j < text.size() && text[j].isDigit() && text[j].unicode() < 128)
                ++j;
            if (j > i + 1 && j + 1 < text.size() && text[j] == u'$' && text[j + 1] == u'@') {
                bool ok = false;
                const int n = text.mid(i + 1, j - i - 1).toInt(&ok);
                // An index of zero or one past the argument count is copied through unchanged. For
                // example, "%2$@ of %1$@" with ("3", "10") gives "10 of 3", but "%3$@" with two
                // arguments stays as "%3$@".
                if (ok && n >= 1 && n <= args.size()) {
                    out += args[n - 1].text();
                    i = j + 2;
                    continue;
                }
            }
        }
        out += text[i];
        ++i;
    }
    return out;
}

QString fillSequential(const QString& text, const QList<LArg>& args)
{
    QString out;
    out.reserve(text.size());
    qsizetype next = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        // Each "%@" takes the next argument in order. Once the arguments run out, any further "%@"
        // is copied literally. For example, "%@ of %@" with (3, 10) gives "3 of 10".
        if (next < args.size() && text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'@') {
            out += args[next++].text();
            i += 2;
            continue;
        }
        out += text[i];
        ++i;
    }
    return out;
}

const QRegularExpression& pluralFix()
{
    // Turns a lone "1 <word>s" into the singular: "1 files" gives "1 file". The look-behind stops
    // the match after a digit, dot or comma, so "11 files" and "2.1 files" are left alone.
    static const QRegularExpression re(QStringLiteral(R"((?<![\d.,])1 ([a-z]+[^s])s\b)"));
    return re;
}

// Words whose plural adds "es" to a singular in "ss", "x" or "sh" ("1 passes"): the general mending
// would leave the "e".
const QRegularExpression& pluralEsFix()
{
    static const QRegularExpression re(QStringLiteral(R"((?<![\d.,])1 ([a-z]*(?:ss|x|sh))es\b)"));
    return re;
}

// Accepts only the escapes \n, \t, \r, \" and \\. Any other escape, or a string with no closing
// quote, returns false, and the caller then drops the whole table.
bool readEscaped(const QByteArray& bytes, qsizetype& i, QByteArray& out)
{
    // i points just past the opening quote.
    while (i < bytes.size()) {
        const char c = bytes[i++];
        if (c == '"')
            return true;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i >= bytes.size())
            return false;
        const char e = bytes[i++];
        switch (e) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '"':
            out += '"';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            return false;
        }
    }
    return false;
}

void skipSpaceAndComments(const QByteArray& bytes, qsizetype& i, bool& bad)
{
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
        } else if (bytes.mid(i, 2) == "//") {
            while (i < bytes.size() && bytes[i] != '\n')
                ++i;
        } else if (bytes.mid(i, 2) == "/*") {
            const qsizetype end = bytes.indexOf("*/", i + 2);
            if (end < 0) {
                // An unclosed block comment is reported through bad rather than treated as the end
                // of the input.
                bad = true;
                return;
            }
            i = end + 2;
        } else {
            return;
        }
    }
}

} // namespace

namespace Lang {

bool en()
{
    // A thread inside inLanguage sees its own choice, and every other thread sees the global flag.
    return t_english ? *t_english : g_english.load(std::memory_order_relaxed);
}
void setEn(bool english)
{
    g_english.store(english, std::memory_order_relaxed);
}

QString inLanguage(bool english, const std::function<QString()>& make)
{
    // The destructor puts the saved value back even if make throws. A nested inLanguage therefore
    // restores the outer override, not an empty one.
    struct Restore {
        std::optional<bool> saved;
        ~Restore() { t_english = saved; }
    } restore{std::exchange(t_english, english)};
    return make();
}

QString tablePath()
{
    return AppBundle::resource(QStringLiteral("translations/en.strings"));
}

TranslationTable parseStrings(const QByteArray& bytes)
{
    TranslationTable table;
    qsizetype i = 0;
    bool bad = false;
    QByteArray key, value;
    while (true) {
        skipSpaceAndComments(bytes, i, bad);
        if (bad)
            return {};
        if (i >= bytes.size())
            break;
        key.clear();
        value.clear();
        if (bytes[i++] != '"' || !readEscaped(bytes, i, key))
            return {};
        skipSpaceAndComments(bytes, i, bad);
        if (bad || i >= bytes.size() || bytes[i++] != '=')
            return {};
        skipSpaceAndComments(bytes, i, bad);
        if (bad || i >= bytes.size() || bytes[i++] != '"' || !readEscaped(bytes, i, value))
            return {};
        skipSpaceAndComments(bytes, i, bad);
        if (bad || i >= bytes.size() || bytes[i++] != ';')
            return {};
        // Keys are stored in NFC, and translate normalizes the source the same way. Composed and
        // decomposed Vietnamese accents therefore find the same entry. A repeated key keeps the
        // last value, because QHash::insert replaces it.
        table.insert(QString::fromUtf8(key).normalized(QString::NormalizationForm_C),
                     QString::fromUtf8(value));
    }
    return table;
}

TranslationTable load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return parseStrings(f.readAll());
}

const TranslationTable& table()
{
    static std::once_flag once;
    static TranslationTable loaded;
    // The file is read only once. A missing or malformed file leaves an empty table for the rest
    // of the run, and loading is not tried again.
    std::call_once(once, [] { loaded = load(tablePath()); });
    return loaded;
}

bool systemIsVietnamese(const QStringList& preferredLanguages)
{
    // The first tag in preference order that is Vietnamese or English decides the answer, and tags
    // in other languages are skipped. For example, ["fr-FR", "vi-VN", "en"] gives true, and an
    // empty list gives false.
    for (const QString& tag : preferredLanguages) {
        const QString lower = tag.toLower();
        if (lower == u"vi" || lower.startsWith(u"vi-") || lower.startsWith(u"vi_"))
            return true;
        if (lower == u"en" || lower.startsWith(u"en-") || lower.startsWith(u"en_"))
            return false;
    }
    return false;
}

bool systemIsVietnamese()
{
    return systemIsVietnamese(QLocale::system().uiLanguages());
}

bool resolve(AppLang lang)
{
    switch (lang) {
    case AppLang::vi:
        return false;
    case AppLang::en:
        return true;
    case AppLang::automatic:
        break;
    }
    // Returns true for English. The automatic setting picks English unless the system prefers
    // Vietnamese.
    return !systemIsVietnamese();
}

QString tableKey(const QString& text, const QString& context)
{
    // For example, "Open" with the context "menu" is keyed "Open|menu".
    return context.isEmpty() ? text : text + u'|' + context;
}

QString translate(const TranslationTable& table, bool english, const QString& source, const QList<LArg>& args,
                  const QString& context)
{
    QString text = source;
    if (english) {
        const QString key = source.normalized(QString::NormalizationForm_C);
        auto hit = table.constFind(tableKey(key, context));
        // A context entry that is missing falls back to the plain text's entry, so a context only
        // needs a line of its own where the meanings differ.
        if (hit == table.constEnd() && !context.isEmpty())
            hit = table.constFind(key);
        if (hit != table.constEnd())
            text = *hit;
    }
    if (!args.isEmpty()) {
        // Positional filling is chosen only when "%1$@" appears. A text that uses "%2$@" without
        // "%1$@" is therefore filled sequentially.
        text = text.contains(u"%1$@") ? fillPositional(text, args) : fillSequential(text, args);
    }
    if (text.contains(u'{')) {
        text.replace(QStringLiteral("{app}"), kApp);
        text.replace(QStringLiteral("{by}"), kBy);
    }
    if (english && !args.isEmpty()) {
        // The "es" fix must run first. Otherwise the general fix would turn "1 passes" into "1
        // passe", whose missing "s" the es pattern could no longer match.
        text.replace(pluralEsFix(), QStringLiteral("1 \\1"));
        text.replace(pluralFix(), QStringLiteral("1 \\1"));
    }
    return text;
}

} // namespace Lang

QString L(QAnyStringView text)
{
    return L(text, QList<LArg>{});
}

namespace {

QString inInterfaceLanguage(QAnyStringView text, const QList<LArg>& args, const QString& context)
{
    const bool english = Lang::en();
    // When English is off, this empty table is passed instead, so Lang::table() and its file read
    // never happen.
    static const TranslationTable empty;
    return Lang::translate(english ? Lang::table() : empty, english, text.toString(), args, context);
}

} // namespace

QString L(QAnyStringView text, const QList<LArg>& args)
{
    return inInterfaceLanguage(text, args, {});
}

QString L(const LContext& context, QAnyStringView text)
{
    return inInterfaceLanguage(text, {}, context.name());
}

QString L(const LContext& context, QAnyStringView text, const QList<LArg>& args)
{
    return inInterfaceLanguage(text, args, context.name());
}
