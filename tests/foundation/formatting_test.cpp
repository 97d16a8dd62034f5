/*
 * Checks the formatters that follow the interface language: fmtBytes and vnInt in both languages
 * under three process locales. It also checks how smartVN words S.M.A.R.T. status strings, and
 * that fmt uses a fixed pattern for Vietnamese and a locale skeleton for English.
 */
#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

} // namespace

TEST(Formatting, NumbersAndBytes)
{
    // Decimal units, with whole gigabytes below 10^12. That gives 400,000,000 as "0 GB" and
    // 999,999,999,999 as "1000 GB", not a terabyte. From 10^12 up it shows one decimal of TB with
    // the language's decimal mark.
    struct {
        long long bytes;
        const char* vi;
        const char* en;
    } bytes[] = {
        {0, "0 GB", "0 GB"},
        {400'000'000, "0 GB", "0 GB"},
        {500'107'862'016, "500 GB", "500 GB"},
        {999'999'999'999, "1000 GB", "1000 GB"},
        {1'000'000'000'000, "1,0 TB", "1.0 TB"},
        {2'000'398'934'016, "2,0 TB", "2.0 TB"},
    };
    for (const char* locale : {"C", "de_DE.UTF-8", "vi_VN.UTF-8"}) {
        // A process locale could change the decimal mark of C-library formatting; both languages
        // must give the same text under all three.
        std::setlocale(LC_ALL, locale); // the process locale must not matter
        for (const auto& b : bytes) {
            {
                EnScope s(false);
                EXPECT_EQ(fmtBytes(b.bytes), QString::fromUtf8(b.vi)) << b.bytes << " " << locale;
            }
            EnScope s(true);
            EXPECT_EQ(fmtBytes(b.bytes), QString::fromUtf8(b.en)) << b.bytes << " " << locale;
        }
        EnScope vi(false);
        EXPECT_EQ(vnInt(1234567), QStringLiteral("1.234.567"));
        EXPECT_EQ(vnInt(999), QStringLiteral("999"));
        EXPECT_EQ(vnInt(-1000), QStringLiteral("-1.000"));
        EXPECT_EQ(vnInt(0), QStringLiteral("0"));
        // Switching language inside the Vietnamese scope; in English the thousands are grouped
        // with commas.
        Lang::setEn(true);
        EXPECT_EQ(vnInt(1234567), QStringLiteral("1,234,567"));
        EXPECT_EQ(vnInt(100000), QStringLiteral("100,000"));
    }
    std::setlocale(LC_ALL, "C");
}

TEST(Formatting, SmartStatus)
{
    EnScope vi(false);
    EXPECT_EQ(smartVN(QStringLiteral("Verified")), QStringLiteral("Ổn"));
    // Case is ignored for known statuses, and an empty status and "—" both show a dash. Any other
    // status is shown in brackets after the word for unknown.
    EXPECT_EQ(smartVN(QStringLiteral("VERIFIED")), QStringLiteral("Ổn"));
    EXPECT_EQ(smartVN(QStringLiteral("failing")), QStringLiteral("Ổ tự báo sắp hỏng — sao lưu ngay"));
    EXPECT_EQ(smartVN(QString()), QStringLiteral("—"));
    EXPECT_EQ(smartVN(QStringLiteral("—")), QStringLiteral("—"));
    EXPECT_EQ(smartVN(QStringLiteral("About to Fail")), QStringLiteral("Không rõ (About to Fail)"));
    EnScope en(true);
    EXPECT_EQ(smartVN(QStringLiteral("verified")), QStringLiteral("OK"));
    EXPECT_EQ(smartVN(QStringLiteral("Odd")), QStringLiteral("Unknown (Odd)"));
}

TEST(Formatting, DateFormatterFollowsLanguage)
{
    const QDateTime when(QDate(2026, 3, 5), QTime(14, 7));
    {
        EnScope vi(false);
        // The first argument is the pattern used in Vietnamese; the second is a skeleton that
        // English expands, giving "Mar 5, 2026" and a 12-hour "2:07 PM".
        EXPECT_EQ(fmt(QStringLiteral("dd/MM/yyyy"), QStringLiteral("yMMMd")).format(when),
                  QStringLiteral("05/03/2026"));
        EXPECT_EQ(fmt(QStringLiteral("HH:mm"), QStringLiteral("jmm")).format(when), QStringLiteral("14:07"));
    }
    EnScope en(true);
    EXPECT_EQ(fmt(QStringLiteral("dd/MM/yyyy"), QStringLiteral("yMMMd")).format(when),
              QStringLiteral("Mar 5, 2026"));
    EXPECT_EQ(fmt(QStringLiteral("MM/yyyy"), QStringLiteral("yMMM")).format(when),
              QStringLiteral("Mar 2026"));
    EXPECT_EQ(fmt(QStringLiteral("HH:mm"), QStringLiteral("jmm")).format(when), QStringLiteral("2:07 PM"));
}
