/*
 * Checks that no shown text names an application, key or setting this desktop lacks. It looks in
 * two places: the English translation table (Vietnamese keys, English values) and every literal
 * that LiteralReader finds in the src tree. A text may keep such a name only when its Vietnamese
 * is listed in kAllowed, and texts are compared after NFC composition. A second test keeps the
 * English from saying Mac more often than its key does. A third keeps every kAllowed entry tied to
 * a text that still exists and still names one. The last pins what LiteralReader reads.
 */
#include "foundation/lang.h"
#include "literal_reader.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// KELVARO_SOURCE_DIR is pasted next to the path literal, so the table is read from the source
// tree, not from the build output.
const QString kEnglishTable = QStringLiteral(KELVARO_SOURCE_DIR "/resources/translations/en.strings");

// Mac applications, keys and settings that this desktop does not have.
const QStringList kMacNames = {
    QStringLiteral("Finder"),
    QStringLiteral("AirDrop"),
    QStringLiteral("⌘"),
    QStringLiteral("Time Machine"),
    QStringLiteral("Apple Diagnostics"),
    QStringLiteral("System Settings"),
    QStringLiteral("Cài đặt hệ thống"),
    QStringLiteral("Cài đặt ›"),
    QStringLiteral("iCloud Drive"),
    QStringLiteral("~/Library"),
};

// Texts that keep a Mac name, by their Vietnamese text, and why: each is shown only on a Mac model
// or after a Mac's own tool or service answered. Their English may also call the machine a Mac.
const QHash<QString, QString> kAllowed = {
    {QStringLiteral("Tắt máy. Mac chip Apple: giữ nút nguồn tới khi hiện Tuỳ chọn, rồi nhấn ⌘ D. Mac Intel: "
                    "bật máy và giữ phím D. Chờ 2–5 phút; ghi lại mã lỗi nếu có (ví dụ PPT = pin, NDC = "
                    "camera)."),
     QStringLiteral(
         "the inspection's guide on a Mac model; another machine is pointed to a start-up memory test")},
    {QStringLiteral("Làm bước này cuối cùng: Apple Diagnostics cần khởi động lại máy. Hãy xuất PDF trước — "
                    "kết quả chưa được lưu cho tới khi bạn xuất."),
     QStringLiteral(
         "the inspection's diagnostics panel on a Mac model; another machine's names no Mac tool")},
    {QStringLiteral("Thêm: serial, cổng sạc, Apple Diagnostics, vỏ máy — ở danh sách bên trái."),
     QStringLiteral("the inspection's start screen on a Mac model; another machine's leaves the step out")},
    {QStringLiteral("Kiểm tra thêm Cài đặt hệ thống › Cài đặt chung › Quản lý thiết bị: không được có hồ sơ "
                    "của tổ chức lạ."),
     QStringLiteral("the lock screen's reminder, shown on a Mac model only")},
    {QStringLiteral("Chưa cài Time Machine"),
     QStringLiteral("said only when the Time Machine tool answers; without the tool another text is shown")},
    {QStringLiteral("AirDrop, Tin nhắn…"),
     QStringLiteral("the share method, offered only where the system's share sheet exists")},
    {QStringLiteral("Chia sẻ phiếu qua AirDrop, Tin nhắn hoặc app khác"),
     QStringLiteral("the share method, offered only where the system's share sheet exists")},
    {QStringLiteral("Chọn AirDrop, Tin nhắn hoặc app khác trong bảng chia sẻ."),
     QStringLiteral("the share method, offered only where the system's share sheet exists")},
    {QStringLiteral("Chưa có quyền micro — bật tại Cài đặt › Quyền riêng tư & Bảo mật › Micrô."),
     QStringLiteral("said only after the system's permission check refused; this desktop never refuses")},
    {QStringLiteral("Chưa có quyền camera — bật tại Cài đặt › Quyền riêng tư & Bảo mật › Camera."),
     QStringLiteral("said only after the system's permission check refused; this desktop never refuses")},
    {QStringLiteral("Apple Diagnostics"),
     QStringLiteral("the inspection step's name on a Mac model; another machine's names its start-up memory "
                    "test")},
    {QStringLiteral("⌘"),
     QStringLiteral("the Command caps of the keyboard test's map on a Mac model; another machine's name the "
                    "Super keys that light them")},
};

// A Vietnamese letter can be spelled as one code point or as a base letter with combining marks.
// Form C makes both spellings compare equal.
QString composed(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

// Scans the whole hash, composing both sides, because a plain lookup would miss a key spelled in
// another normal form.
bool allowed(const QString& text)
{
    for (auto i = kAllowed.cbegin(); i != kAllowed.cend(); ++i)
        if (composed(i.key()) == composed(text))
            return true;
    return false;
}

// Plain substring search, so "⌘" matches anywhere in a text and "Cài đặt ›" matches inside any
// longer path of settings. Each name is reported once, in kMacNames order.
QStringList macNamesIn(const QString& text)
{
    QStringList found;
    for (const QString& name : kMacNames)
        if (text.contains(name))
            found.append(name);
    return found;
}

// The Mac names in the texts of one key that the key may not keep.
QStringList unallowedMacNames(const QString& key, const QString& texts)
{
    // Only the key decides the exemption. For a table entry, texts holds the key and its English,
    // so a name in either is caught. For a source literal, the literal is both.
    return allowed(key) ? QStringList() : macNamesIn(texts);
}

// How often a text calls something a Mac ("Mac", "Macs", "Mac's"; not "MacBook", "macOS" or
// "Machine").
qsizetype macWords(const QString& text)
{
    // The \b on both sides keeps "MacBook" and "Machine" out, and "iMac" has no boundary before
    // the M. The optional s takes "Macs", and the apostrophe in "Mac's" ends the word. Static, so
    // the pattern is compiled once.
    static const QRegularExpression word(QStringLiteral("\\bMacs?\\b"));
    return text.count(word);
}

struct SourceText {
    QString path;
    QString text;
};

// Every literal text of the sources, wherever it stands.
QList<SourceText> sourceTexts()
{
    // Walks src and its subfolders for .cpp and .h files; the path is kept with each text for the
    // failure message.
    QList<SourceText> out;
    QDirIterator files(QStringLiteral(KELVARO_SOURCE_DIR "/src"),
                       {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        for (const QString& text : LiteralReader(QString::fromUtf8(readAll(path))).allTexts())
            out.append({path, text});
    }
    return out;
}

} // namespace

TEST(DesktopTexts, NoShownTextNamesAMacApplicationKeyOrSetting)
{
    const TranslationTable table = Lang::load(kEnglishTable);
    ASSERT_FALSE(table.isEmpty());
    // Key and value are joined with a newline, so a name in either the Vietnamese or the English
    // fails the entry.
    for (auto i = table.cbegin(); i != table.cend(); ++i)
        EXPECT_EQ(unallowedMacNames(i.key(), i.key() + u'\n' + i.value()), QStringList())
            << i.key().toStdString();

    const QList<SourceText> texts = sourceTexts();
    for (const SourceText& t : texts)
        EXPECT_EQ(unallowedMacNames(t.text, t.text), QStringList())
            << t.path.toStdString() << ": " << t.text.toStdString();
    // Guards against a wrong source folder or a reader that found nothing, either of which would
    // let the loop above pass with nothing checked.
    EXPECT_GT(texts.size(), 1000);
}

// Where the Vietnamese names the machine neutrally ("máy"), so does the English: a machine that is
// not known to be a Mac is never called one.
TEST(DesktopTexts, EnglishSaysMacOnlyWhereTheVietnameseDoes)
{
    const struct {
        const char* text;
        qsizetype macs;
    } words[] = {
        {"This Mac", 1}, {"used Macs", 1},   {"the Mac's colour", 1}, {"Tìm Mac · máy Mac", 2},
        {"MacBook", 0},  {"iMac, macOS", 0}, {"Machine info", 0},
    };
    // First pins macWords itself: "Tìm Mac · máy Mac" counts 2, and "iMac, macOS" counts 0.
    for (const auto& w : words)
        EXPECT_EQ(macWords(QString::fromUtf8(w.text)), w.macs) << w.text;

    const TranslationTable table = Lang::load(kEnglishTable);
    ASSERT_FALSE(table.isEmpty());
    for (auto i = table.cbegin(); i != table.cend(); ++i) {
        if (!allowed(i.key())) {
            // The English may not say Mac more times than its key: a key with one Mac passes with
            // one in its English, while a key saying only "máy" fails if its English says "This
            // Mac".
            EXPECT_LE(macWords(i.value()), macWords(i.key()))
                << i.key().toStdString() << " = " << i.value().toStdString();
        }
    }
}

TEST(DesktopTexts, EveryAllowedTextStillNamesAMacThing)
{
    const TranslationTable table = Lang::load(kEnglishTable);
    // Keys are re-indexed by their composed form, so kAllowed entries match whichever normal form
    // the table file uses.
    QHash<QString, QString> byComposedKey;
    for (auto i = table.cbegin(); i != table.cend(); ++i)
        byComposedKey.insert(composed(i.key()), i.value());
    QSet<QString> inSources;
    for (const SourceText& t : sourceTexts())
        inSources.insert(composed(t.text));
    for (auto i = kAllowed.cbegin(); i != kAllowed.cend(); ++i) {
        const QString key = composed(i.key());
        // Each allowed text must still exist, as a table key or as a source literal, so an
        // exemption cannot outlive its text.
        ASSERT_TRUE(byComposedKey.contains(key) || inSources.contains(key)) << i.key().toStdString();
        // For a literal that is not in the table, value() gives an empty string and only the key
        // itself is searched.
        EXPECT_FALSE(macNamesIn(key + u'\n' + byComposedKey.value(key)).isEmpty()) << i.key().toStdString();
    }
}

TEST(DesktopTexts, EveryLiteralOutsideCommentsIsRead)
{
    const struct {
        const char* source;
        QStringList texts;
    } cases[] = {
        {R"(const char k[] = "a" "b"; // "not this")", {QStringLiteral("ab")}},
        {"{Step::x, \"Apple\", \"icon\"},", {QStringLiteral("Apple"), QStringLiteral("icon")}},
        {R"(c == u'"' ? QStringLiteral("x") : '\'')", {QStringLiteral("x")}},
        {R"(n = 64'000'000; s = "y"; /* "z" */)", {QStringLiteral("y")}},
        {R"x(f(u8R"(a "b")", L"c");)x", {QStringLiteral(R"(a "b")"), QStringLiteral("c")}},
    };
    // The cases cover adjacent literals joined into "ab" and text in line and block comments
    // skipped. They also cover quotes inside character literals, digit separators in 64'000'000
    // not read as character literals, a u8R raw string keeping its inner quotes, and an L prefix.
    for (const auto& c : cases)
        EXPECT_EQ(LiteralReader(QString::fromUtf8(c.source)).allTexts(), c.texts) << c.source;
}
