/*
 * Tests fmtGB, fmtRate and fmtRPM in both languages. Each Case holds a value with its expected
 * Vietnamese and English text, and check runs the formatter once under each language's EnScope.
 * Vietnamese uses a decimal comma and a dot between thousands; English does the reverse.
 */
#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    double value;
    const char* vi;
    const char* en;
};

template <typename F> void check(const Case* cases, size_t n, F format)
{
    for (size_t i = 0; i < n; ++i) {
        {
            // The inner block destroys the Vietnamese scope before the English one is made.
            EnScope vi(false);
            EXPECT_EQ(format(cases[i].value), QString::fromUtf8(cases[i].vi)) << cases[i].value;
        }
        EnScope en(true);
        EXPECT_EQ(format(cases[i].value), QString::fromUtf8(cases[i].en)) << cases[i].value;
    }
}

} // namespace

TEST(Formatters, Gigabytes)
{
    const Case cases[] = {
        {0, "0,0 MB", "0.0 MB"},          {4.5e6, "4,5 MB", "4.5 MB"},
        {9.99e6, "10,0 MB", "10.0 MB"}, // under 10 MB: one decimal, even when it rounds up
        {45.6e6, "46 MB", "46 MB"},       {99.9e6, "100 MB", "100 MB"},
        {100e6, "0,1 GB", "0.1 GB"},      {2.345e9, "2,3 GB", "2.3 GB"},
        {9.96e9, "10,0 GB", "10.0 GB"},   {250e9, "250 GB", "250 GB"},
        {999.96e9, "1000 GB", "1000 GB"}, // thresholds compare unrounded values
        {1.5e12, "1,5 TB", "1.5 TB"},     {-5e6, "-5,0 MB", "-5.0 MB"},
    };
    // Values are cast to whole bytes. MB is used below 100 MB, with one decimal under 10 MB; GB is
    // used up to 1000 GB, and TB beyond. So 99.9e6 reads "100 MB" while 100e6 reads "0,1 GB".
    check(cases, std::size(cases), [](double v) { return fmtGB(static_cast<std::int64_t>(v)); });
}

TEST(Formatters, Rates)
{
    const Case cases[] = {
        {0, "0 B/s", "0 B/s"},           {512.7, "512 B/s", "512 B/s"},
        {999.9, "999 B/s", "999 B/s"},   {1000, "1 KB/s", "1 KB/s"},
        {12345, "12 KB/s", "12 KB/s"},   {999999, "1000 KB/s", "1000 KB/s"},
        {2.5e6, "2,5 MB/s", "2.5 MB/s"}, {125e6, "125,0 MB/s", "125.0 MB/s"},
    };
    // B/s drops the fraction (512.7 gives 512), KB/s shows whole numbers (999999 gives 1000), and
    // MB/s keeps one decimal even at 125.
    check(cases, std::size(cases), [](double v) { return fmtRate(v); });
}

TEST(Formatters, FanSpeed)
{
    const Case cases[] = {
        {0, "0 vòng/phút", "0 rpm"},
        {950, "950 vòng/phút", "950 rpm"},
        {1850, "1.850 vòng/phút", "1,850 rpm"},
        {12000, "12.000 vòng/phút", "12,000 rpm"},
    };
    // Speeds get a thousands separator: 1850 becomes "1.850" in Vietnamese and "1,850" in English.
    check(cases, std::size(cases), [](double v) { return fmtRPM(static_cast<long long>(v)); });
}
