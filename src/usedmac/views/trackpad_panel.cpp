/*
 * Builds the trackpad step's panel: a rounded area to try gestures in, one pill per gesture, and a
 * note about two-finger scrolling. The pills are created once in the order of actions(). On each
 * coalesced change of the model, refresh ticks each pill whose action name is in the model's tp()
 * set. refresh indexes pills_ and actions() by the same i, so the two must keep the same length
 * and order.
 */
#include "usedmac/views/trackpad_panel.h"

#include "foundation/lang.h"
#include "kit/coalesced_call.h"
#include "kit/views/kit_text.h"
#include "kit/views/pill.h"
#include "kit/views/text_label.h"
#include "usedmac/used_mac_model.h"
#include "usedmac/views/flow_row.h"
#include "usedmac/views/used_colors.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

// Both size hints use this fixed height, so layouts cannot shrink the area.
constexpr int kAreaHeight = 150;
constexpr qreal kAreaRadius = 14;

// A quiet rounded area with its caption in the middle.
class TryArea : public QWidget {
public:
    explicit TryArea(QWidget* parent = nullptr) : QWidget(parent)
    {
        setFixedHeight(kAreaHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return {200, kAreaHeight}; }
    QSize minimumSizeHint() const override { return {0, kAreaHeight}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A half-pixel inset puts the 1‑pixel outline on whole pixels, so it is not clipped at the
        // widget's edges.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(UsedColors::hairline().now(), 1));
        // The look is checked at every paint, so the fill follows a change between dark and light.
        p.setBrush(Ink::dark() ? QColor::fromRgbF(0.2F, 0.185F, 0.17F, 0.805F)
                               : QColor::fromRgbF(1, 1, 1, 0.7F));
        p.drawRoundedRect(r, kAreaRadius, kAreaRadius);
        p.setPen(Tone::mutedText().now());
        p.setFont(KitText::font(13));
        p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, L("Thử trong ô này"));
    }
};

} // namespace

QList<TrackpadPanel::Action> TrackpadPanel::actions()
{
    return {
        {QStringLiteral("click"), L("Bấm")},
        {QStringLiteral("double"), L("Bấm đúp")},
        {QStringLiteral("right"), L("Bấm chuột phải")},
        {QStringLiteral("scroll"), L("Cuộn 2 ngón")},
        {QStringLiteral("pinch"), L("Chụm/mở")},
        {QStringLiteral("force"), QStringLiteral("Force Click")},
    };
}

TrackpadPanel::TrackpadPanel(UsedMacModel& model, QWidget* parent)
    : QWidget(parent), model_(model), refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    area_ = new TryArea;
    column->addWidget(area_);

    auto* row = new QWidget;
    auto* flow = new FlowRow(8, 8, row);
    for (int i = 0; i < actions().size(); ++i) {
        // Every pill starts at the warn level with no text; the refresh at the end of the
        // constructor fills it in.
        auto* pill = new Pill(QString(), Level::warn);
        pills_.append(pill);
        flow->addWidget(pill);
    }
    column->addWidget(row);
    TextStyle note{12, QFont::Normal, Tone::mutedText()};
    note.wrap = true;
    column->addWidget(
        new TextLabel(L("Cuộn 2 ngón cần bàn di chuột (touchpad): với chuột thường, bước này không tự "
                        "Đạt — thử xong thì tự bấm Đạt hoặc Lỗi."),
                      note));

    connect(&model_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    refresh();
}

void TrackpadPanel::refresh()
{
    const QList<Action> all = actions();
    for (int i = 0; i < all.size(); ++i) {
        // For example, if tp() contains "pinch", the fifth pill reads "✓ " plus its label at the
        // ok level.
        const bool seen = model_.tp().contains(all[i].name);
        pills_[i]->setText((seen ? QStringLiteral("✓ ") : QStringLiteral("○ ")) + all[i].label);
        pills_[i]->setLevel(seen ? Level::ok : Level::warn);
    }
}
