/*
 * Builds the tile as a button holding a glass frame, inside which an icon square, a stretch, the
 * big figure and the caption line are stacked from top to bottom. The glass ignores the mouse, so
 * presses fall through to the button underneath. The caption also serves as the accessible name
 * and the plain tooltip, and setLabel keeps all three in step.
 */
#include "kit/views/stat_tile.h"

#include "kit/views/glass.h"
#include "kit/views/hover.h"
#include "kit/views/icon_square.h"
#include "kit/views/kit_text.h"
#include "kit/views/text_label.h"

#include <QVBoxLayout>

StatTile::StatTile(const QString& icon, const QColor& tint, const QString& value, const QString& label,
                   QWidget* parent)
    : PlainButton(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* glass = new GlassFrame(22, 0.55, this);
    // Without this the glass, which covers the whole tile, would take the presses meant for the
    // button.
    glass->setAttribute(Qt::WA_TransparentForMouseEvents);
    outer->addWidget(glass);

    auto* column = new QVBoxLayout(glass);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(3);
    column->addWidget(new IconSquare(icon, tint, 34), 0, Qt::AlignLeft);
    column->addSpacing(10);
    // The stretch pushes the figure and its line to the bottom of the glass, while the icon stays
    // at the top.
    column->addStretch(1);

    TextStyle big{27, QFont::Bold, Tone::grey(0.1, 0.896), -0.6};
    big.minScale = 0.6;
    // Rolling makes setValue animate the change whenever the tile is visible and reduced motion is
    // off.
    big.rolling = true;
    value_ = new TextLabel(value, big);
    column->addWidget(value_);
    TextStyle line{12.5, QFont::Normal, Tone::grey(0.42, 0.6272)};
    line.minScale = 0.8; // a long label in a narrow window shrinks a little rather than being cut
    label_ = new TextLabel(label, line);
    column->addWidget(label_);

    setAccessibleName(label);
    KitText::setPlainToolTip(this, label);
    hoverLift(this, QStringLiteral("tile.") + icon, 22, true);
}

void StatTile::setValue(const QString& value)
{
    value_->setText(value);
}

void StatTile::setLabel(const QString& label)
{
    // An unchanged label returns early, so the tooltip and accessible name are not set again.
    if (label == label_->text())
        return;
    label_->setText(label);
    setAccessibleName(label);
    KitText::setPlainToolTip(this, label);
}
