/*
 * Render tests over a table of kit pieces. Each Piece has a factory and a flag for whether the
 * dark palette changes its look. renderIn switches Ink to dark or light, builds and renders a
 * piece, then switches back to light. The tests check painting in both themes and that the palette
 * is read at paint time. They also feed NaN, infinite, empty and huge inputs, check that fills are
 * clamped, that outside text is shown literally, and that text labels measure the same after a
 * change as when new.
 */
#include "kit_test_support.h"

#include "kit/theme.h"
#include "kit/views/bar.h"
#include "kit/views/big_ring.h"
#include "kit/views/card.h"
#include "kit/views/check_box.h"
#include "kit/views/green_button.h"
#include "kit/views/icon_square.h"
#include "kit/views/kit_text.h"
#include "kit/views/logo_mark.h"
#include "kit/views/mini_switch.h"
#include "kit/views/notice.h"
#include "kit/views/page_header.h"
#include "kit/views/pastel_background.h"
#include "kit/views/pill.h"
#include "kit/views/ring.h"
#include "kit/views/rows.h"
#include "kit/views/segmented.h"
#include "kit/views/spark.h"
#include "kit/views/status_row.h"
#include "kit/views/term_label.h"
#include "kit/views/text_label.h"
#include "kit/views/tip.h"
#include "kit/views/zalo_card.h"

#include <gtest/gtest.h>

#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Tags, an ampersand, a newline and an image tag: if any of them were taken as markup, the shown
// text would differ from the string.
const QString kMarkup = QStringLiteral("<b>bold</b> & <a href='x'>link</a>\n<img src=x>");

// One row of the piece table: a name for failure messages, a factory that returns a new top-level
// widget, and the theme flag.
struct Piece {
    const char* name;
    std::function<QWidget*()> make;
    bool themed; // looks different in dark
};

QList<Piece> pieces()
{
    return {
        {"Card",
         [] {
             auto* c = new Card(16);
             c->addWidget(new CardTitle(QStringLiteral("Pin")));
             return c;
         },
         true},
        {"PageHeader", [] { return new PageHeader(QStringLiteral("Dọn máy"), QStringLiteral("Phụ đề")); },
         true},
        {"Pill", [] { return new Pill(QStringLiteral("Tốt"), Level::ok); }, true},
        {"Bar", [] { return new Bar(0.5, Theme::green2()); }, true},
        {"Ring", [] { return new Ring(0.5, Theme::green2(), new TextLabel(QStringLiteral("50%"))); }, true},
        {"Rows",
         [] {
             return new Rows({{QStringLiteral("SSD"), QStringLiteral("Tốt")},
                              {QStringLiteral("A"), QStringLiteral("B")}});
         },
         true},
        {"GreenButton", [] { return new GreenButton(QStringLiteral("Dọn ngay"), false); }, true},
        {"GhostButton", [] { return new GreenButton(QStringLiteral("Để sau"), true); }, true},
        {"Tip",
         [] {
             return new Tip(QStringLiteral("lightbulb"), QStringLiteral("Mẹo"), QStringLiteral("Nội dung"));
         },
         true},
        {"LogoMark", [] { return new LogoMark(64); }, false},
        {"Spark",
         [] {
             auto* s = new Spark({1, 3, 2, 5}, std::nullopt, Theme::green2(), true, 2);
             s->setFixedSize(120, 40);
             return s;
         },
         false},
        {"CheckBox", [] { return new CheckBox(true); }, false},
        {"Segmented",
         [] {
             return new Segmented({QStringLiteral("Một"), QStringLiteral("Hai")}, 0);
         },
         true},
        {"Notice", [] { return new Notice(QStringLiteral("Đã dọn."), Level::warn); }, true},
        {"StatusRow",
         [] {
             return new StatusRow(QStringLiteral("lock.fill"), QStringLiteral("FileVault"),
                                  QStringLiteral("Bật"), Level::ok, QString());
         },
         true},
        {"MiniSwitch", [] { return new MiniSwitch(false, QStringLiteral("Thông báo")); }, true},
        {"ZaloCard",
         [] {
             return new ZaloCard(QStringLiteral("message.fill"), QStringLiteral("Hỏi"),
                                 QStringLiteral("Nhắn"), QStringLiteral("Nhắn Zalo"));
         },
         true},
        {"TermLabel", [] { return new TermLabel(QStringLiteral("SSD"), std::nullopt, 13, QFont::Normal); },
         true},
        {"IconSquare",
         [] {
             // The icon square is placed on a pastel background host, because the underlay tests
             // show that it paints its underlay only when it has such a host.
             auto* host = new PastelBackground;
             auto* box = new QVBoxLayout(host);
             box->addWidget(new IconSquare(QStringLiteral("trash.fill"), Theme::orange(), 34));
             return host;
         },
         true},
        {"BigRing",
         [] { return new BigRing(0.7, 164, 17, QStringLiteral("70"), QStringLiteral("/ 100 điểm")); }, true},
        {"PastelBackground",
         [] {
             auto* bg = new PastelBackground;
             bg->setFixedSize(200, 120);
             return bg;
         },
         true},
    };
}

QImage renderIn(bool dark, const Piece& piece)
{
    Ink::setDark(dark);
    // The unique_ptr deletes the piece, with its children, once the image is taken.
    std::unique_ptr<QWidget> w(piece.make());
    QImage img = renderWidget(*w);
    // Reset to light so that the global palette does not leak into the next piece or test.
    Ink::setDark(false);
    return img;
}

} // namespace

TEST(KitRender, EveryPieceDrawsInBothThemes)
{
    for (const Piece& piece : pieces()) {
        const QImage light = renderIn(false, piece);
        const QImage dark = renderIn(true, piece);
        EXPECT_FALSE(light.isNull()) << piece.name;
        EXPECT_GT(light.width(), 2) << piece.name;
        EXPECT_GT(light.height(), 2) << piece.name;
        EXPECT_GT(paintedPixels(light), 0) << piece.name;
        // The theme may change colours but never size.
        EXPECT_EQ(light.size(), dark.size()) << piece.name;
        if (piece.themed)
            EXPECT_NE(light, dark) << piece.name << " does not follow the dark switch";
        else
            EXPECT_EQ(light, dark) << piece.name << " should look the same in both themes";
    }
}

TEST(KitRender, ThePaletteIsReadWhenPainting)
{
    // A piece made while the dark palette was on and drawn under the light one (as an export does)
    // looks exactly like one made and drawn in light.
    for (const Piece& piece : pieces()) {
        const QImage light = renderIn(false, piece);
        Ink::setDark(true);
        std::unique_ptr<QWidget> w(piece.make());
        // This render happens in dark; if any colour were kept from it, the light render below
        // would differ from a fresh light one.
        renderWidget(*w); // warm its caches in dark
        Ink::setDark(false);
        EXPECT_EQ(renderWidget(*w), light) << piece.name;
    }
}

// NaN, infinities, a negative, 1e308 and zero for the value-driven pieces, 20000 points of ±1e6
// for Spark, and empty, 2000-character or zero-sized input elsewhere; construction and a 300-pixel
// render must simply not crash.
TEST(KitRender, OutOfRangeAndEmptyValuesDoNotBreakThePieces)
{
    const QString huge = QString(2000, u'W');
    std::vector<std::unique_ptr<QWidget>> widgets;
    for (double v : {kNaN, kInf, -kInf, -0.2, 1e308, 0.0}) {
        widgets.emplace_back(new Bar(v, Theme::green2()));
        widgets.emplace_back(new Ring(v, Theme::green2(), nullptr));
        widgets.emplace_back(new BigRing(v, 100, 10, QString(), QString()));
        // The same odd value also goes into the optional argument, not only into the data points.
        widgets.emplace_back(new Spark({v, 1, v}, v, Theme::green2(), true, 2));
    }
    QList<double> many;
    for (int i = 0; i < 20000; ++i)
        many.append(std::sin(i) * 1e6);
    widgets.emplace_back(new Spark(many, std::nullopt, Theme::green2(), true, 1));
    widgets.emplace_back(new Spark({}, 0.0, Theme::green2(), true, 1));
    widgets.emplace_back(new Pill(QString(), Level::bad));
    widgets.emplace_back(new Pill(huge, Level::bad));
    widgets.emplace_back(new Notice(huge, Level::ok));
    widgets.emplace_back(new PageHeader(huge, huge));
    widgets.emplace_back(new Rows(QList<Rows::Item>{}));
    widgets.emplace_back(new Rows({{huge, huge}}));
    widgets.emplace_back(new Segmented({}, 3));
    widgets.emplace_back(new TermLabel(QString(), std::nullopt, 0, QFont::Normal));
    widgets.emplace_back(new IconSquare(QString(), QColor(), 0));
    widgets.emplace_back(new LogoMark(0));
    widgets.emplace_back(new BigRing(1, 0, 0, huge, huge));
    for (auto& w : widgets)
        renderWidget(*w, 300);

    // One-line texts are cut, never wrapped: a pill and a page header keep their height.
    Pill pill(huge, Level::bad);
    // A minimum width under 100 for 2000 characters shows the pill can shrink by cutting its text.
    EXPECT_LT(pill.minimumSizeHint().width(), 100);
    renderWidget(pill, 120);
    // At 120 pixels the pill keeps the height of a one-character pill: its text does not wrap.
    EXPECT_EQ(pill.height(), Pill(QStringLiteral("x"), Level::bad).sizeHint().height());
    PageHeader header(huge, huge);
    renderWidget(header, 300);
    EXPECT_EQ(header.height(), PageHeader(QStringLiteral("x"), QStringLiteral("y")).sizeHint().height());
    // Wrapped texts are never cut: the notice grows to hold all of it.
    Notice notice(huge, Level::ok);
    renderWidget(notice, 300);
    // At 300 pixels, 2000 characters need many lines, so the notice must be more than ten one-line
    // heights tall.
    EXPECT_GT(notice.height(), 10 * Notice(QStringLiteral("x"), Level::ok).sizeHint().height());
}

TEST(KitRender, BarsAndRingsFillByTheClampedValue)
{
    // Renders a 200-pixel red bar at scale 1 and counts strongly red pixels along one row near the
    // bottom, as a share of the width; 0.5 should give about 100 of 200 pixels.
    const auto filledShare = [](double value) {
        Bar bar(value, QColor(255, 0, 0));
        const QImage img = renderWidget(bar, 200, 1);
        int red = 0;
        const int y = img.height() - 4;
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            red += (qRed(px) > 200 && qGreen(px) < 60) ? 1 : 0;
        }
        return double(red) / img.width();
    };
    EXPECT_EQ(filledShare(-0.2), 0);
    EXPECT_NEAR(filledShare(0.5), 0.5, 0.02);
    EXPECT_NEAR(filledShare(1.5), 1.0, 0.02);
    // NaN is expected to fill the bar completely, like a value above 1.
    EXPECT_NEAR(filledShare(kNaN), 1.0, 0.02);
}

// A half-filled ring, 100 across with a 10-pixel stroke, should be green on its right side and
// bare track on its left: the arc runs from twelve through three to six.
TEST(KitRender, BigRingHalfEndsAtSixOClock)
{
    BigRing ring(0.5, 100, 10, QString(), QString());
    const QImage img = renderWidget(ring, 0, 1);
    const auto green = [&](int x, int y) {
        const QRgb px = img.pixel(x, y);
        return qGreen(px) > 100 && qRed(px) < 120 && qAlpha(px) > 200;
    };
    // (95, 50) lies in the stroke at the right-hand middle of a 100-pixel ring, (5, 50) at the
    // left-hand middle.
    EXPECT_TRUE(green(95, 50)); // 3 o'clock: inside the arc
    EXPECT_FALSE(green(5, 50)); // 9 o'clock: track only
    // A negative value is clamped to 0, so even the right side shows no green.
    BigRing empty(-0.2, 100, 10, QString(), QString());
    const QImage none = renderWidget(empty, 0, 1);
    EXPECT_FALSE(qGreen(none.pixel(95, 50)) > 100 && qAlpha(none.pixel(95, 50)) > 200);
}

// plainToolTip's output, read back as HTML, must give the input exactly: double spaces, a tab, a
// leading <qt> and a literal &amp; all survive. Empty input gives an empty tooltip.
TEST(KitText, OutsideTextIsNeverMarkup)
{
    // Tooltips: what the reader sees is the text as written.
    for (const QString& text :
         {kMarkup, QStringLiteral("a  b\tc"), QStringLiteral("<qt>x"), QStringLiteral("&amp;")}) {
        QTextDocument doc;
        doc.setHtml(KitText::plainToolTip(text));
        EXPECT_EQ(doc.toPlainText(), text) << text.toStdString();
    }
    EXPECT_TRUE(KitText::plainToolTip(QString()).isEmpty());

    // Labels: the painted width is the width of the literal characters.
    TextLabel label(kMarkup, TextStyle{13});
    // Assistive technology gets the raw string, unchanged.
    EXPECT_EQ(label.accessibleName(), kMarkup);
    // The reference width is that of the raw characters in their one-line form, measured with the
    // label's own font.
    const qreal literal =
        QFontMetricsF(label.textFont(), &label).horizontalAdvance(KitText::oneLine(kMarkup));
    EXPECT_NEAR(label.sizeHint().width(), literal, 2);
    Pill pill(kMarkup, Level::ok);
    // Rendered as HTML, the text would shrink to the few visible words, well under 80% of the
    // literal width.
    EXPECT_GT(pill.sizeHint().width(), literal * 0.8); // not shrunk to the words of rendered HTML
}

// A wrapped label must get taller as it gets narrower. A repeated wide query after a narrow one
// must give the one-line height again, so the narrow answer is not reused.
TEST(KitText, WrappingTextGrowsDownwardsWhenNarrow)
{
    TextStyle style{13};
    style.wrap = true;
    TextLabel label(QStringLiteral("một hai ba bốn năm sáu bảy tám chín mười một hai ba bốn năm"), style);
    ASSERT_TRUE(label.hasHeightForWidth());
    const int oneLine = label.heightForWidth(2000);
    EXPECT_GT(label.heightForWidth(80), 2 * oneLine);
    EXPECT_EQ(label.heightForWidth(2000), oneLine);
    // A single long word still wraps rather than overflowing.
    TextLabel word(QString(300, u'x'), style);
    // 300 characters with no break point must still split across more than three lines at 100
    // pixels.
    EXPECT_GT(word.heightForWidth(100), 3 * oneLine);
}

// Every size is queried before the change, so any cached value exists. Afterwards each size must
// equal that of a new label with the same text, style and margins, for both wrapped and one-line
// labels.
TEST(KitText, AChangedLabelMeasuresLikeANewOne)
{
    // Measured first, then changed: every size afterwards is the size of a label made that way.
    struct Case {
        const char* name;
        bool wrap;
        std::function<void(TextLabel&)> change;
    };
    const QString longer =
        QStringLiteral("một hai ba bốn năm sáu bảy tám chín mười một hai ba bốn năm sáu bảy");
    const auto bigger = [](TextLabel& l) {
        TextStyle s = l.style();
        s.size = 22;
        l.setStyle(s);
    };
    const auto margins = [](TextLabel& l) { l.setContentsMargins(7, 16, 9, 6); };
    const Case cases[] = {
        {"wrapped, longer text", true, [&](TextLabel& l) { l.setText(longer); }},
        {"wrapped, larger font", true, bigger},
        {"wrapped, margins", true, margins},
        {"one line, longer text", false, [&](TextLabel& l) { l.setText(longer); }},
        {"one line, larger font", false, bigger},
        {"one line, margins", false, margins},
    };
    for (const Case& c : cases) {
        TextStyle style{13};
        style.wrap = c.wrap;
        TextLabel label(QStringLiteral("một hai ba"), style);
        for (int width : {60, 120, 400})
            label.heightForWidth(width);
        label.sizeHint();
        label.minimumSizeHint();
        c.change(label);

        // The fresh label is built from the changed label's text and style, with its margins
        // copied, so the only difference between the two is the earlier history.
        TextLabel fresh(label.text(), label.style());
        fresh.setContentsMargins(label.contentsMargins());
        for (int width : {60, 120, 400})
            EXPECT_EQ(label.heightForWidth(width), fresh.heightForWidth(width)) << c.name << " at " << width;
        EXPECT_EQ(label.sizeHint(), fresh.sizeHint()) << c.name;
        EXPECT_EQ(label.minimumSizeHint(), fresh.minimumSizeHint()) << c.name;
    }
}
