/*
 * Builds the share picture as a fixed-width white column: a brand row, a ring around the score
 * figure filled to the score's fraction, a caption and a tagline. Its text uses fixed colours
 * rather than palette tones, so the picture looks the same in either palette. ringColor and
 * tagline are static and need no card instance.
 */
#include "report/views/share_card.h"

#include "foundation/lang.h"
#include "foundation/maker_links.h"
#include "kit/theme.h"
#include "kit/views/logo_mark.h"
#include "kit/views/ring.h"
#include "kit/views/text_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QColor kText(29, 29, 31);

TextLabel* line(const QString& text, qreal size, QFont::Weight weight, const QColor& color, bool wrap)
{
    // The tone is built from a single fixed colour, so it does not change with the palette.
    TextStyle style{size, weight, Tone(color)};
    style.wrap = wrap;
    style.align = Qt::AlignHCenter;
    return new TextLabel(text, style);
}

} // namespace

QString ShareCard::tagline(const MachineInfo& machine)
{
    return machine.isMac() ? L("Kiểm tra Mac cùng {app} · %@", MakerLinks::siteDomain())
                           : L("Kiểm tra máy cùng {app} · %@", MakerLinks::siteDomain());
}

QColor ShareCard::ringColor(std::int64_t score)
{
    // 80 and above is ok, 60 to 79 is warn, and below 60 is bad. For example, 79 gives warn, 80
    // gives ok and 59 gives bad.
    return Theme::signal(score > 79 ? Level::ok : score < 60 ? Level::bad : Level::warn);
}

ShareCard::ShareCard(const HealthReport& r, QWidget* parent) : QWidget(parent)
{
    // Never drawn without a score (the share action refuses); a dash in grey should it be.
    const std::optional<std::int64_t> score = r.knownScore();
    setFixedWidth(kWidth);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(40, 40, 40, 40);
    box->setSpacing(14);

    auto* brand = new QWidget;
    auto* brandRow = new QHBoxLayout(brand);
    brandRow->setContentsMargins(0, 0, 0, 0);
    brandRow->setSpacing(10);
    brandRow->addWidget(new LogoMark(34), 0, Qt::AlignVCenter);
    brandRow->addWidget(line(L("{app} · {by}"), 15, QFont::Bold, kText, false), 0, Qt::AlignVCenter);
    box->addWidget(brand, 0, Qt::AlignHCenter);

    auto* figure = line(score ? QString::number(*score) : QStringLiteral("—"), 36, QFont::Bold, kText, false);
    const QColor ring = score ? ringColor(*score) : QColor(142, 142, 147);
    // The ring fills to score / 100, so 85 gives 0.85. Without a score it fills to 0 in the grey
    // chosen above.
    box->addWidget(new Ring(double(score.value_or(0)) / 100.0, Tone(ring), figure), 0, Qt::AlignHCenter);

    // Without a score, the first-person caption gives way to the report's unread-score title.
    const QString caption = score ? L("%@ của tôi được %@ điểm", r.machine.marketingName(), *score)
                                  : HealthReport::unreadScoreTitle();
    box->addWidget(line(caption, 20, QFont::Bold, kText, true));
    box->addWidget(line(tagline(r.machine), 13, QFont::Normal, Theme::green(), true));
}

void ShareCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Only the background is painted here; the child labels and the ring draw everything else.
    p.fillRect(rect(), Qt::white);
}
