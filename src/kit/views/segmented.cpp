/*
 * Draws a row of capsule buttons with exactly one, or none, shown as selected. Each item becomes a
 * private Segment button that paints itself. At paint time each segment asks its owner for the
 * selected index, so the selection lives only in Segmented::selected_, and setSelected just
 * repaints every segment. setItems reuses segments by position: it retitles changed ones, deletes
 * extras from the end and appends new ones. Each new segment is wired to a lambda that selects its
 * index and emits picked.
 */
#include "kit/views/segmented.h"

#include "kit/theme.h"
#include "kit/tone.h"
#include "kit/views/kit_text.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kSegmentPadX = 12, kSegmentPadY = 6;

class Segment : public QAbstractButton {
public:
    // `index_` never changes: setItems only removes from the tail, so the segment at position i
    // keeps index i.
    Segment(const QString& text, const Segmented* owner, int index) : owner_(owner), index_(index)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setTitle(text);
    }

    const QString& title() const { return title_; }
    void setTitle(const QString& title)
    {
        title_ = title;
        // The accessible name uses the one-line form, the same text that is painted.
        setAccessibleName(KitText::oneLine(title));
        // The width depends on the title, so the layout must ask for sizeHint again.
        updateGeometry();
        update();
    }

    QSize sizeHint() const override
    {
        // Sized for the bold (selected) face so selecting never moves the row.
        const QFontMetricsF fm(KitText::font(12.5, QFont::DemiBold), this);
        return QSize(int(std::ceil(fm.horizontalAdvance(KitText::oneLine(title_)) + 2 * kSegmentPadX)),
                     int(std::ceil(fm.height() + 2 * kSegmentPadY)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const bool dark = Ink::dark();
        // Compared at every paint; a selected index matching no segment leaves each segment
        // unselected.
        const bool selected = owner_->selected() == index_;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled())
            p.setOpacity(0.45);
        const QRectF r = QRectF(rect());
        // Half the height as radius turns the ends into full semicircles.
        const qreal radius = r.height() / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(selected ? Theme::green()
                            : (dark ? QColor::fromRgbF(0.20f, 0.185f, 0.17f, 0.805f)
                                    : QColor::fromRgbF(1, 1, 1, 0.7f)));
        p.drawRoundedRect(r, radius, radius);
        // Only unselected segments get an outline. In dark mode its alpha is min(0.5, 1.9 × 0.06)
        // = 0.114; in light mode it is 0.06.
        const qreal s = selected ? 0 : 0.06;
        if (s > 0) {
            p.setPen(QPen(dark ? QColor::fromRgbF(1, 1, 1, float(std::min(0.5, 1.9 * s)))
                               : QColor::fromRgbF(0, 0, 0, float(s)),
                          1));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
        }
        p.setFont(KitText::font(12.5, selected ? QFont::DemiBold : QFont::Normal));
        p.setPen(selected ? QColor(Qt::white) : Tone::primaryText().now());
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, KitText::oneLine(title_));
    }

private:
    const Segmented* owner_;
    int index_;
    QString title_; // not QAbstractButton's text, which would turn "&" into a shortcut
};

} // namespace

Segmented::Segmented(const QStringList& items, int selected, QWidget* parent)
    : QWidget(parent), selected_(selected)
{
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(6);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // `selected_` is already set, so the segments' first paint shows the right one.
    setItems(items);
}

void Segmented::setItems(const QStringList& items)
{
    // Extras are removed from the tail, so the indices captured by the remaining segments stay
    // valid.
    while (segments_.size() > items.size())
        delete segments_.takeLast();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i < segments_.size()) {
            auto* segment = static_cast<Segment*>(segments_[i]);
            // Untouched titles skip setTitle and the layout pass it triggers.
            if (segment->title() != items[i])
                segment->setTitle(items[i]);
            continue;
        }
        auto* segment = new Segment(items[i], this, int(i));
        // `i` is captured by value; it equals the segment's index_ for its whole life.
        connect(segment, &QAbstractButton::clicked, this, [this, i] {
            setSelected(int(i));
            // Emitted even when setSelected returned early, so pressing the current segment still
            // reports it.
            Q_EMIT picked(int(i));
        });
        row_->addWidget(segment);
        segments_.append(segment);
    }
}

void Segmented::setSelected(int index)
{
    // An unchanged index costs no repaint.
    if (index == selected_)
        return;
    selected_ = index;
    for (QAbstractButton* s : segments_)
        s->update();
}
