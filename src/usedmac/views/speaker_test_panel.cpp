/*
 * Builds the speakers step's panel on top of a ToneGen player. Two private widgets draw the
 * pieces. SpeakerFigure is a speaker symbol with its name that turns to the accent colour while
 * its side sounds. SideButton is a bordered button that tints while its side plays. The four
 * buttons call the player's play or stop directly, and the panel keeps no playback state of its
 * own: on each player change, refresh reads playing(), level(), engineRunning() and message() and
 * pushes them into the figures, meter, buttons and text lines.
 */
#include "usedmac/views/speaker_test_panel.h"

#include "foundation/lang.h"
#include "kit/coalesced_call.h"
#include "kit/views/hover.h"
#include "kit/views/kit_text.h"
#include "kit/views/press_style.h"
#include "kit/views/symbol_image.h"
#include "kit/views/text_label.h"
#include "usedmac/tone_gen.h"
#include "usedmac/views/flow_row.h"
#include "usedmac/views/level_bars.h"
#include "usedmac/views/used_colors.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kFigureWidth = 64;
constexpr qreal kFigureSymbol = 28;

// One speaker: its symbol (mirrored for the left one) over its name, bright while it sounds.
class SpeakerFigure : public QWidget {
public:
    SpeakerFigure(bool left, const Tone& accent, const Tone& muted, QWidget* parent = nullptr)
        : QWidget(parent), left_(left), accent_(accent), muted_(muted)
    {
        // The height is the 28 pixel symbol plus a 4 pixel gap plus 18 for the name, so 50 in all;
        // paintEvent uses the same 28 and 4 to place the name.
        setFixedSize(kFigureWidth, int(kFigureSymbol) + 4 + 18);
        setAccessibleName(left ? L("Loa trái") : L("Loa phải"));
    }

    void setSounding(bool on)
    {
        // Repeating the same state returns early, so a refresh with nothing new causes no repaint.
        if (on == on_)
            return;
        on_ = on;
        update();
    }
    bool sounding() const { return on_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF symbol((width() - kFigureSymbol) / 2, 0, kFigureSymbol, kFigureSymbol);
        p.save();
        // The flip about the vertical centre line points the left speaker's waves outward; save
        // and restore keep it off the name drawn afterwards, which must not be mirrored.
        if (left_) {
            p.translate(width(), 0);
            p.scale(-1, 1);
        }
        // A sounding speaker shows the wave symbol in the accent colour; a silent one shows the
        // plain speaker at half the muted colour's alpha.
        if (on_) {
            SymbolImage::paint(p, symbol, QStringLiteral("speaker.wave.3.fill"), accent_.now());
        } else {
            QColor c = muted_.now();
            c.setAlphaF(c.alphaF() * 0.5F);
            SymbolImage::paint(p, symbol, QStringLiteral("speaker.fill"), c);
        }
        p.restore();
        // The name turns bold and takes the accent colour while its side sounds.
        p.setFont(KitText::font(12, on_ ? QFont::Bold : QFont::Normal));
        p.setPen(on_ ? accent_.now() : muted_.now());
        p.drawText(QRectF(0, kFigureSymbol + 4, width(), height() - kFigureSymbol - 4),
                   Qt::AlignHCenter | Qt::AlignTop, left_ ? L("Trái") : L("Phải"));
    }

private:
    bool left_;
    Tone accent_;
    Tone muted_;
    bool on_ = false;
};

// A bordered button with an optional symbol before its title; tinted with the accent colour while
// its side plays.
class SideButton : public QAbstractButton {
public:
    SideButton(const QString& title, const QString& symbol, Tone accent, qreal fontSize,
               QWidget* parent = nullptr)
        : QAbstractButton(parent), title_(title), symbol_(symbol), accent_(accent), fontSize_(fontSize)
    {
        setAccessibleName(title);
        setCursor(Qt::PointingHandCursor);
        setFont(KitText::font(fontSize_, QFont::DemiBold));
        PressStyle::attach(this);
        hoverRow(this, QString(), 7, false);
    }

    void setTinted(bool on)
    {
        if (on == tinted_)
            return;
        tinted_ = on;
        update();
    }
    bool tinted() const { return tinted_; }

    QSize sizeHint() const override
    {
        const QFontMetricsF fm(font());
        // The symbol slot is the font size plus 6 pixels of gap, or zero when there is no symbol;
        // paintEvent repeats this same sum.
        const qreal icon = symbol_.isEmpty() ? 0 : fontSize_ + 6;
        // Worked example: at font size 14 with a 70 pixel title, the width is 70 + 20 + 2 × 12 =
        // 114, and the height is the line height plus 2 × 9 = 18.
        return QSizeF(std::ceil(fm.horizontalAdvance(title_)) + icon + 2 * (kPad + 6),
                      fm.height() + 2 * (kPad + 3))
            .toSize();
    }
    // The minimum equals the hint, so a layout cannot squeeze the button below the width its title
    // needs.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = Ink::dark();
        // The half-pixel inset puts the 1 pixel border on whole pixels instead of spreading it
        // across two.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor fill = dark ? QColor::fromRgbF(1, 1, 1, 0.1F) : QColor::fromRgbF(1, 1, 1, 0.85F);
        QColor border = UsedColors::hairline().now();
        QColor text = Tone::primaryText().now();
        if (tinted_) {
            const QColor a = accent_.now();
            // When tinted, the fill is the accent colour at a low alpha (56 of 255 on dark, 36 on
            // light), and the border and text take the full accent colour.
            fill = QColor(a.red(), a.green(), a.blue(), dark ? 56 : 36);
            border = a;
            text = a;
        }
        p.setPen(QPen(border, 1));
        p.setBrush(fill);
        p.drawRoundedRect(r, 7, 7);
        const QFontMetricsF fm(font());
        const qreal icon = symbol_.isEmpty() ? 0 : fontSize_ + 6;
        const qreal contentW = fm.horizontalAdvance(title_) + icon;
        // The symbol and title are centred as one block; x then moves past the symbol slot to
        // where the title starts.
        qreal x = (width() - contentW) / 2;
        if (!symbol_.isEmpty()) {
            // The symbol square is fontSize_ on a side and is centred vertically.
            SymbolImage::paint(p, QRectF(x, (height() - fontSize_) / 2, fontSize_, fontSize_), symbol_, text);
            x += icon;
        }
        p.setPen(text);
        p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, title_);
    }

private:
    static constexpr qreal kPad = 6;
    QString title_;
    QString symbol_;
    Tone accent_;
    qreal fontSize_;
    bool tinted_ = false;
};

} // namespace

SpeakerTestPanel::SpeakerTestPanel(ToneGen& tone, const Tone& accent, const Tone& muted, QWidget* parent)
    : QWidget(parent), tone_(tone), accent_(accent), muted_(muted),
      refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* speakers = new QHBoxLayout;
    speakers->setSpacing(18);
    // The figures and the level meter share the panel's accent and muted tones, so they light with
    // the same colours.
    leftFigure_ = new SpeakerFigure(true, accent_, muted_);
    rightFigure_ = new SpeakerFigure(false, accent_, muted_);
    meter_ = new LevelBars(accent_, muted_);
    speakers->addWidget(leftFigure_);
    // The meter gets stretch 1 and takes the width between the two fixed-width figures.
    speakers->addWidget(meter_, 1);
    speakers->addWidget(rightFigure_);
    column->addLayout(speakers);

    left_ = new SideButton(L("Loa trái"), QStringLiteral("speaker.wave.2.fill"), accent_, 14);
    right_ = new SideButton(L("Loa phải"), QStringLiteral("speaker.wave.2.fill"), accent_, 14);
    both_ = new SideButton(L("Cả 2 loa (nhạc thử)"), QStringLiteral("music.note"), accent_, 14);
    stop_ = new SideButton(L("Dừng"), QString(), accent_, 15);
    connect(left_, &QAbstractButton::clicked, this, [this] { tone_.play(SpeakerSide::left); });
    connect(right_, &QAbstractButton::clicked, this, [this] { tone_.play(SpeakerSide::right); });
    connect(both_, &QAbstractButton::clicked, this, [this] { tone_.play(SpeakerSide::both); });
    connect(stop_, &QAbstractButton::clicked, this, [this] { tone_.stop(); });
    // The buttons are laid out by a FlowRow set on this plain holder widget, and the column adds
    // the holder.
    auto* buttons = new QWidget;
    auto* flow = new FlowRow(10, 8, buttons);
    flow->addWidget(left_);
    flow->addWidget(right_);
    flow->addWidget(both_);
    flow->addWidget(stop_);
    column->addWidget(buttons);

    TextStyle statusStyle;
    statusStyle.size = 13;
    statusStyle.tone = muted_;
    statusStyle.wrap = true;
    status_ = new TextLabel(QString(), statusStyle);
    column->addWidget(status_);
    TextStyle messageStyle;
    messageStyle.size = 13;
    messageStyle.weight = QFont::DemiBold;
    messageStyle.tone = Theme::orange();
    messageStyle.wrap = true;
    message_ = new TextLabel(QString(), messageStyle);
    column->addWidget(message_);

    // Each change signal from the player requests a refresh; the direct call below fills the
    // widgets at construction.
    connect(&tone_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    refresh();
}

void SpeakerTestPanel::refresh()
{
    const std::optional<SpeakerSide> playing = tone_.playing();
    // A side sounds when it alone plays or when both play, so the music lights both figures; an
    // empty optional compares unequal to every side, so nothing lights.
    const auto sounds = [&](SpeakerSide side) { return playing == side || playing == SpeakerSide::both; };
    // The figures and buttons are stored as base pointers; these casts hold because the
    // constructor creates them as SpeakerFigure and SideButton.
    static_cast<SpeakerFigure*>(leftFigure_)->setSounding(sounds(SpeakerSide::left));
    static_cast<SpeakerFigure*>(rightFigure_)->setSounding(sounds(SpeakerSide::right));
    meter_->setLevel(tone_.level());
    // Buttons tint only on an exact match, so during the music only the both button tints even
    // though both figures light.
    static_cast<SideButton*>(left_)->setTinted(playing == SpeakerSide::left);
    static_cast<SideButton*>(right_)->setTinted(playing == SpeakerSide::right);
    static_cast<SideButton*>(both_)->setTinted(playing == SpeakerSide::both);
    // The stop button follows engineRunning rather than playing, so its visibility is set apart
    // from which side is playing.
    stop_->setVisible(tone_.engineRunning());

    // One of four lines is chosen: a hint when nothing plays, or what is sounding for left, right
    // or both.
    QString status;
    if (!playing)
        status = L("Trái: nốt trầm · Phải: nốt chuông cao. Nếu nghe ở cả 2 bên là loa/âm thanh có vấn đề.");
    else if (*playing == SpeakerSide::left)
        status = L("Đang phát: chỉ loa TRÁI — 3 nốt trầm đi lên");
    else if (*playing == SpeakerSide::right)
        status = L("Đang phát: chỉ loa PHẢI — 3 nốt chuông cao");
    else
        status = L("Đang phát: nhạc thử ~9 giây — nghe tiếng trống trầm và tiếng xì cao có rè/méo không");
    status_->setText(status);
    message_->setText(tone_.message());
    // The player's message line is hidden while the message is empty.
    message_->setVisible(!tone_.message().isEmpty());
}
