/*
 * Tests the translation layer. translate looks up the source text, with its %@ placeholders still
 * unfilled, in a TranslationTable, and only when english is true. It then fills the placeholders
 * from the LArg list, replaces brand markers and mends "1 …s" plurals. parseStrings and load build
 * tables from strings-file text; systemIsVietnamese and resolve pick the language. Most tests pass
 * their own table. The last test instead switches the process-wide language with setEn and calls
 * L, which reads the shipped table, from several threads at once.
 */
#include "foundation/lang.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QFuture>
#include <QtConcurrent>

namespace {

// One row of the table-driven test: english decides whether kTable is consulted, args fill %@
// markers left to right, and expected is the exact result.
struct Case {
    const char* name;
    bool english;
    const char* text;
    QList<LArg> args;
    const char* expected;
};

// The third value names %3$@ although callers give two arguments, so an unmatched positional
// marker stays as written. The fourth value already holds "1 files", so mending covers the whole
// translated text and not only the filled arguments.
const TranslationTable kTable = {
    {QStringLiteral("Xin chào"), QStringLiteral("Hello")},
    {QStringLiteral("Đã dọn %@ tệp"), QStringLiteral("Cleaned %@ files")},
    {QStringLiteral("%@ của %@"), QStringLiteral("%2$@ of %1$@ and %3$@")},
    {QStringLiteral("Tệp %@"), QStringLiteral("1 files then %@ files")},
};

} // namespace

TEST(Translate, FillsLooksUpAndMends)
{
    // Worked trace: "Đã dọn %@ tệp" with {1} in English finds "Cleaned %@ files", fills it to
    // "Cleaned 1 files", then mends it to "Cleaned 1 file". A plural is only mended after a bare
    // 1: 21, 1.1 and a capitalised "Files" are left alone, and so is "class". For "es", the e is
    // dropped only after ss, x or sh. Mending needs English and at least one argument.
    const Case cases[] = {
        {"vi fills in order", false, "Phiên bản %@ (build %@)", {"2.1", "45"}, "Phiên bản 2.1 (build 45)"},
        {"vi brands", false, "Tự kiểm tra bằng {app} · {by}", {}, "Tự kiểm tra bằng Kelvaro · by Quenmart"},
        {"vi no table even when key exists", false, "Xin chào", {}, "Xin chào"},
        {"en key present", true, "Xin chào", {}, "Hello"},
        {"en key absent stays vi", true, "Phiên bản %@", {"2"}, "Phiên bản 2"},
        {"too few args keep the rest", false, "Phiên bản %@ (build %@)", {"2.1"}, "Phiên bản 2.1 (build %@)"},
        {"surplus args ignored", false, "A %@ B %@", {"1", "2", "3"}, "A 1 B 2"},
        {"percent not followed by at", false, "%@%", {25}, "25%"},
        {"no args leaves placeholder", false, "Còn %@", {}, "Còn %@"},
        {"integer args", false, "%@ và %@", {-3, 1234567}, "-3 và 1234567"},
        {"argument with placeholder is not refilled", false, "%@ / %@", {"%@", "x"}, "%@ / x"},
        {"argument brand replaced after fill", false, "Tên: %@", {"{app}"}, "Tên: Kelvaro"},
        {"positional reorders", true, "%@ của %@", {"A", "B"}, "B of A and %3$@"},
        {"plural mended with args", true, "Đã dọn %@ tệp", {1}, "Cleaned 1 file"},
        {"21 not mended", true, "Đã dọn %@ tệp", {21}, "Cleaned 21 files"},
        {"1.1 not mended", true, "Đã dọn %@ tệp", {"1.1"}, "Cleaned 1.1 files"},
        {"1 Files not mended", true, "Còn %@", {"1 Files"}, "Còn 1 Files"},
        {"1 class not mended", true, "Còn %@", {"1 class"}, "Còn 1 class"},
        {"es after ss mended", true, "Còn %@", {"1 passes"}, "Còn 1 pass"},
        {"es after x mended", true, "Còn %@", {"1 boxes"}, "Còn 1 box"},
        {"es after sh mended", true, "Còn %@", {"1 crashes"}, "Còn 1 crash"},
        {"e of the singular kept", true, "Còn %@", {"1 caches · 1 sizes"}, "Còn 1 cache · 1 size"},
        {"21 passes not mended", true, "Còn %@", {"21 passes"}, "Còn 21 passes"},
        {"vi es not mended", false, "Còn %@", {"1 passes"}, "Còn 1 passes"},
        {"no args no mending", true, "1 files", {}, "1 files"},
        {"whole text mended", true, "Tệp %@", {2}, "1 file then 2 files"},
    };
    // EXPECT_EQ keeps going after a mismatch, so the streamed case name tells which rows failed.
    for (const Case& c : cases) {
        EXPECT_EQ(Lang::translate(kTable, c.english, QString::fromUtf8(c.text), c.args),
                  QString::fromUtf8(c.expected))
            << c.name;
    }
}

TEST(Translate, AContextPicksTheMeaning)
{
    // Keys with a context are the text and context joined by '|', the same form tableKey builds.
    const TranslationTable table = {
        {QStringLiteral("Xem lại|onboarding"), QStringLiteral("Show again")},
        {QStringLiteral("Xem lại|care results"), QStringLiteral("Review")},
        {QStringLiteral("Tắt"), QStringLiteral("Turn Off")},
    };
    // Lookup tries text|context first and falls back to the bare text. When neither key exists,
    // the source text comes back unchanged. With english false the table is never read.
    const struct {
        bool english;
        const char *text, *context, *expected;
    } cases[] = {
        {true, "Xem lại", "onboarding", "Show again"},
        {true, "Xem lại", "care results", "Review"},
        {true, "Tắt", "state", "Turn Off"}, // no entry for the context: the text's own
        {true, "Xem lại", "", "Xem lại"},   // a text with meanings has no entry of its own
        {true, "Xem lại", "elsewhere", "Xem lại"},
        {false, "Xem lại", "care results", "Xem lại"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            Lang::translate(table, c.english, QString::fromUtf8(c.text), {}, QString::fromUtf8(c.context)),
            QString::fromUtf8(c.expected))
            << c.text << " | " << c.context;
    // With no context, tableKey returns the text as it is, with no separator.
    EXPECT_EQ(Lang::tableKey(QStringLiteral("Xem lại"), QStringLiteral("care results")),
              QStringLiteral("Xem lại|care results"));
    EXPECT_EQ(Lang::tableKey(QStringLiteral("Xem lại")), QStringLiteral("Xem lại"));
}

TEST(Translate, KeysMatchUnderCanonicalEquivalence)
{
    // "ổ" precomposed in the table, decomposed in the caller's text.
    const TranslationTable table = Lang::parseStrings("\"\xe1\xbb\x95n\" = \"OK\";");
    // Keys are compared after normalisation to a common form, so the decomposed spelling must
    // still find the precomposed key.
    const QString decomposed = QString::fromUtf8("\xe1\xbb\x95n").normalized(QString::NormalizationForm_D);
    // Without this guard the test would pass even if normalising changed nothing, and so would
    // prove nothing.
    ASSERT_NE(decomposed, QString::fromUtf8("\xe1\xbb\x95n"));
    EXPECT_EQ(Lang::translate(table, true, decomposed, {}), QStringLiteral("OK"));
}

TEST(StringsTable, ParsesAndRejects)
{
    // Covers block and line comments, escaped quotes, the \n escape and an entry written with no
    // spaces around '='.
    const TranslationTable ok =
        Lang::parseStrings("/* c */\n\"a\" = \"b\";\n// line\n\"q \\\"x\\\"\" = \"l1\\nl2\"; \"k\"=\"v\";");
    EXPECT_EQ(ok.size(), 3);
    EXPECT_EQ(ok.value(QStringLiteral("q \"x\"")), QStringLiteral("l1\nl2"));
    EXPECT_EQ(ok.value(QStringLiteral("k")), QStringLiteral("v"));

    // One syntax error anywhere empties the whole table rather than keeping the entries before it:
    // a missing ';', a missing '=', an unquoted value, an unterminated string, an unclosed
    // comment, an unknown escape or non-strings content.
    const char* bad[] = {"\"a\" = \"b\"", "\"a\" \"b\";",     "\"a\" = b;", "\"a = \"b\";",
                         "/* open",       "\"a\" = \"\\q\";", "<plist/>"};
    for (const char* b : bad)
        EXPECT_TRUE(Lang::parseStrings(b).isEmpty()) << b;
    EXPECT_TRUE(Lang::parseStrings("").isEmpty());
}

TEST(StringsTable, MissingFileGivesEmptyTable)
{
    // A file that cannot be read gives an empty table, the same result as a syntax error.
    EXPECT_TRUE(Lang::load(QStringLiteral("/nonexistent/en.strings")).isEmpty());
}

TEST(StringsTable, ShippedTableParses)
{
    // Every text the program passes to L must parse; an empty table means a syntax error.
    EXPECT_GT(Lang::load(Lang::tablePath()).size(), 0);
}

TEST(Lang, SystemLanguage)
{
    // Only "vi" and "en" tags decide, with region suffixes ignored. The first of them in the list
    // wins, other languages are skipped, and an empty list means not Vietnamese.
    struct {
        QStringList preferred;
        bool vietnamese;
    } cases[] = {
        {{"vi"}, true},          {{"vi-VN"}, true},        {{"en-US", "vi"}, false},
        {{"fr-FR", "vi"}, true}, {{"fr-FR", "de"}, false}, {{}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lang::systemIsVietnamese(c.preferred), c.vietnamese)
            << c.preferred.join(u',').toStdString();
    // resolve returns whether English is used: false for vi, true for en.
    EXPECT_FALSE(Lang::resolve(AppLang::vi));
    EXPECT_TRUE(Lang::resolve(AppLang::en));
}

TEST(Lang, TableLoadsOnceAcrossThreads)
{
    // setEn changes process-wide state, so it is set back to Vietnamese at the end of this test.
    Lang::setEn(true);
    QList<QFuture<QString>> runs;
    // The eight calls may reach the lazily loaded shipped table at the same moment; each must
    // still see the loaded table and return the translation.
    for (int i = 0; i < 8; ++i)
        runs << QtConcurrent::run([] { return L("Ổn"); });
    for (auto& r : runs)
        EXPECT_EQ(r.result(), QStringLiteral("OK"));
    Lang::setEn(false);
    EXPECT_EQ(L("Ổn"), QStringLiteral("Ổn"));
}
