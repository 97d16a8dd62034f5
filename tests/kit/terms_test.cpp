/*
 * Checks the glossary lookup Terms::hint, which returns a short explanation of a displayed term in
 * the current interface language, or nothing when the term is not listed. Lookups match whole
 * spellings, so a changed case, a trailing space or markup around the term all miss, while
 * composed and decomposed Unicode forms match the same row. Lang::setEn switches the language for
 * the whole program, so each test sets it first, and the tests that turn English on switch back to
 * Vietnamese before they end.
 */
#include "foundation/lang.h"
#include "kit/terms.h"

#include <gtest/gtest.h>

namespace {

// Wraps a UTF-8 literal because the tables below hold Vietnamese terms as plain char strings; an
// empty optional means the glossary has no row for the term.
std::optional<QString> hintOf(const char* utf8)
{
    return Terms::hint(QString::fromUtf8(utf8));
}

} // namespace

TEST(Terms, LooksUpWholeSpellingsExactly)
{
    Lang::setEn(false);
    // Several spellings share one explanation: the labels of both languages and synonyms such as
    // TBW all lead to the same row, and 'Bypass' finds the row while 'BYPASS' does not.
    const struct {
        const char* term;
        const char* explanation; // nullptr: no explanation
    } cases[] = {
        {"bypass", "Đã bị vượt khoá quản lý của doanh nghiệp"},
        {"Bypass", "Đã bị vượt khoá quản lý của doanh nghiệp"},
        {"BYPASS", nullptr},
        {"SSD ", nullptr},
        {"", nullptr},
        {"S.M.A.R.T.", "Ổ cứng tự kiểm tra sức khoẻ"},
        {"Firewall", "Chặn kết nối lạ từ bên ngoài vào máy"},
        {"Tường lửa", "Chặn kết nối lạ từ bên ngoài vào máy"},
        {"Đã ghi", "Tổng lượng dữ liệu đã ghi lên ổ"},
        {"Written", "Tổng lượng dữ liệu đã ghi lên ổ"},
        {"TBW", "Tổng lượng dữ liệu đã ghi lên ổ"},
        {"Data written", "Tổng lượng dữ liệu đã ghi lên ổ"},
        {"Khoá kích hoạt (Tìm Mac)", "Khoá máy theo Tài khoản Apple của chủ cũ"},
        {"Power-on hours", "Tổng số giờ ổ đã hoạt động"},
        {"<b>SSD</b>", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QString> got = hintOf(c.term);
        // A null explanation expects no hint at all, not an empty one.
        if (c.explanation)
            EXPECT_EQ(got, QString::fromUtf8(c.explanation)) << c.term;
        else
            EXPECT_EQ(got, std::nullopt) << c.term;
    }
}

TEST(Terms, DecomposedSpellingsMatchTheirComposedForm)
{
    Lang::setEn(false);
    // NFD splits each diacritic into a combining mark; the ASSERT makes sure the string really
    // changed, otherwise the test would pass without exercising normalisation.
    const QString decomposed = QStringLiteral("Tường lửa").normalized(QString::NormalizationForm_D);
    ASSERT_NE(decomposed, QStringLiteral("Tường lửa"));
    EXPECT_EQ(Terms::hint(decomposed), QStringLiteral("Chặn kết nối lạ từ bên ngoài vào máy"));
}

TEST(Terms, TranslatedLabelsFindTheirVietnameseRow)
{
    Lang::setEn(false);
    // sourceKey maps each displayed label back to its Vietnamese key; in Vietnamese each key maps
    // to itself and there is exactly one entry per key.
    const QHash<QString, QString> vi = Terms::sourceKey();
    EXPECT_EQ(vi.size(), Terms::viKeys().size());
    for (const QString& key : Terms::viKeys())
        EXPECT_EQ(vi.value(key), key);

    Lang::setEn(true);
    // Every label of the list is translated, and its translation finds the Vietnamese row.
    for (const QString& key : Terms::viKeys()) {
        // L translates a Vietnamese key into the current language; with English on, every key must
        // change and its English text must still find a hint.
        const QString shown = L(key);
        EXPECT_NE(shown, key) << key.toStdString();
        EXPECT_TRUE(Terms::hint(shown).has_value()) << shown.toStdString();
    }
    // The hint found for the English label must equal the translated Vietnamese hint and differ
    // from the Vietnamese text, so hint answers in the current language.
    const QString selfReported = L("Dung lượng thiết kế pin tự khai báo");
    EXPECT_EQ(Terms::hint(selfReported), L("Con số pin tự báo lúc mới — pin bị chỉnh thường khai thấp"));
    EXPECT_NE(*Terms::hint(selfReported),
              QStringLiteral("Con số pin tự báo lúc mới — pin bị chỉnh thường khai thấp"));
    // Restores Vietnamese so later tests start from the default language.
    Lang::setEn(false);
}

// A hint speaks of "the Mac" only where it explains Apple's own feature: the others are read on
// whatever machine runs the program.
TEST(Terms, EnglishHintsNameTheMacOnlyForApplesOwnFeatures)
{
    const char* terms[] = {"S.M.A.R.T.",
                           "MDM",
                           "DEP",
                           "bypass",
                           "SIP",
                           "Gatekeeper",
                           "FileVault",
                           "Firewall",
                           "Serial",
                           "Chip",
                           "RAM",
                           "SSD",
                           "Đã ghi",
                           "Activation Lock",
                           "SHA-256",
                           "TRIM",
                           "NVMe",
                           "PCIe",
                           "Link speed",
                           "Firmware",
                           "mAh",
                           "mV",
                           "Swap",
                           "Memory pressure",
                           "LaunchAgent",
                           "Bundle ID",
                           "IORegistry",
                           "Bluetooth",
                           "Power-on hours",
                           "Chu kỳ sạc",
                           "Sạc hiện tại",
                           "Điện áp cell",
                           "Dung lượng thiết kế chuẩn của đời máy"};
    // A Vietnamese hint that contains either of these words marks the term as the vendor's own
    // feature; only those hints may mention Mac in English.
    const QStringList apple = {QStringLiteral("Apple"), QStringLiteral("macOS")};
    for (const char* term : terms) {
        // Each term is read in both languages: the Vietnamese hint decides the case, then the
        // English hint is checked.
        Lang::setEn(false);
        const std::optional<QString> vi = hintOf(term);
        ASSERT_TRUE(vi.has_value()) << term;
        const bool applesOwn =
            std::any_of(apple.cbegin(), apple.cend(), [&](const QString& a) { return vi->contains(a); });
        Lang::setEn(true);
        const std::optional<QString> en = hintOf(term);
        ASSERT_TRUE(en.has_value()) << term;
        if (!applesOwn) {
            EXPECT_FALSE(en->contains(QStringLiteral("Mac"))) << term << ": " << en->toStdString();
        }
    }
    // Leaves the language back on Vietnamese for the tests that follow.
    Lang::setEn(false);
}
