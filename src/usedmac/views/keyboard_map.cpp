/*
 * Draws KeyMap's rows of key caps, laid out at scale 1 by forEachKey() and scaled down uniformly
 * to the widget's width, and maps clicks back onto keys. Key rectangles are recomputed on every
 * walk; only the natural size is cached. setState() and setMachine() store the colouring state and
 * the machine for labels, and repaint only what changes. paintEvent() then colours each key from
 * seen_, dead_, sel_ and the set of letter and digit keys.
 */
#include "usedmac/views/keyboard_map.h"

#include "kit/views/kit_text.h"
#include "usedmac/key_map.h"
#include "usedmac/used_mac_model.h"
#include "usedmac/views/used_colors.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr qreal kUnit = 25;
constexpr qreal kKeyGap = 4;
constexpr qreal kFunctionRowHeight = 18;
constexpr qreal kRowHeight = 26;
constexpr qreal kKeyRadius = 6;

qreal keyWidth(qreal w)
{
    // A key w units wide also spans the w−1 gaps it covers, so it lines up with the narrower keys
    // around it. Example: w=1 gives 25, and w=2 gives 25·2+4 = 54, the width of two keys plus
    // their gap.
    return kUnit * w + kKeyGap * (w - 1);
}

qreal rowHeight(int row)
{
    // Row 0, the function row, is shorter.
    return row == 0 ? kFunctionRowHeight : kRowHeight;
}

// Calls each key with its rectangle at scale 1.
template <typename F> void forEachKey(F&& f)
{
    qreal y = 0;
    const QList<QList<KeyCap>>& rows = KeyMap::keyRows();
    for (int r = 0; r < rows.size(); ++r) {
        qreal x = 0;
        for (const KeyCap& key : rows[r]) {
            const qreal w = keyWidth(key.w);
            f(key, QRectF(x, y, w, rowHeight(r)));
            x += w + kKeyGap;
        }
        y += rowHeight(r) + kKeyGap;
    }
}

} // namespace

KeyboardMap::KeyboardMap(QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setCursor(Qt::PointingHandCursor);
}

QSizeF KeyboardMap::naturalSize()
{
    // Cached on first use as the union of every key rectangle.
    static const QSizeF size = [] {
        QRectF all;
        forEachKey([&](const KeyCap&, const QRectF& r) { all = all.united(r); });
        return all.size();
    }();
    return size;
}

void KeyboardMap::setState(const QSet<quint16>& seen, const QSet<quint16>& dead, std::optional<quint16> sel)
{
    if (seen == seen_ && dead == dead_ && sel == sel_)
        return;
    // Only the keys whose look changes are repainted: a key press usually changes one.
    QSet<quint16> changed = (seen - seen_) + (seen_ - seen) + (dead - dead_) + (dead_ - dead);
    if (sel != sel_) {
        if (sel_)
            changed.insert(*sel_);
        if (sel)
            changed.insert(*sel);
    }
    // When seen goes from empty to non-empty or back, the orange pending marks appear or vanish on
    // every missing letter and digit key, so the whole map is repainted.
    const bool pendingChanged = seen.isEmpty() != seen_.isEmpty();
    seen_ = seen;
    dead_ = dead;
    sel_ = sel;
    if (pendingChanged) {
        update();
        return;
    }
    QRegion dirty;
    for (quint16 code : changed) {
        const QRectF r = keyRect(code);
        if (!r.isEmpty())
            dirty += r.toAlignedRect().adjusted(-2, -2, 2, 2);
    }
    update(dirty);
}

void KeyboardMap::setMachine(const MachineInfo& machine)
{
    // The labels follow only whether it is a Mac.
    const bool relabel = machine.isMac() != machine_.isMac();
    machine_ = machine;
    if (relabel)
        update();
}

QString KeyboardMap::labelOf(quint16 code) const
{
    // Walks every key, so the last key with the code wins; the result is empty if there is none.
    QString found;
    forEachKey([&](const KeyCap& key, const QRectF&) {
        if (key.code == code)
            found = KeyMap::label(key, machine_);
    });
    return found;
}

QFont KeyboardMap::labelFont(const QString& label, qreal capWidth)
{
    constexpr qreal kSize = 11;
    constexpr qreal kInset = 4; // on each side
    const QFont font = KitText::font(kSize, QFont::DemiBold);
    // Example: a 25-wide cap leaves 17. A label 34 wide shrinks the size to 11·17/34 = 5.5.
    const qreal room = capWidth - 2 * kInset;
    const qreal advance = QFontMetricsF(font).horizontalAdvance(label);
    if (advance <= room)
        return font;
    return KitText::font(kSize * room / advance, QFont::DemiBold);
}

qreal KeyboardMap::scale() const
{
    // Capped at 1, so the map shrinks to fit but never grows past its natural size.
    return std::min<qreal>(1, width() / naturalSize().width());
}

QRectF KeyboardMap::keyRect(quint16 code) const
{
    QRectF found;
    const qreal s = scale();
    forEachKey([&](const KeyCap& key, const QRectF& r) {
        if (key.code == code)
            found = QRectF(r.x() * s, r.y() * s, r.width() * s, r.height() * s);
    });
    return found;
}

QSize KeyboardMap::sizeHint() const
{
    // One pixel beyond the rounded natural size.
    return naturalSize().toSize() + QSize(1, 1);
}

QSize KeyboardMap::minimumSizeHint() const
{
    return {120, heightForWidth(120)};
}

int KeyboardMap::heightForWidth(int width) const
{
    const QSizeF n = naturalSize();
    // Uses the same capped scale as scale(), rounded up plus one pixel, so every key row fits at
    // that width.
    return int(std::ceil(n.height() * std::min<qreal>(1, width / n.width()))) + 1;
}

void KeyboardMap::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = scale();
    // Keys are drawn in scale-1 coordinates. The dirty test below scales each rectangle back to
    // widget coordinates to compare it with the event rectangle.
    p.scale(s, s);
    const bool dark = Ink::dark();
    const bool anySeen = !seen_.isEmpty();

    const QRectF dirty = QRectF(event->rect()).adjusted(-2, -2, 2, 2);
    forEachKey([&](const KeyCap& key, const QRectF& r) {
        // Keys outside the repainted region are skipped.
        if (!dirty.intersects(QRectF(r.x() * s, r.y() * s, r.width() * s, r.height() * s)))
            return;
        const bool dead = dead_.contains(key.code);
        const bool seen = seen_.contains(key.code);
        const bool selected = sel_ == key.code;
        // A key is pending only once some key has been seen, and only if it is a letter or digit
        // key that is neither seen nor dead.
        const bool pending = anySeen && !seen && !dead && UsedMacModel::alnumCodes().contains(key.code);

        QColor fill = dark ? QColor::fromRgbF(0.2F, 0.185F, 0.17F, 0.92F) : QColor::fromRgbF(1, 1, 1, 0.85F);
        // Dead wins over seen.
        if (dead)
            fill = Theme::red();
        else if (seen)
            fill = Theme::green2();
        QColor text = dark ? QColor::fromRgbF(0.728F, 0.728F, 0.728F) : QColor::fromRgbF(0.3F, 0.3F, 0.3F);
        if (seen || dead)
            text = Qt::white;
        else if (pending)
            text = Theme::orange();
        QColor outline = UsedColors::hairline().now();
        qreal outlineWidth = 1;
        // The selection outline wins over the pending one.
        if (selected) {
            outline = UsedColors::accent().now();
            outlineWidth = 1.6;
        } else if (pending) {
            outline = Theme::orange();
            outlineWidth = 1.6;
        }

        // Inset by half the pen width so the stroke stays inside the key's rectangle.
        const QRectF inner =
            r.adjusted(outlineWidth / 2, outlineWidth / 2, -outlineWidth / 2, -outlineWidth / 2);
        p.setPen(QPen(outline, outlineWidth));
        p.setBrush(fill);
        p.drawRoundedRect(inner, kKeyRadius, kKeyRadius);
        p.setPen(text);
        const QString label = KeyMap::label(key, machine_);
        // The font is sized for the unscaled cap width, because the painter's scale is applied
        // afterwards.
        p.setFont(labelFont(label, r.width()));
        p.drawText(r, Qt::AlignCenter, label);
    });
}

void KeyboardMap::mousePressEvent(QMouseEvent* event)
{
    // Other buttons, or a missing onTap, go to QWidget.
    if (event->button() != Qt::LeftButton || !onTap) {
        QWidget::mousePressEvent(event);
        return;
    }
    const qreal s = scale();
    // The click position is divided by the scale to match forEachKey's scale-1 rectangles. A click
    // in a gap hits nothing but is still accepted.
    const QPointF at = event->position() / s;
    std::optional<quint16> hit;
    forEachKey([&](const KeyCap& key, const QRectF& r) {
        if (r.contains(at))
            hit = key.code;
    });
    if (hit)
        onTap(*hit);
    event->accept();
}
