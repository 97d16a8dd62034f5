/*
 * Checks the text helpers: counting and slicing by user-perceived characters, NFC composition,
 * strict signed decimal parsing, and half-away-from-zero rounding of doubles and of exact integer
 * ratios.
 */
#include "foundation/text_tools.h"

#include <gtest/gtest.h>

#include <limits>

TEST(TextTools, CountsUserPerceivedCharacters)
{
    // "é" written as e + combining acute is one character of two code units.
    const QString decomposed = QStringLiteral("Ce\u0301") + QStringLiteral("ABCDEFG");
    // C, the composed e plus accent, and the seven letters A to G make 9 characters, though the
    // string holds 10 code units.
    EXPECT_EQ(charCount(decomposed), 9);
    // Two characters must keep the combining accent with its e rather than cut the pair apart.
    EXPECT_EQ(firstChars(decomposed, 2), QStringLiteral("Ce\u0301"));
    EXPECT_EQ(lastChars(decomposed, 4), QStringLiteral("DEFG"));
    // Eight from the end reaches back over the two-unit e plus accent, so the slice starts with
    // both units.
    EXPECT_EQ(lastChars(decomposed, 8), QStringLiteral("e\u0301ABCDEFG"));
    // A character outside the basic plane counts once.
    const QString emoji = QString::fromUcs4(U"\U0001F50B\U0001F50Bx");
    // Each emoji is a surrogate pair, so five code units count as three characters.
    EXPECT_EQ(charCount(emoji), 3);
    EXPECT_EQ(firstChars(emoji, 1), QString::fromUcs4(U"\U0001F50B"));
    // Asking for more characters than exist returns the whole string, and asking for zero gives a
    // null QString.
    EXPECT_EQ(firstChars(QStringLiteral("abc"), 10), QStringLiteral("abc"));
    EXPECT_EQ(firstChars(QStringLiteral("abc"), 0), QString());
    EXPECT_EQ(nfc(QStringLiteral("e\u0301")), QStringLiteral("\u00e9"));
}

TEST(TextTools, ParsesDecimals)
{
    // A nullopt value means parseDecimal must reject the text. The cases cover signs, leading
    // zeros, both int64 limits and one past the maximum, and forms that must fail: empty text,
    // bare signs, spaces, fractions, exponents, hex and doubled signs.
    struct {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"42", 42},
        {"+42", 42},
        {"-42", -42},
        {"007", 7},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {" 4", std::nullopt},
        {"4.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"--1", std::nullopt},
    };
    // Each case streams its text into the failure message so a failing input names itself.
    for (const auto& c : cases)
        EXPECT_EQ(parseDecimal(QString::fromUtf8(c.text)), c.value) << c.text;
    // Digits of other scripts are not decimal digits here.
    EXPECT_EQ(parseDecimal(QStringLiteral("\u0661\u0662")), std::nullopt);
}

TEST(TextTools, RoundsHalfAwayFromZero)
{
    EXPECT_EQ(roundHalfAway(2.5), 3);
    EXPECT_EQ(roundHalfAway(-2.5), -3);
    EXPECT_EQ(roundHalfAway(2.4999), 2);
    // A double far beyond the int64 range saturates at the int64 maximum.
    EXPECT_EQ(roundHalfAway(1e300), std::numeric_limits<std::int64_t>::max());
    // roundedRatio(num, den, scale) rounds num*scale/den half away from zero: 4125*100/5000 is
    // exactly 82.5 and gives 83, and -5/2 gives -3 whichever operand carries the sign.
    struct {
        std::int64_t num, den, scale, result;
    } cases[] = {
        {4124, 5000, 100, 82}, // 82.48
        {4125, 5000, 100, 83}, // exactly 82.5: no floating-point drift
        {4000, 5088, 100, 79}, {5100, 5000, 100, 102}, {-5, 2, 1, -3},
        {5, -2, 1, -3},        {1, 3, 1, 0},           {2, 3, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundedRatio(c.num, c.den, c.scale), c.result) << c.num << "/" << c.den;
    // A zero denominator yields nullopt rather than a division.
    EXPECT_EQ(roundedRatio(1, 0, 100), std::nullopt);
    // Too large for exact arithmetic: still a sensible answer.
    EXPECT_EQ(roundedRatio(std::numeric_limits<std::int64_t>::max() / 2,
                           std::numeric_limits<std::int64_t>::max(), 100),
              50);
}
