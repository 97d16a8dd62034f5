/*
 * Checks PhotoSkips::text in Vietnamese and then, under EnScope, in English for empty,
 * single-reason and mixed skip counts.
 */
#include "test_support.h"
#include "valuation/photo_skips.h"

#include <gtest/gtest.h>

// One sentence with the number of files and the reasons that applied, in the order of the checks,
// the photo limit last.
TEST(PhotoSkips, TheLineNamesTheReasonsThatApplied)
{
    // By these expectations the five counts are, in order: not an image, over 50 MB, over 100
    // megapixels, unreadable, and the 8-photo limit. The total is their sum, and an empty set
    // gives an empty line.
    const struct {
        PhotoSkips skips;
        const char* vi;
        const char* en;
    } cases[] = {
        {{}, "", ""},
        {{0, 0, 1, 0, 0},
         "Bỏ qua 1 file (lớn hơn 100 megapixel).",
         "Skipped 1 file (more than 100 megapixels)."},
        {{0, 0, 0, 2, 0}, "Bỏ qua 2 file (không đọc được).", "Skipped 2 files (unreadable)."},
        {{1, 0, 0, 0, 2},
         "Bỏ qua 3 file (không phải ảnh jpg/png/heic hoặc đã đủ 8 ảnh).",
         "Skipped 3 files (not a jpg/png/heic picture or already 8 photos)."},
        {{1, 1, 0, 0, 1},
         "Bỏ qua 3 file (không phải ảnh jpg/png/heic, lớn hơn 50 MB, hoặc đã đủ 8 ảnh).",
         "Skipped 3 files (not a jpg/png/heic picture, larger than 50 MB, or already 8 photos)."},
        {{1, 1, 1, 1, 1},
         "Bỏ qua 5 file (không phải ảnh jpg/png/heic, lớn hơn 50 MB, lớn hơn 100 megapixel, không đọc được, "
         "hoặc đã đủ 8 ảnh).",
         "Skipped 5 files (not a jpg/png/heic picture, larger than 50 MB, more than 100 megapixels, "
         "unreadable, "
         "or already 8 photos)."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.skips.text(), u8(c.vi));
        // Declared inside the loop body, the scope ends with each iteration, so every Vietnamese
        // check runs before it.
        const EnScope en(true);
        EXPECT_EQ(c.skips.text(), u8(c.en));
    }
}
