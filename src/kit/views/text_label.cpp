/*
 * Draws a text in a kit style, either on one line or wrapped. A one-line text shrinks its font
 * down to the style's minimum scale and is then elided. A wrapped text may be capped at a number
 * of lines, with the last line elided. Sizes come from two caches: a per-label Measured struct,
 * cleared by forgetSizes whenever text, style, font or margins change, and a process-wide table
 * keyed by text, font, resolution, width, alignment and line cap. setText on a rolling one-line
 * label starts a Motion whose changes repaint; paintOneLine hands drawing to paintRolling while it
 * runs and the text fits.
 */
#include "kit/views/text_label.h"

#include "kit/motion.h"
#include "kit/numeric_roll.h"
#include "kit/views/kit_text.h"
#include "platform/accessibility.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <functional>

namespace {

// Wrapping lays text out with explicit line separators for the breaks it contains.
QString wrappedText(const QString& text)
{
    // CRLF is replaced first, so the pair becomes one break and not two.
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    for (QChar& c : out) {
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator)
            c = QChar::LineSeparator;
        else if (c == u'\t')
            c = u' ';
    }
    return out;
}

// Lays `text` out in lines of `width`; returns the height used by the first maxLines lines (all
// lines for 0).
qreal layOut(QTextLayout& layout, qreal width, Qt::Alignment align, int maxLines = 0)
{
    // Wrapping breaks at words where it can, and anywhere inside a word too long for the width.
    QTextOption option(align);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width is held at 1 pixel or more. Lines past maxLines are still created and
        // positioned but add no height: with maxLines 2, three lines of 16 give 32.
        line.setLineWidth(std::max<qreal>(width, 1));
        line.setPosition(QPointF(0, y));
        if (maxLines <= 0 || layout.lineCount() <= maxLines)
            y += line.height();
    }
    layout.endLayout();
    return y;
}

// What a text measures in a font on a device of a resolution: its width on one line
// (kOneLine), its longest line (kLongest), or its height in lines of a width.
struct Measure {
    QString text;
    QFont font;
    int dpiX;
    int dpiY;
    int width;
    int align;
    int maxLines;
    bool operator==(const Measure&) const = default;
};
// Negative widths mark the two width-free measures. heightForWidth never keys a width below 0, so
// they cannot collide with a real width.
constexpr int kOneLine = -1, kLongest = -2;

// A line this much wider than its room still shows whole: a text shrunk to the room's width
// measures a fraction of a pixel over it.
constexpr qreal kSlack = 0.5;

size_t qHash(const Measure& m, size_t seed = 0)
{
    return qHashMulti(seed, m.text, m.font, m.dpiX, m.dpiY, m.width, m.align, m.maxLines);
}

// Measures shared by every label: a screen made again (another window, the theme or language
// switched back) shows the same texts at the same widths. Main thread.
qreal measured(const Measure& key, const std::function<qreal()>& measure)
{
    static QHash<Measure, qreal> known;
    if (const auto it = known.constFind(key); it != known.constEnd())
        return *it;
    // At 8192 entries the whole table is dropped rather than trimmed; the lookups that follow
    // measure again.
    if (known.size() >= 8192)
        known.clear();
    const qreal value = measure();
    known.insert(key, value);
    return value;
}

Measure measureOf(const TextLabel& label, const QString& text, int width)
{
    // The font already carries size, weight, letter spacing and strike-out, so any style change
    // yields a new key. The DPI values separate screens of different resolution.
    return Measure{text,
                   label.font(),
                   label.logicalDpiX(),
                   label.logicalDpiY(),
                   width,
                   int(label.style().align),
                   label.style().maxLines};
}

// The text's width on one line in the label's font.
qreal oneLineWidth(const TextLabel& label, const QString& text)
{
    // oneLine is applied before measuring, so the key holds the text exactly as it is drawn.
    const QString line = KitText::oneLine(text);
    return measured(measureOf(label, line, kOneLine),
                    [&] { return QFontMetricsF(label.font(), &label).horizontalAdvance(line); });
}

} // namespace

TextLabel::TextLabel(const QString& text, const Style& style, QWidget* parent)
    : QWidget(parent), text_(text), style_(style)
{
    restyle();
}

TextLabel::TextLabel(const QString& text, qreal size, QFont::Weight weight, const Tone& tone, QWidget* parent)
    : TextLabel(text, Style{size, weight, tone}, parent)
{
}

QFont TextLabel::textFont() const
{
    QFont f = KitText::font(style_.size, style_.weight);
    // A monospace style moves the kit font's point size and the style's weight onto the system
    // fixed-width font.
    if (style_.monospace) {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSizeF(f.pointSizeF());
        fixed.setWeight(style_.weight);
        f = fixed;
    }
    if (style_.kerning != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, style_.kerning);
    f.setStrikeOut(style_.strikeOut);
    return f;
}

void TextLabel::restyle()
{
    setFont(textFont());
    // Wrapping text may grow vertically and reports height-for-width; one-line text has a fixed
    // height.
    QSizePolicy policy(QSizePolicy::Preferred, style_.wrap ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    policy.setHeightForWidth(style_.wrap);
    setSizePolicy(policy);
    setAccessibleName(text_);
    forgetSizes();
    updateGeometry();
    update();
}

void TextLabel::forgetSizes()
{
    measured_ = Measured{};
}

void TextLabel::setText(const QString& text)
{
    if (text == text_)
        return;
    // Only a visible, one-line, rolling label animates, and only while reduced motion is off;
    // otherwise the text simply switches. The Motion is created the first time it is needed and
    // reused after that.
    if (style_.rolling && !style_.wrap && isVisible() && !Accessibility::reduceMotion()) {
        if (!roll_) {
            roll_ = new Motion(Motions::digits(), 1, this);
            connect(roll_, &Motion::changed, this, qOverload<>(&QWidget::update));
        }
        previous_ = text_;
        // Restarting from 0 towards 1 lets paintRolling move from previous_ to the new text.
        roll_->jump(0);
        roll_->setTarget(1);
    }
    // The new natural width is measured before text_ changes, so it can be compared with the old
    // one. A one-line label whose width stays the same skips updateGeometry and only repaints;
    // wrapping labels always ask for a new layout.
    const qreal natural = style_.wrap ? -1 : oneLineWidth(*this, text);
    const bool sizeChanges = style_.wrap || natural != naturalWidth();
    text_ = text;
    setAccessibleName(text_);
    forgetSizes();
    // forgetSizes cleared the natural width, so the value just measured is put back to spare
    // naturalWidth a second measurement.
    measured_.natural = natural;
    if (sizeChanges)
        updateGeometry();
    update();
}

void TextLabel::setTone(const Tone& tone)
{
    if (tone == style_.tone)
        return;
    style_.tone = tone;
    update();
}

void TextLabel::setStyle(const Style& style)
{
    style_ = style;
    restyle();
}

QString TextLabel::shownText() const
{
    return style_.wrap ? wrappedText(text_) : KitText::oneLine(text_);
}

qreal TextLabel::naturalWidth() const
{
    // A negative value means the width has not been measured since the last forgetSizes.
    if (measured_.natural < 0)
        measured_.natural = oneLineWidth(*this, text_);
    return measured_.natural;
}

QSize TextLabel::sizeHint() const
{
    if (measured_.hint.isValid())
        return measured_.hint;
    const QFontMetricsF fm(font(), this);
    if (!style_.wrap) {
        // One-line hint: the natural width rounded up and one font line high, each plus the
        // margins.
        measured_.hint =
            QSize(int(std::ceil(naturalWidth())) + contentsMargins().left() + contentsMargins().right(),
                  int(std::ceil(fm.height())) + contentsMargins().top() + contentsMargins().bottom());
        return measured_.hint;
    }
    // Wrapping text asks for its longest line, at most about forty characters wide.
    const QString shown = shownText();
    const qreal longest = measured(measureOf(*this, shown, kLongest), [&] {
        QTextLayout layout(shown, font(), const_cast<TextLabel*>(this));
        layOut(layout, 1e6, style_.align);
        qreal most = 0;
        for (int i = 0; i < layout.lineCount(); ++i)
            most = std::max(most, layout.lineAt(i).naturalTextWidth());
        return most;
    });
    // With an average character width of 7 the cap is 280. A text whose longest line is 500 px
    // therefore asks for 280 plus margins, and for the height it takes when wrapped at that width.
    const int w = int(std::ceil(std::min(longest, fm.averageCharWidth() * 40))) + contentsMargins().left() +
                  contentsMargins().right();
    measured_.hint = QSize(w, heightForWidth(w));
    return measured_.hint;
}

QSize TextLabel::minimumSizeHint() const
{
    if (measured_.minimum.isValid())
        return measured_.minimum;
    const QFontMetricsF fm(font(), this);
    const QSize hint = sizeHint();
    const QMargins m = contentsMargins();
    if (!style_.wrap) {
        // A one-line label may shrink to room for two ellipsis widths, or to its hint width if
        // that is smaller.
        const int ellipsis = int(std::ceil(fm.horizontalAdvance(QStringLiteral("…")) * 2));
        measured_.minimum = QSize(std::min(hint.width(), ellipsis + m.left() + m.right()), hint.height());
    } else {
        // The height comes from heightForWidth once the width is known; the least is one line.
        measured_.minimum = QSize(std::min(hint.width(), int(std::ceil(fm.averageCharWidth() * 6))),
                                  int(std::ceil(fm.height())) + m.top() + m.bottom());
    }
    return measured_.minimum;
}

int TextLabel::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    if (!style_.wrap)
        return sizeHint().height();
    // A small ring of recent (width, height) pairs answers a layout's repeated queries before the
    // shared table is asked.
    for (size_t i = 0; i < measured_.known; ++i)
        if (measured_.heights[i].x() == width)
            return measured_.heights[i].y();
    int h = 0;
    // An empty text still reports one line's height.
    if (text_.isEmpty()) {
        h = int(std::ceil(QFontMetricsF(font(), this).height()));
    } else {
        const QString shown = shownText();
        const int inside = width - m.left() - m.right();
        // An inner width below 0 is keyed as 0. layOut receives the raw value and holds it at 1
        // pixel, the same result as for 0.
        h = int(std::ceil(measured(measureOf(*this, shown, std::max(inside, 0)), [&] {
            QTextLayout layout(shown, font(), const_cast<TextLabel*>(this));
            return layOut(layout, inside, style_.align, style_.maxLines);
        })));
    }
    h += m.top() + m.bottom();
    // The ring is written at next, which wraps around; known grows until it reaches the capacity.
    measured_.heights[measured_.next] = QPoint(width, h);
    measured_.next = (measured_.next + 1) % measured_.heights.size();
    measured_.known = std::min(measured_.known + 1, measured_.heights.size());
    return h;
}

void TextLabel::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
        forgetSizes();
        break;
    default:
        break;
    }
    // A font inherited from a parent would replace the style's font, so it is set back whenever it
    // differs. The comparison stops this from repeating, because setFont sends another FontChange.
    if (event->type() == QEvent::FontChange && font() != textFont())
        setFont(textFont()); // the kit's font is part of the style, not inherited
    QWidget::changeEvent(event);
}

void TextLabel::paintEvent(QPaintEvent*)
{
    if (text_.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A disabled label draws at 45% opacity.
    if (!isEnabled())
        p.setOpacity(0.45);
    p.setPen(style_.tone.now());
    const QRectF area = QRectF(contentsRect());
    if (style_.wrap)
        paintWrapped(p, area);
    else
        paintOneLine(p, area);
}

QFont TextLabel::oneLineFont(qreal width, qreal& textWidth) const
{
    QFont f = font();
    textWidth = naturalWidth();
    // A font does not narrow in proportion to its size (it is drawn at whole pixel sizes): shrunk
    // to the room, a text may still be wider, so it is measured again and shrunk by at least a
    // pixel more, down to the style's limit.
    const qreal onePixel = 72.0 / std::max(1, logicalDpiY()) / std::max<qreal>(font().pointSizeF(), 1);
    qreal scale = 1;
    // At most four passes are made. Example: a natural width of 200 in 150 px with minScale 0.6.
    // The first pass scales to 0.75; if the text still measures 153, the next pass scales to at
    // most 0.75 − onePixel, and never below minScale.
    for (int pass = 0; pass < 4 && textWidth > width + kSlack && scale > style_.minScale && textWidth > 0;
         ++pass) {
        const qreal next = scale * width / textWidth;
        scale = std::max(style_.minScale, pass == 0 ? next : std::min(next, scale - onePixel));
        f = font();
        f.setPointSizeF(f.pointSizeF() * scale);
        if (style_.kerning != 0)
            f.setLetterSpacing(QFont::AbsoluteSpacing, style_.kerning * scale);
        textWidth = QFontMetricsF(f, this).horizontalAdvance(shownText());
    }
    return f;
}

bool TextLabel::isCut() const
{
    // Wrapping and empty labels never count as cut.
    if (style_.wrap || text_.isEmpty())
        return false;
    const qreal width = contentsRect().width();
    qreal textWidth = 0;
    // This runs the same shrink as painting does, so isCut agrees with what is drawn.
    oneLineFont(width, textWidth);
    return textWidth > width + kSlack;
}

void TextLabel::paintOneLine(QPainter& p, const QRectF& area)
{
    const QString text = shownText();
    qreal natural = 0;
    const QFont f = oneLineFont(area.width(), natural);
    const bool whole = natural <= area.width() + kSlack;
    p.setFont(f);
    // The roll is drawn only when the new text fits whole. A text that must be cut is drawn elided
    // at once, even mid-animation.
    if (roll_ && roll_->running() && whole) {
        paintRolling(p, area, f);
        return;
    }
    const QFontMetricsF fm(f, this);
    const QString shown = whole ? text : fm.elidedText(text, style_.elide, area.width());
    p.drawText(area, int(Qt::AlignVCenter | (style_.align & Qt::AlignHorizontal_Mask)) | Qt::TextSingleLine,
               shown);
}

void TextLabel::paintRolling(QPainter& p, const QRectF& area, const QFont& font)
{
    const QFontMetricsF fm(font, this);
    const QString from = KitText::oneLine(previous_), to = KitText::oneLine(text_);
    // Each whole string starts where a static draw with the label's alignment would place it, so
    // the old and new strings line up with their resting positions.
    const auto start = [&](const QString& s) {
        const qreal w = fm.horizontalAdvance(s);
        if (style_.align & Qt::AlignRight)
            return area.right() - w;
        if (style_.align & Qt::AlignHCenter)
            return area.center().x() - w / 2;
        return area.left();
    };
    const qreal fromX = start(from), toX = start(to);
    const qreal lineH = fm.height();
    // The baseline puts one line at the vertical centre of the area.
    const qreal baseline = area.center().y() - lineH / 2 + fm.ascent();
    const double progress = roll_->value();
    const NumericRoll::Frame frame = NumericRoll::frame(progress);
    const QColor colour = style_.tone.now();

    p.save();
    p.setClipRect(area);
    qsizetype fromAt = 0, toAt = 0;
    // lineUp pairs pieces of the old and new strings. fromAt and toAt count the characters
    // consumed so far, giving each piece its x in both strings. Unchanged pieces slide from their
    // old to their new position as progress runs from 0 to 1. Changed pieces fade and shift
    // vertically by the frame's offsets, measured in line heights.
    for (const NumericRoll::Slot& slot : NumericRoll::lineUp(from, to)) {
        const qreal xFrom = fromX + fm.horizontalAdvance(from.left(fromAt));
        const qreal xTo = toX + fm.horizontalAdvance(to.left(toAt));
        if (!slot.rolls()) {
            p.setPen(colour);
            p.drawText(QPointF(xFrom + (xTo - xFrom) * progress, baseline), slot.to);
        } else {
            if (!slot.from.isEmpty()) {
                p.setOpacity(frame.fromOpacity);
                p.drawText(QPointF(xFrom, baseline + frame.fromOffset * lineH), slot.from);
            }
            if (!slot.to.isEmpty()) {
                p.setOpacity(frame.toOpacity);
                p.drawText(QPointF(xTo, baseline + frame.toOffset * lineH), slot.to);
            }
            p.setOpacity(1);
        }
        fromAt += slot.from.size();
        toAt += slot.to.size();
    }
    p.restore();
}

void TextLabel::paintWrapped(QPainter& p, const QRectF& area)
{
    const QString text = shownText();
    QTextLayout layout(text, font(), this);
    layOut(layout, area.width(), style_.align);
    const int max = style_.maxLines;
    // When the whole text fits within the line cap, the layout is drawn as it is.
    if (max <= 0 || layout.lineCount() <= max) {
        layout.draw(&p, area.topLeft());
        return;
    }
    for (int i = 0; i < max - 1; ++i)
        layout.lineAt(i).draw(&p, area.topLeft());
    // The last line shown holds the rest of the text, cut to the width.
    const QTextLine last = layout.lineAt(max - 1);
    QString rest = text.mid(last.textStart());
    // Breaks in the remainder become spaces, so it draws as one elided line.
    rest.replace(QChar::LineSeparator, u' ');
    const QFontMetricsF fm(font(), this);
    p.setFont(font());
    // The line is drawn at the area's top plus the laid-out line's y and ascent, so its baseline
    // matches where the layout placed it.
    p.drawText(QPointF(area.left(), area.top() + last.y() + last.ascent()),
               fm.elidedText(rest, Qt::ElideRight, area.width()));
}
