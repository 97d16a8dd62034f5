#include "shell/views/save_failure_notice.h"

#include "foundation/lang.h"
#include "kit/views/glass.h"
#include "kit/views/notice.h"
#include "kit/views/text_button.h"
#include "shell/save_failures.h"
#include "shell/views/window_colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr qreal kNoticeRadius = 8; // the notice's own corners

} // namespace

SaveFailureNotice::SaveFailureNotice(SaveFailures& failures, Style style, QWidget* parent)
    : QWidget(parent), failures_(failures), style_(style), notice_(new Notice(QString(), Level::warn)),
      read_(new TextButton(10, 5, 9, 0.6))
{
    read_->addText(L("Đã hiểu"), TextStyle{11.5, QFont::DemiBold, Tone::level(Level::warn)});
    read_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    notice_->addButton(read_);
    auto* box = new QVBoxLayout(this);
    // Room for the shadow around a floating notice.
    const int reach = style_ == Style::floating ? int(std::ceil(Shadow::reach(Glass::shadow(true)))) : 0;
    box->setContentsMargins(reach, reach, reach, reach);
    box->addWidget(notice_);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(read_, &QAbstractButton::clicked, &failures_, &SaveFailures::dismiss);
    connect(&failures_, &Observable::changed, this, &SaveFailureNotice::refresh);
    refresh();
}

void SaveFailureNotice::refresh()
{
    const QStringList lines = failures_.lines();
    notice_->setText(lines.join(u'\n'));
    // The layout around the notice measures it afresh, so it is placed at its new height at once.
    notice_->updateGeometry();
    // Without a parent, showing would open a window of its own: the parent shows it.
    if (lines.isEmpty())
        hide();
    else if (parentWidget())
        show();
    Q_EMIT refreshed();
}

void SaveFailureNotice::paintEvent(QPaintEvent*)
{
    if (style_ != Style::floating)
        return;
    // The content under it never shows through the notice's light tint.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(notice_->geometry());
    Glass::paintShadow(p, shape, kNoticeRadius);
    p.setPen(Qt::NoPen);
    p.setBrush(WindowColors::background().now());
    p.drawRoundedRect(shape, kNoticeRadius, kNoticeRadius);
}
