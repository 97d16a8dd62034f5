/*
 * Checks PlistValue, a tagged value holding a boolean, integer, real, text, data, array or
 * dictionary: each typed accessor answers only for its own kind, subscripting a missing key or a
 * non-dictionary gives a null value, dictionary keys match under Unicode canonical equivalence,
 * and JSON parses into the same kinds with 64-bit integers kept exact.
 */
#include "foundation/plist_value.h"
#include "health_test_support.h"

#include <gtest/gtest.h>

TEST(PlistValue, KindsStayDistinct)
{
    const PlistValue v(Dict{{"b", true},
                            {"i", 5},
                            {"r", 2.5},
                            {"t", "x"},
                            {"a", Array{1, "y"}},
                            {"d", PlistValue::bytes("\x01\x02")}});
    EXPECT_EQ(v["b"].kind(), PlistValue::Kind::boolean);
    EXPECT_EQ(v["i"].integer(), 5);
    // An integer is not read as a boolean, nor a real as an integer; each accessor gives nullopt
    // for any other kind.
    EXPECT_EQ(v["i"].boolean(), std::nullopt);
    EXPECT_EQ(v["r"].real(), 2.5);
    EXPECT_EQ(v["r"].integer(), std::nullopt);
    // text() and data() return pointers, which are null when the kind differs.
    ASSERT_NE(v["t"].text(), nullptr);
    EXPECT_EQ(*v["t"].text(), QStringLiteral("x"));
    EXPECT_EQ(v["t"].data(), nullptr);
    ASSERT_NE(v["a"].array(), nullptr);
    EXPECT_EQ(v["a"].array()->size(), 2);
    EXPECT_EQ(v["d"].data()->size(), 2);
    // Missing keys and lookups into non-dictionaries give a null value, never a crash.
    EXPECT_TRUE(v["missing"].isNull());
    EXPECT_TRUE(v["i"]["deeper"].isNull());
    EXPECT_TRUE(PlistValue()["x"].isNull());
}

TEST(PlistValue, KeysMatchUnderCanonicalEquivalence)
{
    // A key written decomposed is found by its composed spelling and the other way round.
    const PlistValue v(Dict{{QStringLiteral("Nhie\u0302\u0323t"), 1}, {QStringLiteral("\u00e9t\u00e9"), 2}});
    // The key is stored decomposed and found by its composed spelling; the next line stores a
    // composed key and finds it by its decomposed spelling.
    EXPECT_EQ(v[QStringLiteral("Nhi\u1ec7t")].integer(), 1);
    EXPECT_EQ(v[QStringLiteral("e\u0301te\u0301")].integer(), 2);
}

TEST(PlistValue, FromJson)
{
    const PlistValue v = PlistValue::parseJson(
        R"({"n": 7, "big": 9007199254740993, "f": 1.5, "neg": -3, "s": "87%", "l": [true, null], "o": {"k": "v"}})");
    EXPECT_EQ(v["n"].integer(), 7);
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so this passes only if JSON
    // integers are parsed as 64-bit integers rather than through a double.
    EXPECT_EQ(v["big"].integer(), 9007199254740993LL);
    EXPECT_EQ(v["f"].real(), 1.5);
    EXPECT_EQ(v["neg"].integer(), -3);
    EXPECT_EQ(*v["s"].text(), QStringLiteral("87%"));
    EXPECT_EQ(v["l"].array()->at(0).boolean(), true);
    EXPECT_TRUE(v["l"].array()->at(1).isNull());
    EXPECT_EQ(*v["o"]["k"].text(), QStringLiteral("v"));
    // Malformed and empty input both give a null value rather than an error.
    EXPECT_TRUE(PlistValue::parseJson("{not json").isNull());
    EXPECT_TRUE(PlistValue::parseJson("").isNull());
}
