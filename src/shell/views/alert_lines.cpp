/*
 * Keeps a pool of dot-and-text rows in step with the watch's alerts. A watch change only requests
 * a refresh through a CoalescedCall; refresh asks the rules for the wanted lines, grows or shrinks
 * the pool at its end, then rewrites every dot colour and text. The rounded background is painted
 * in a colour the rules derive from the same alerts.
 */
#include "shell/views/alert_lines.h"

#include "kit/coalesced_call.h"
#include "kit/tone.h"
#include "kit/views/text_label.h"
#include "shell/alert_lines_rules.h"
#include "shell/health_watch.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// A filled circle 8 points wide in its severity's colour, 4 points down so that it sits on the
// first line of the text beside it.
class AlertDot : public QWidget {
public:
    AlertDot() { setFixedSize(8, 12); }
    // Skips the repaint when the colour is unchanged, since refresh sets every dot on each call.
    void setColor(const QColor& c)
    {
        if (c == color_)
            return;
        color_ = c;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color_);
        // An 8-high circle at y 4 fills the lower part of the 12-high widget.
        p.drawEllipse(QRectF(0, 4, 8, 8));
    }

private:
    QColor color_;
};

} // namespace

AlertLines::AlertLines(HealthWatch& watch, QWidget* parent)
    : QWidget(parent), watch_(watch), refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(10, 10, 10, 10);
    column_->setSpacing(6);
    connect(&watch_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    // Runs once directly, so the current alerts show, or the widget hides, before any change
    // arrives.
    refresh();
}

AlertLines::Line AlertLines::makeLine()
{
    Line l{};
    l.row = new QWidget(this);
    auto* box = new QHBoxLayout(l.row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(8);
    auto* dot = new AlertDot;
    l.dot = dot;
    box->addWidget(dot, 0, Qt::AlignTop);
    TextStyle style{12, QFont::Normal, Tone::grey(0.15, 0.854)};
    style.wrap = true;
    l.text = new TextLabel(QString(), style);
    box->addWidget(l.text, 1);
    column_->addWidget(l.row);
    return l;
}

void AlertLines::refresh()
{
    const QList<AlertLinesRules::Line> wanted = AlertLinesRules::lines(watch_.alerts());
    while (lines_.size() < wanted.size())
        lines_.append(makeLine());
    while (lines_.size() > wanted.size())
        delete lines_.takeLast().row;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        static_cast<AlertDot*>(lines_[i].dot)->setColor(AlertLinesRules::dotColor(wanted[i].level));
        lines_[i].text->setText(wanted[i].text);
    }
    setVisible(!wanted.isEmpty());
    update();
}

void AlertLines::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    // The colour is read from the alerts at paint time, not kept by refresh.
    p.fillPath(path, Tone::levelBg(AlertLinesRules::background(watch_.alerts())).now());
}
