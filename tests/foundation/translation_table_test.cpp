/*
 * Checks the English translation table and the source code against each other, reading both
 * straight from the source tree under KELVARO_SOURCE_DIR. One test finds keys in the table file
 * with a regular expression and requires each key to be written once. Another feeds snippets to
 * LiteralReader to fix how L(...) literals are read and joined. The rest load the table with
 * Lang::load and require three things: every translatable literal under src has an entry, a text
 * keyed by context has no bare entry, and texts that name a result button quote that button's
 * English title.
 */
#include "foundation/lang.h"
#include "literal_reader.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace {

// Gives an empty string when the file cannot be opened, so a missing table makes the isEmpty
// assertions below fail instead of throwing.
QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

const QString kTablePath = QStringLiteral(KELVARO_SOURCE_DIR "/resources/translations/en.strings");

} // namespace

TEST(TranslationTable, EveryKeyStandsOnce)
{
    // The table is merged line by line from many changes: a key written twice would let the
    // later entry win silently.
    static const QRegularExpression entry(QStringLiteral(R"re(^"((?:[^"\\]|\\.)*)"\s*=)re"),
                                          QRegularExpression::MultilineOption);
    // Each match captures the quoted key at the start of a line, up to the "=", with escaped
    // characters such as \" allowed inside; the count per key shows duplicates.
    QHash<QString, int> seen;
    auto it = entry.globalMatch(readText(kTablePath));
    while (it.hasNext())
        ++seen[it.next().captured(1)];
    // Without this an unreadable or misparsed table would pass, since an empty hash has no counts
    // above one.
    ASSERT_FALSE(seen.isEmpty());
    for (auto i = seen.cbegin(); i != seen.cend(); ++i)
        EXPECT_EQ(i.value(), 1) << i.key().toStdString();
}

TEST(TranslationTable, LiteralsAreReadAsTheCompilerJoinsThem)
{
    // Each case pairs a snippet with the texts LiteralReader must return, in order. Adjacent
    // literals join across newlines and comments ("a" "b" "c" gives "abc"). Escapes are decoded
    // and raw strings are kept verbatim. A first argument that is not a literal, or a different
    // name such as QL, HTML or tr, yields nothing. A LContext("ctx") first argument gives
    // "text|ctx". The last case shows that a non-literal context, or a missing comma after the
    // context, yields no text.
    const struct {
        const char* source;
        QStringList texts;
    } cases[] = {
        {R"(L("Một", 1);)", {QStringLiteral("Một")}},
        {"L(\"Một \"\n    \"hai\");", {QStringLiteral("Một hai")}},
        {"L(\n  \"a\" // note\n  \"b\" /* c */ \"c\", x)", {QStringLiteral("abc")}},
        {R"(L("\"Chép số\"\n\t\\"))", {QStringLiteral("\"Chép số\"\n\t\\")}},
        {R"(L("\u00e1\x41\101"))", {QStringLiteral("áAA")}},
        {R"x(L(R"(a "b" \n)");)x", {QStringLiteral(R"(a "b" \n)")}},
        {R"x(L(u8R"t(x)")t");)x", {QStringLiteral(R"y(x)")y")}},
        {R"(L(row.title); L(vi + "x"); HTML("y"); L("z"))", {QStringLiteral("z")}},
        {R"(QL("x") + tr("y") + L("a") + L("b", 1))", {QStringLiteral("a"), QStringLiteral("b")}},
        {"L(\n    \"Bấm \\\"Gửi\\\" \"\n    \"ngay\")", {QStringLiteral("Bấm \"Gửi\" ngay")}},
        {R"(L(LContext("care results"), "Xem " "lại"); L( LContext( "a" ) , "b", 1))",
         {QStringLiteral("Xem lại|care results"), QStringLiteral("b|a")}},
        {R"(L(LContext(name), "x"); L(LContext("a") "b"))", {}},
    };
    // The snippets hold UTF-8 letters, so they are decoded before being read.
    for (const auto& c : cases)
        EXPECT_EQ(LiteralReader(QString::fromUtf8(c.source)).texts(), c.texts) << c.source;
}

TEST(TranslationTable, EveryLiteralTextHasAnEnglishEntry)
{
    const TranslationTable table = Lang::load(kTablePath);
    ASSERT_FALSE(table.isEmpty());
    // Removes {app}, {by} and printf-style object markers such as %@ or %1$@. What is left decides
    // whether the text has any letter worth translating, so a text made only of placeholders,
    // digits or punctuation is skipped.
    static const QRegularExpression placeholders(QStringLiteral(R"(\{app\}|\{by\}|%\d*\$?@)"));
    QDirIterator files(QStringLiteral(KELVARO_SOURCE_DIR "/src"),
                       {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int checked = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        for (const QString& text : LiteralReader(readText(path)).texts()) {
            QString words = text;
            words.remove(placeholders);
            if (!std::any_of(words.cbegin(), words.cend(), [](QChar c) { return c.isLetter(); }))
                continue; // nothing to translate
            ++checked;
            // The lookup uses the composed (NFC) form of the literal, not its bytes as written in
            // the source.
            EXPECT_TRUE(table.contains(text.normalized(QString::NormalizationForm_C)))
                << path.toStdString() << ": " << text.toStdString();
        }
    }
    // A floor on the count, so a wrong source path or a reader that finds nothing fails instead of
    // passing with zero checks.
    EXPECT_GT(checked, 100);
}

TEST(TranslationTable, ATextWithMeaningsIsAlwaysGivenOne)
{
    // Once a text has entries by context, a call without one would pick no meaning: it has no
    // entry of its own, so the literal check above names such a call.
    const TranslationTable table = Lang::load(kTablePath);
    int withContext = 0;
    for (auto i = table.cbegin(); i != table.cend(); ++i) {
        // The context follows the last '|', as in "Xem lại|care results"; the part before it is
        // the bare text, which must not also be a key.
        const qsizetype bar = i.key().lastIndexOf(u'|');
        if (bar < 0)
            continue;
        ++withContext;
        EXPECT_FALSE(table.contains(i.key().left(bar))) << i.key().toStdString();
    }
    // Makes sure the table really holds context keys, so the check above is not vacuous.
    EXPECT_GE(withContext, 6);
}

TEST(TranslationTable, TextsThatNameAResultButtonNameItAsItIsTitled)
{
    const TranslationTable table = Lang::load(kTablePath);
    // The three result buttons, looked up by their source text; each must have a non-empty English
    // title.
    const QString buttons[] = {QStringLiteral("Đạt"), QStringLiteral("Lỗi"), QStringLiteral("Bỏ qua")};
    int checked = 0;
    for (const QString& button : buttons) {
        const QString title = table.value(button);
        ASSERT_FALSE(title.isEmpty()) << button.toStdString();
        for (auto i = table.cbegin(); i != table.cend(); ++i) {
            for (const QString& verb :
                 {QStringLiteral("bấm "), QStringLiteral("đánh dấu "), QStringLiteral("chọn \"")}) {
                // For every key that contains one of these verbs directly followed by the button
                // text, the English value must contain that button's English title.
                if (!i.key().contains(verb + button))
                    continue;
                ++checked;
                EXPECT_TRUE(i.value().contains(title))
                    << i.key().toStdString() << " → " << i.value().toStdString();
            }
        }
    }
    // At least five such keys must be found, so a renamed button or verb cannot silence the check.
    EXPECT_GE(checked, 5);
}
