/*
 * Provides the small controls of the valuation wizard: capsule options grouped into a ChoiceRow, a
 * line edit bound to model text, and numbered step chips. None of them holds model state.
 * ChoiceRow and SnapField hand user input to callbacks and wait for the owner to call setSelected
 * or showText with the model's value. StepChip is told its done and current flags through
 * setState. Painting checks Ink::dark() at paint time, while SnapField's colours are fixed into
 * its style sheet when it is built.
 */
#include "valuation/views/valuation_controls.h"

#include "foundation/ink.h"
#include "kit/theme.h"
#include "kit/views/kit_text.h"
#include "kit/views/text_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

void paintCapsule(QPainter& p, const QRectF& r, const QColor& fill, const std::optional<QColor>& border)
{
    // A radius of half the height makes round ends. The border is inset 0.5 with a radius 0.5
    // smaller, so the 1-wide stroke traces the fill's edge from inside.
    const qreal radius = r.height() / 2;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
    if (border) {
        p.setPen(QPen(*border, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    }
}

} // namespace

OptionButton::OptionButton(const QString& text, QWidget* parent)
    : PlainButton(parent), label_(new TextLabel(text, TextStyle{12.5, QFont::Normal, Tone::primaryText()}))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(13, 6, 13, 6);
    row->addWidget(label_);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void OptionButton::setSelected(bool selected)
{
    // Nothing is restyled or repainted when the state is unchanged.
    if (selected == selected_)
        return;
    selected_ = selected;
    // Selected text turns white and semibold so it reads on the green fill.
    label_->setStyle(selected ? TextStyle{12.5, QFont::DemiBold, Tone(Qt::white)}
                              : TextStyle{12.5, QFont::Normal, Tone::primaryText()});
    update();
}

void OptionButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool dark = Ink::dark();
    if (selected_)
        paintCapsule(p, rect(), Theme::green(), std::nullopt);
    else
        paintCapsule(p, rect(),
                     dark ? QColor::fromRgbF(0.2f, 0.185f, 0.17f, 0.92f) : Theme::withAlpha(Qt::white, 0.85),
                     dark ? Theme::withAlpha(Qt::white, 0.152) : Theme::withAlpha(Qt::black, 0.08));
}

TextLabel* choiceLabel(const QString& text)
{
    auto* label = new TextLabel(text, TextStyle{13, QFont::DemiBold, Tone::primaryText()});
    // The fixed 180 width lines up the option columns of every row built with this label.
    label->setFixedWidth(ChoiceRow::kLabelWidth);
    return label;
}

ChoiceRow::ChoiceRow(const QString& label, const QStringList& opts, const std::function<void(int)>& choose,
                     QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* title = choiceLabel(label);
    TextStyle style = title->style();
    // With wrapping on, a long question breaks within the 180 column instead of widening it.
    style.wrap = true;
    title->setStyle(style);
    row->addWidget(title, 0, Qt::AlignVCenter);
    for (int i = 0; i < opts.size(); ++i) {
        auto* option = new OptionButton(opts.at(i));
        // A click only reports its index to choose; the highlight moves only when the owner calls
        // setSelected.
        connect(option, &QAbstractButton::clicked, this, [choose, i] { choose(i); });
        options_.append(option);
        row->addWidget(option, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
}

void ChoiceRow::setSelected(int sel)
{
    // Any value that is not an option index, such as -1, leaves every option unselected.
    sel_ = sel;
    for (int i = 0; i < options_.size(); ++i)
        options_.at(i)->setSelected(i == sel);
}

SnapField::SnapField(const QString& placeholder, const std::function<void(const QString&)>& write,
                     QWidget* parent)
    : QLineEdit(parent)
{
    setPlaceholderText(placeholder);
    setFont(KitText::font(12.5));
    setClearButtonEnabled(false);
    const bool dark = Ink::dark();
    // The colours are resolved for the appearance current at construction and written into the
    // style sheet as ARGB hex.
    setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 6px; padding: 3px 7px; "
                       "background: %2; color: %3; }")
            .arg(Tone::divider().resolve(dark).name(QColor::HexArgb),
                 (dark ? QColor::fromRgbF(1, 1, 1, 0.06f) : QColor(Qt::white)).name(QColor::HexArgb),
                 Tone::primaryText().resolve(dark).name(QColor::HexArgb)));
    // textEdited fires only for user edits, not for setText, so showText never echoes model text
    // back into write.
    connect(this, &QLineEdit::textEdited, this, [write](const QString& text) { write(text); });
}

void SnapField::showText(const QString& text)
{
    // setText moves the cursor to the end. Skipping it when the text is equal keeps the cursor in
    // place while the user types.
    if (text != this->text())
        setText(text);
}

StepChip::StepChip(int index, const QString& title, QWidget* parent)
    : PlainButton(parent), index_(index),
      number_(new TextLabel(QString::number(index + 1),
                            TextStyle{11.5, QFont::Bold, Tone::mutedText(), 0, false, 1, Qt::AlignCenter})),
      title_(new TextLabel(title, TextStyle{12.5, QFont::Normal, Tone::secondaryText()}))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(6);
    number_->setFixedSize(20, 20);
    row->addWidget(number_, 0, Qt::AlignVCenter);
    row->addWidget(title_, 0, Qt::AlignVCenter);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StepChip::setState(bool done, bool current)
{
    done_ = done;
    current_ = current;
    // Chips are numbered from 1, so index 0 shows "1". A done chip shows a tick instead.
    number_->setText(done ? QStringLiteral("✓") : QString::number(index_ + 1));
    TextStyle n = number_->style();
    // The number turns white whenever its circle is green, that is, when the chip is done or
    // current.
    n.tone = (done || current) ? Tone(Qt::white) : Tone::mutedText();
    number_->setStyle(n);
    TextStyle t = title_->style();
    t.weight = current ? QFont::DemiBold : QFont::Normal;
    t.tone = current ? Tone::primaryText() : Tone::secondaryText();
    title_->setStyle(t);
    update();
}

void StepChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Only the current chip gets the pale green capsule behind it.
    if (current_) {
        p.setBrush(Theme::withAlpha(Theme::green(), 0.12));
        p.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
    }
    const bool dark = Ink::dark();
    // The circle is green for current, green2 for done, and a faint neutral otherwise.
    QColor circle = current_ ? Theme::green()
                    : done_  ? Theme::green2()
                            : (dark ? Theme::withAlpha(Qt::white, 0.152) : Theme::withAlpha(Qt::black, 0.08));
    p.setBrush(circle);
    p.drawEllipse(QRectF(number_->geometry()));
}
