/*
 * Draws the microphone level meter and builds the mic step's panel around it. MicMeter keeps a
 * level clamped to 0..1, repaints only when that level changes, and paints a track, the level as a
 * gradient capsule from the left edge, and a thin mark at 0.6 of the width. MicPanel's button
 * starts or stops the mic through the model's hands-on tests. Each model change requests refresh
 * through refreshLater_, and refresh copies the model's running flag, level and state text into
 * the button, meter and status line.
 */
#include "usedmac/views/mic_panel.h"

#include "foundation/lang.h"
#include "kit/coalesced_call.h"
#include "kit/views/green_button.h"
#include "kit/views/text_label.h"
#include "usedmac/hands_on_tests.h"
#include "usedmac/used_mac_model.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kMeterHeight = 14;
constexpr qreal kPassMark = 0.6;
constexpr qreal kMarkWidth = 2;

} // namespace

MicMeter::MicMeter(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kMeterHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MicMeter::setLevel(float level)
{
    // Clamping first means 1.3 is stored as 1.0 and -0.2 as 0, so levelEnd stays within the
    // widget; an equal value returns early and skips the repaint.
    level = std::clamp(level, 0.0F, 1.0F);
    if (level == level_)
        return;
    level_ = level;
    update();
}

qreal MicMeter::levelEnd() const
{
    // At a width of 200, a level of 0.25 ends the capsule at x = 50.
    return width() * qreal(level_);
}

qreal MicMeter::markStart() const
{
    // At a width of 200 the mark starts at x = 120 and is drawn kMarkWidth wide to its right.
    return width() * kPassMark;
}

void MicMeter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal r = height() / 2.0;
    p.setBrush(Ink::dark() ? QColor::fromRgbF(1, 1, 1, 0.133F) : QColor::fromRgbF(0, 0, 0, 0.07F));
    p.drawRoundedRect(rect(), r, r);
    const qreal w = levelEnd();
    if (w > 0) {
        // The gradient spans the whole width rather than only the level, so a low level shows just
        // the green end and orange appears only as the level nears 1.
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setColorAt(0, Theme::green2());
        gradient.setColorAt(1, Theme::orange());
        p.setBrush(gradient);
        // The horizontal corner radius is capped at half the capsule's width, so a short level
        // such as w = 4 with r = 7 still draws a small rounded shape instead of overlapping
        // corners.
        p.drawRoundedRect(QRectF(0, 0, w, height()), std::min(r, w / 2), r);
    }
    QColor mark = Tone::primaryText().now();
    // The mark uses the primary text colour at half its alpha, so it stays visible over both the
    // track and the filled level.
    mark.setAlphaF(mark.alphaF() * 0.5F);
    p.fillRect(QRectF(markStart(), 0, kMarkWidth, height()), mark);
}

MicPanel::MicPanel(UsedMacModel& model, QWidget* parent)
    : QWidget(parent), model_(model), refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    button_ = new GreenButton(L("Bật micro"), false);
    // One button toggles both ways: it reads micRunning at click time, and its title only changes
    // later, when refresh runs after the model reports the change.
    connect(button_, &QAbstractButton::clicked, this, [this] {
        if (model_.micRunning())
            model_.handsOn().stopMic();
        else
            model_.handsOn().startMic();
    });
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button_);
    row->addStretch(1);
    column->addLayout(row);

    meter_ = new MicMeter;
    column->addWidget(meter_);

    TextStyle statusStyle;
    statusStyle.size = 12;
    statusStyle.tone = Tone::mutedText();
    statusStyle.wrap = true;
    status_ = new TextLabel(QString(), statusStyle);
    column->addWidget(status_);

    // Later model changes reach the widgets through this request; the direct refresh below fills
    // them at construction.
    connect(&model_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    refresh();
}

void MicPanel::refresh()
{
    button_->setTitle(model_.micRunning() ? L("Tắt micro") : L("Bật micro"));
    meter_->setLevel(model_.micLevel());
    status_->setText(model_.micState());
    // The status line is hidden while the state text is empty, so it takes no space.
    status_->setVisible(!model_.micState().isEmpty());
}
