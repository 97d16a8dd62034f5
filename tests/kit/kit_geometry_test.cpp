/*
 * Table and spot tests for the kit's pure helpers: number clamping and percent text, two row
 * layout specs and adaptive columns, sparkline point placement and thinning, background blobs,
 * glass tint per theme, motion curves, a running Motion and digit-roll alignment. Most checks feed
 * edge values such as NaN, infinities, zero or negative widths and exact break points, and compare
 * against worked numbers. Only the Motion test depends on time passing; it polls with waitUntil
 * until the run stops.
 */
#include "kit/glass_style.h"
#include "kit/kit_math.h"
#include "kit/motion.h"
#include "kit/motion_curve.h"
#include "kit/numeric_roll.h"
#include "kit/pastel_layout.h"
#include "kit/row_layouts.h"
#include "kit/spark_geometry.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Shared odd inputs for the edge cases below.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

} // namespace

// Finite values are clamped to [0, 1]; NaN counts as full (1), +inf as 1 and -inf as 0.
TEST(KitMath, FillFractionClampsAndFillsOnNaN)
{
    const struct {
        double in, out;
    } cases[] = {{-0.2, 0}, {0, 0}, {0.5, 0.5}, {1, 1}, {1.5, 1}, {kNaN, 1}, {kInf, 1}, {-kInf, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(KitMath::fillFraction(c.in), c.out) << c.in;
}

// 0.125 gives 12.5, which rounds away from zero to 13%; 0.124 gives 12.4 and so 12%; NaN shows 0%.
TEST(KitMath, PercentRoundsHalvesAwayFromZero)
{
    const struct {
        double fraction;
        const char* text;
    } cases[] = {{0, "0%"}, {0.124, "12%"}, {0.125, "13%"}, {0.42, "42%"}, {1, "100%"}, {kNaN, "0%"}};
    for (const auto& c : cases)
        EXPECT_EQ(KitMath::percentText(c.fraction), QString::fromLatin1(c.text)) << c.fraction;
    EXPECT_EQ(KitMath::roundHalfAway(-2.5), -3);
    EXPECT_EQ(KitMath::roundHalfAway(1e300), KitMath::roundHalfAway(1e301)); // held, not overflowed
}

TEST(PairRowSpec, JunkScreenColumns)
{
    const PairRowSpec junk{14, 700, 280, 380};
    EXPECT_TRUE(junk.wide(1000));
    EXPECT_EQ(junk.side(1000), 380);
    // The numbers fit a side column of 0.4 of the width held between 280 and 380 plus a 14 gap: at
    // 1000, 400 is capped to 380 and main is 1000 − 14 − 380 = 606; at 750, side is 300 and main
    // 436.
    EXPECT_EQ(junk.main(1000), 606);
    EXPECT_EQ(junk.side(750), 300);
    EXPECT_EQ(junk.main(750), 436);
    EXPECT_TRUE(junk.wide(700)); // exactly at the break: wide
    EXPECT_FALSE(junk.wide(699.5));
    EXPECT_EQ(junk.side(500), 280); // the minimum holds below 0.4 of the width
}

TEST(CardRowSpec, SharesSpareWidthAndStacksBelowTheMinimum)
{
    const CardRowSpec report{14, 330, 200};
    // The minimum row is 330 + 200 + 200 plus two gaps of 14, that is 758.
    EXPECT_EQ(report.minRowWidth(3), 758);
    // The 42 spare pixels at 800 are shared evenly, 14 per column: 344, 214, 214.
    EXPECT_EQ(report.colWidths(800, 3), (QList<qreal>{344, 214, 214}));
    EXPECT_TRUE(report.fits(758, 3));
    EXPECT_EQ(report.colWidths(758, 3), (QList<qreal>{330, 200, 200}));
    EXPECT_FALSE(report.fits(757, 3));
    EXPECT_FALSE(report.fits(1000, 0));
    EXPECT_TRUE(report.colWidths(800, 0).isEmpty());
    EXPECT_EQ(report.colWidths(500, 1), (QList<qreal>{500}));

    // The first column may be narrower than the others when its minimum is.
    const CardRowSpec care{14, 240, 320};
    // With a first minimum of 240 and others of 320, the first column stays narrower while all
    // three and both gaps still fill the width exactly.
    const QList<qreal> w = care.colWidths(1000, 3);
    EXPECT_LT(w[0], w[1]);
    EXPECT_DOUBLE_EQ(w[0] + w[1] + w[2] + 2 * 14, 1000);
}

TEST(AdaptiveColumns, AsManyAsFitAtTheirMinimum)
{
    // With a minimum of 150 and a gap of 8, two columns need 308, so 307 gives one; at 620 three
    // need 466 and four would need 624, so each of three is (620 − 16) / 3. Zero and negative
    // widths still give one column, of width 0.
    const struct {
        qreal width;
        int count;
        qreal each;
    } cases[] = {{100, 1, 100}, {308, 2, 150}, {307, 1, 307}, {620, 3, 604.0 / 3}, {0, 1, 0}, {-5, 1, 0}};
    for (const auto& c : cases) {
        const AdaptiveColumns cols = AdaptiveColumns::fit(c.width, 150, 8);
        EXPECT_EQ(cols.count, c.count) << c.width;
        EXPECT_DOUBLE_EQ(cols.width, c.each) << c.width;
    }
}

TEST(SparkGeometry, PlacesPointsOnTheScale)
{
    const QSizeF area(100, 40);
    using P = QList<QPointF>;
    // Y is flipped for drawing: value 0 sits on the bottom edge (40) and the scale top on the top
    // edge (0); without a given top the largest value is used, so 5 of 10 lands at 20.
    EXPECT_EQ(SparkGeometry::points({0, 5, 10}, std::nullopt, area), (P{{0, 40}, {50, 20}, {100, 0}}));
    EXPECT_EQ(SparkGeometry::points({}, std::nullopt, area), (P{{0, 40}}));
    EXPECT_EQ(SparkGeometry::points({7}, std::nullopt, area), (P{{0, 0}}));
    // The scale starts at 0, not at the smallest value, so 1 of 2 lands halfway down.
    EXPECT_EQ(SparkGeometry::points({1, 2}, std::nullopt, area), (P{{0, 20}, {100, 0}}));
    // A zero scale top is 1e-6: every positive value is at the top.
    EXPECT_EQ(SparkGeometry::points({0.5, 3}, 0.0, area), (P{{0, 0}, {100, 0}}));
    // Above the top: held at the top; below zero: under the bottom edge.
    EXPECT_EQ(SparkGeometry::points({20, -5, 10}, 10.0, area), (P{{0, 0}, {50, 60}, {100, 0}}));
}

// Whatever is fed in, including NaN, infinities and values near the double limits, every point
// must have finite coordinates.
TEST(SparkGeometry, OddValuesStayDrawable)
{
    const QList<double> odd = {kNaN, kInf, -kInf, 1e308, -1e308, 3};
    for (const QPointF& p : SparkGeometry::points(odd, std::nullopt, QSizeF(100, 40))) {
        EXPECT_TRUE(std::isfinite(p.x()));
        EXPECT_TRUE(std::isfinite(p.y()));
    }
    for (const QPointF& p : SparkGeometry::points({1, 2}, kInf, QSizeF(100, 40)))
        EXPECT_TRUE(std::isfinite(p.y()));
}

TEST(SparkGeometry, ThinningKeepsTheShapeOfEachPixelColumn)
{
    using P = QList<QPointF>;
    // Short lines are kept whole.
    const P few = {{0, 40}, {50, 20}, {100, 0}};
    // Point lists this short come back unchanged.
    EXPECT_EQ(SparkGeometry::thinned(few), few);
    EXPECT_TRUE(SparkGeometry::thinned({}).isEmpty());
    // One column: first, lowest and highest (in order), last.
    EXPECT_EQ(SparkGeometry::thinned({{3.1, 5}, {3.2, 1}, {3.3, 9}, {3.4, 4}, {3.5, 6}}),
              (P{{3.1, 5}, {3.2, 1}, {3.3, 9}, {3.5, 6}}));
    // A long history in a narrow area: at most four points per column, the ends kept.
    QList<double> many;
    // 20000 values in 300 pixels put many points in each pixel column; x runs from 0 to 300, so
    // there are 301 columns.
    for (int i = 0; i < 20000; ++i)
        many.append(i % 7);
    const P pts = SparkGeometry::points(many, std::nullopt, QSizeF(300, 40));
    const P thin = SparkGeometry::thinned(pts);
    EXPECT_LE(thin.size(), 4 * 301);
    EXPECT_EQ(thin.first(), pts.first());
    EXPECT_EQ(thin.last(), pts.last());
}

// Light theme gives k of 1 for all three blobs; dark lowers k to 0.55 and 0.50 for the first and
// third.
TEST(Pastel, BlobsOfAStandardWindow)
{
    const QList<PastelBlob> blobs = Pastel::blobs(QSizeF(1120, 700), false);
    ASSERT_EQ(blobs.size(), 3);
    const struct {
        double d, x, y;
    } expected[] = {{840, 112, 532}, {784, 996.8, 70}, {672, 784, 721}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(blobs[i].diameter, expected[i].d, 1e-9);
        EXPECT_NEAR(blobs[i].centre.x(), expected[i].x, 1e-9);
        EXPECT_NEAR(blobs[i].centre.y(), expected[i].y, 1e-9);
        EXPECT_EQ(blobs[i].k, 1);
    }
    const QList<PastelBlob> dark = Pastel::blobs(QSizeF(1120, 700), true);
    EXPECT_EQ(dark[0].k, 0.55);
    EXPECT_EQ(dark[2].k, 0.50);
    EXPECT_NE(Pastel::base(true), Pastel::base(false));
}

TEST(GlassStyle, TintLayerPerTheme)
{
    EXPECT_EQ(GlassStyle::make(0.7, false).tint, QColor::fromRgbF(1, 1, 1, 0.7f));
    const QColor dark = GlassStyle::make(0.7, true).tint;
    // Dark raises the tint's alpha above the given value, 0.7 giving about 0.805, with a cap of
    // 0.92.
    EXPECT_NEAR(dark.alphaF(), 0.805, 0.002);
    EXPECT_NEAR(dark.redF(), 0.2, 0.002);
    EXPECT_NEAR(dark.blueF(), 0.17, 0.002);
    EXPECT_NEAR(GlassStyle::make(0.9, true).tint.alphaF(), 0.92, 0.002); // the cap
    EXPECT_NEAR(GlassStyle::make(0.55, false).shadow.alphaF(), 0.055, 0.002);
    EXPECT_NEAR(GlassStyle::make(0.55, true).shadow.alphaF(), 0.3, 0.002);
}

// Ease curves end exactly at their duration; springs are only required to be within 0.002 of 1
// there and to settle within 3 seconds.
TEST(MotionCurve, EndsAtOneAndSpringsSettle)
{
    const MotionCurve ease = Motions::hover();
    EXPECT_EQ(ease.at(0), 0);
    EXPECT_EQ(ease.at(0.15), 1);
    EXPECT_GT(ease.at(0.075), 0.5); // an ease-out covers most of the way early
    EXPECT_NEAR(ease.duration(), 0.15, 1e-12);

    for (const MotionCurve& spring : {Motions::press(), Motions::iconTilt(), Motions::bigRing(),
                                      Motions::toggle(), MotionCurve::spring(0.3, 1.0)}) {
        EXPECT_TRUE(spring.isSpring());
        EXPECT_NEAR(spring.at(spring.duration()), 1, 0.002);
        EXPECT_GT(spring.duration(), 0);
        EXPECT_LT(spring.duration(), 3);
    }
    // An under-damped spring overshoots; a critically damped one never does.
    double peak = 0;
    // 200 samples 5 ms apart cover the first second of the tilt spring.
    for (int i = 0; i < 200; ++i)
        peak = std::max(peak, Motions::iconTilt().at(i * 0.005));
    EXPECT_GT(peak, 1.05);
    // 400 samples over 2 seconds of the critically damped spring must never pass 1.
    for (int i = 0; i < 400; ++i)
        EXPECT_LE(MotionCurve::spring(0.3, 1.0).at(i * 0.005), 1.0);
}

// A motion run again along a curve of another length starts where its value stands: never at the
// old run's end.
TEST(Motion, ARunAlongAnotherCurveStartsWhereTheValueStands)
{
    Motion m(MotionCurve::spring(0.5, 0.85), 0, nullptr);
    m.setTarget(1);
    ASSERT_TRUE(waitUntil([&] { return !m.running(); }));
    for (const MotionCurve& next : {MotionCurve::spring(0.5, 0.8), MotionCurve::spring(0.3, 0.9)}) {
        // Jump back to 0 before changing the curve, so the new run must start from the value, not
        // from the end of the last run.
        m.jump(0);
        m.setCurve(next);
        QList<double> seen;
        // Records every value the run reports, to check that the first lies near the start.
        QObject::connect(&m, &Motion::changed, &m, [&] { seen << m.value(); });
        m.setTarget(1);
        EXPECT_TRUE(m.running());
        EXPECT_EQ(m.value(), 0);
        ASSERT_TRUE(waitUntil([&] { return !m.running(); }));
        ASSERT_FALSE(seen.isEmpty());
        EXPECT_LT(seen.first(), 0.5);
        EXPECT_EQ(m.value(), 1);
        // seen lives only for this iteration, so the lambda that captures it must be removed
        // before the next one.
        QObject::disconnect(&m, &Motion::changed, &m, nullptr);
    }
}

TEST(NumericRoll, LinesDigitsUpFromTheRight)
{
    using S = NumericRoll::Slot;
    // Equal lengths line up digit by digit; the 7 to 2 slot changes and so rolls.
    const QList<S> a = NumericRoll::lineUp(QStringLiteral("87"), QStringLiteral("92"));
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0].from, QStringLiteral("8"));
    EXPECT_EQ(a[0].to, QStringLiteral("9"));
    EXPECT_TRUE(a[1].rolls());

    // Lines are aligned from the right, so the extra leading 1 gets an empty from; the unchanged %
    // does not roll.
    const QList<S> b = NumericRoll::lineUp(QStringLiteral("99%"), QStringLiteral("100%"));
    ASSERT_EQ(b.size(), 4);
    EXPECT_EQ(b[0].from, QString());
    EXPECT_EQ(b[0].to, QStringLiteral("1"));
    EXPECT_FALSE(b[3].rolls()); // the unit sign stays

    // A placeholder of one character lines up with the rightmost new digit.
    const QList<S> c = NumericRoll::lineUp(QStringLiteral("—"), QStringLiteral("42"));
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[1].from, QStringLiteral("—"));

    EXPECT_EQ(NumericRoll::lineUp(QString(), QString()).size(), 0);

    // Frames run from 0 to 1: the old digit moves from 0 up to −1 while the new one rises from 1
    // to 0 and fades in; values past 1, such as 7, are held at the end.
    const NumericRoll::Frame start = NumericRoll::frame(0), end = NumericRoll::frame(1);
    EXPECT_EQ(start.fromOffset, 0);
    EXPECT_EQ(start.toOffset, 1); // the new digit rises from below
    EXPECT_EQ(end.fromOffset, -1);
    EXPECT_EQ(end.toOpacity, 1);
    EXPECT_EQ(NumericRoll::frame(7).toOffset, 0);
}
