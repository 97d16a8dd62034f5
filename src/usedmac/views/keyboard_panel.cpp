/*
 * Builds the keyboard step's panel and keeps it in step with the used-Mac model and the health
 * model through one coalesced refresh(). Clicks on the map and the buttons change only the model's
 * seen, dead and selected keys. refresh() then pushes those sets and the health report's machine
 * into the map. It also recomputes the counter, the letter-and-digit bar and its line, and whether
 * the dead-key button is enabled.
 */
#include "usedmac/views/keyboard_panel.h"

#include "foundation/lang.h"
#include "health/health_model.h"
#include "kit/coalesced_call.h"
#include "kit/views/green_button.h"
#include "kit/views/kit_text.h"
#include "kit/views/text_label.h"
#include "usedmac/key_map.h"
#include "usedmac/used_mac_model.h"
#include "usedmac/views/flow_row.h"
#include "usedmac/views/keyboard_map.h"
#include "usedmac/views/used_colors.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kBarWidth = 220;
constexpr int kKeyboardBarHeight = 6;

// A capsule track with a green capsule filled to a fraction from its leading edge.
class AlnumBar : public QWidget {
public:
    explicit AlnumBar(QWidget* parent = nullptr) : QWidget(parent)
    {
        setFixedSize(kBarWidth, kKeyboardBarHeight);
    }

    void setFraction(qreal f)
    {
        // Clamped to 0..1 and repainted only on a real change.
        f = std::clamp<qreal>(f, 0, 1);
        if (f == fraction_)
            return;
        fraction_ = f;
        update();
    }
    qreal fraction() const { return fraction_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const qreal r = height() / 2.0;
        p.setBrush(UsedColors::hairline().now());
        p.drawRoundedRect(rect(), r, r);
        // The fill width follows the fraction: on the 220-wide bar, 0.5 fills 110.
        const qreal w = width() * fraction_;
        if (w <= 0)
            return;
        p.setBrush(Theme::green2());
        // The horizontal radius is capped at half the fill, so a very short fill stays a small
        // capsule. At height 6 the vertical radius is 3.
        p.drawRoundedRect(QRectF(0, 0, w, height()), std::min(r, w / 2), r);
    }

private:
    qreal fraction_ = 0;
};

} // namespace

KeyboardPanel::KeyboardPanel(UsedMacModel& model, const HealthModel& health, QWidget* parent)
    : QWidget(parent), model_(model), health_(health),
      refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    map_ = new KeyboardMap;
    map_->onTap = [this](quint16 code) {
        // Clicking the selected key again clears the selection; any other key becomes the
        // selection.
        model_.setSelKey(model_.selKey() == code ? std::nullopt : std::optional<quint16>(code));
    };
    column->addWidget(map_);

    auto* figures = new QWidget;
    figures->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* figuresColumn = new QVBoxLayout(figures);
    figuresColumn->setContentsMargins(0, 0, 0, 0);
    figuresColumn->setSpacing(4);
    counter_ = new TextLabel(QString(), 13, QFont::DemiBold, Tone::primaryText());
    bar_ = new AlnumBar;
    TextStyle lineStyle;
    lineStyle.size = 11.5;
    lineStyle.wrap = true;
    line_ = new TextLabel(QString(), lineStyle);
    figuresColumn->addWidget(counter_);
    figuresColumn->addWidget(bar_);
    figuresColumn->addWidget(line_);
    // Keeps the figures at least as wide as the bar.
    figures->setMinimumWidth(kBarWidth);

    dead_ = new GreenButton(L("Phím này bị liệt"), true);
    KitText::setPlainToolTip(dead_, L("Bấm vào phím trên sơ đồ trước, rồi bấm nút này"));
    // Enabled only while a key is selected (see refresh()).
    connect(dead_, &QAbstractButton::clicked, this, [this] { model_.markDead(); });
    reset_ = new GreenButton(L(LContext("keyboard test"), "Làm lại"), true);
    connect(reset_, &QAbstractButton::clicked, this, [this] {
        // Starting over clears all three: seen keys, dead keys and the selection.
        model_.setKeysSeen({});
        model_.setDeadKeys({});
        model_.setSelKey(std::nullopt);
    });

    // The buttons keep together: beside the figures where they fit, else under them.
    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(10);
    buttonRow->addWidget(dead_);
    buttonRow->addWidget(reset_);
    auto* row = new QWidget;
    auto* flow = new FlowRow(10, 10, row);
    // The figures expand, so FlowRow gives them the spare width of their line. When the buttons do
    // not fit beside the figures, they wrap as one block onto the next line.
    flow->addWidget(figures);
    flow->addWidget(buttons);
    column->addWidget(row);

    // Changes from either model, however many, lead to one refresh.
    connect(&model_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    connect(&health_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    refresh();
}

qreal KeyboardPanel::alnumFraction() const
{
    // bar_ is always the AlnumBar made in the constructor, so the cast holds.
    return static_cast<AlnumBar*>(bar_)->fraction();
}

void KeyboardPanel::refresh()
{
    const QSet<quint16>& seen = model_.keysSeen();
    map_->setMachine(health_.report().machine);
    map_->setState(seen, model_.deadKeys(), model_.selKey());
    counter_->setText(L("Đã thử %@/%@ phím", KeyMap::triedCount(seen), KeyMap::allKeyCodes().size()));
    const int n = KeyMap::alnumCount(seen);
    const int all = int(UsedMacModel::alnumCodes().size());
    // Example: if 18 of 36 letter and digit keys have been seen, the bar is half filled.
    static_cast<AlnumBar*>(bar_)->setFraction(qreal(n) / all);
    if (n == all) {
        line_->setText(L("Đủ mọi phím chữ và số ✓"));
        line_->setTone(UsedColors::okText());
    } else {
        // The remaining count matches the keys the map outlines in orange.
        line_->setText(L("Phím chữ và số: %@/%@ — còn %@ phím viền cam", n, all, all - n));
        line_->setTone(Tone::mutedText());
    }
    dead_->setEnabled(model_.selKey().has_value());
}
