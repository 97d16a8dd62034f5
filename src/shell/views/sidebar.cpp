/*
 * Builds the main window's navigation column and keeps it current. The constructor turns the rule
 * entries into section headings and clickable rows keyed by screen. It connects every model that
 * can change a title, badge or lit row to one coalesced call, so a burst of changes leads to a
 * single refresh. When refresh finds that the lit row moved, moveHighlight either jumps the green
 * wash or lets the spring motion drive placeHighlight from the old rectangle to the new one.
 */
#include "shell/views/sidebar.h"

#include "foundation/lang.h"
#include "kit/app_version.h"
#include "kit/coalesced_call.h"
#include "kit/maker_site.h"
#include "kit/motion.h"
#include "kit/theme.h"
#include "kit/views/glass.h"
#include "kit/views/hover.h"
#include "kit/views/icon_square.h"
#include "kit/views/logo_mark.h"
#include "kit/views/press_style.h"
#include "kit/views/text_label.h"
#include "monitor/history_store.h"
#include "monitor/monitor.h"
#include "platform/accessibility.h"
#include "security/security_model.h"
#include "security/sell_prep_model.h"
#include "shell/app_state.h"
#include "shell/sidebar_rules.h"
#include "tools/tools_model.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

TextStyle itemTitleStyle(bool lit)
{
    // A lit row's title is semibold in the accent colour, an unlit one regular and grey.
    TextStyle s{13.5, lit ? QFont::DemiBold : QFont::Normal, lit ? Tone::accent() : Tone::grey(0.15, 0.854)};
    s.minScale = 0.8;
    return s;
}

TextStyle badgeStyle(bool lit)
{
    TextStyle s{11.5, QFont::Medium, lit ? Tone::accent() : Tone::grey(0.5, 0.56)};
    s.rolling = true;
    return s;
}

// The lit row's rounded green wash, drawn behind the rows.
class Highlight : public QWidget {
public:
    // Mouse events pass through the wash to whatever lies beneath it.
    explicit Highlight(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor wash = Theme::green();
        wash.setAlphaF(0.13f);
        p.setPen(Qt::NoPen);
        p.setBrush(wash);
        p.drawRoundedRect(QRectF(rect()), 11, 11);
    }
};

// The product card: a single click anywhere opens the maker's site.
class FooterCard : public GlassFrame {
public:
    explicit FooterCard(QWidget* parent = nullptr) : GlassFrame(16, 0.6, parent)
    {
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 10, 10, 10);
        row->setSpacing(10);
        row->addWidget(new LogoMark(32));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(new TextLabel(L("{app}"), 13, QFont::DemiBold, Tone::grey(0.12, 0.8792)));
        texts->addWidget(
            new TextLabel(L("{by} · v%@", appVersion()), 11, QFont::Normal, Tone::grey(0.5, 0.56)));
        row->addLayout(texts);
        row->addStretch(1);
    }

protected:
    // Accepting the press makes the card receive the release. The site opens only for a
    // left-button release still inside the card, so dragging off cancels it.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            MakerSite::open();
    }
};

} // namespace

Sidebar::Sidebar(AppState& state, QWidget* parent)
    : QWidget(parent), state_(state), slide_(new Motion(MotionCurve::spring(0.3, 0.82), 1, this)),
      refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    setFixedWidth(kWidth);
    highlight_ = new Highlight(this);
    highlight_->hide();
    connect(slide_, &Motion::changed, this, &Sidebar::placeHighlight);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 0, 12, 12);
    column->setSpacing(1);
    // The window's own title bar lies above the content here: no room is kept for its buttons,
    // and the list fits the window's least height.
    column->addSpacing(2);

    // The entries depend on whether a battery is present when the sidebar is built. Section
    // entries become headings, and every other entry becomes a row keyed by its screen.
    for (const SidebarRules::Entry& e : SidebarRules::entries(state_.report().battery.present)) {
        if (e.kind == SidebarRules::Entry::section) {
            if (e.spaceAbove)
                column->addSpacing(10);
            auto* heading = new TextLabel(e.title, 11, QFont::DemiBold, Tone::grey(0.5, 0.56));
            heading->setContentsMargins(10, 0, 10, 3);
            column->addWidget(heading);
            continue;
        }
        Row r;
        r.button = new PlainButton;
        r.button->setAccessibleName(e.title);
        auto* row = new QHBoxLayout(r.button);
        row->setContentsMargins(9, 4, 9, 4);
        row->setSpacing(10);
        row->addWidget(new IconSquare(Screens::icon(e.screen), Screens::tint(e.screen), 22));
        r.title = new TextLabel(e.title, itemTitleStyle(false));
        r.title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(r.title, 1);
        row->addSpacing(4);
        r.badge = new TextLabel(QString(), badgeStyle(false));
        r.badge->hide();
        row->addWidget(r.badge);
        hoverRow(r.button, QStringLiteral("side.") + Screens::rawValue(e.screen), 11, true);
        const Screen screen = e.screen;
        connect(r.button, &QAbstractButton::clicked, this, [this, screen] { press(screen); });
        column->addWidget(r.button);
        rows_.insert(e.screen, r);
    }
    column->addStretch(1);
    footer_ = new FooterCard;
    column->addWidget(footer_);

    // Every source only requests the coalesced call, so several changes in one turn refresh the
    // sidebar once.
    connect(&state_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    connect(&state_.navigation(), &Observable::changed, refreshLater_, &CoalescedCall::request);
    connect(&state_.junkModel(), &Observable::changed, refreshLater_, &CoalescedCall::request);
    if (state_.tools())
        connect(state_.tools(), &Observable::changed, refreshLater_, &CoalescedCall::request);
    // The security badge follows the security reading.
    if (state_.security())
        connect(state_.security(), &Observable::changed, refreshLater_, &CoalescedCall::request);
    // The history's day count.
    if (state_.history())
        connect(state_.history(), &Observable::changed, refreshLater_, &CoalescedCall::request);
    // The preparation badge follows the ticks.
    if (state_.sellPrep())
        connect(state_.sellPrep(), &Observable::changed, refreshLater_, &CoalescedCall::request);
    // The monitor's badge follows the sampler, redrawn on the ticks that move its figure.
    if (Monitor* monitor = state_.monitor()) {
        // Sampler ticks come often, so the badge is computed here and a refresh is requested only
        // when its text differs from the one shown. A hidden badge reads as empty, so having no
        // badge and having a hidden one compare equal.
        connect(monitor, &Monitor::changed, this, [this] {
            const std::optional<QString> now =
                SidebarRules::badge(Screen::monitor, SidebarFigures::read(state_));
            if (now.value_or(QString()) != badge(Screen::monitor))
                refreshLater_->request();
        });
    }
    // The first refresh runs at once, so rows, badges and the highlight are in place before the
    // sidebar is first shown.
    refresh();
}

void Sidebar::press(Screen screen)
{
    // The tab is set before the screen changes, so the health screen opens on its overview.
    if (screen == Screen::health)
        state_.setHealthTab(HealthTab::overview);
    state_.go(screen);
}

QString Sidebar::badge(Screen screen) const
{
    const Row r = rows_.value(screen);
    // Reads the label itself, so a badge counts only while it is visible; a screen with no row
    // yields an empty text.
    return r.badge && !r.badge->isHidden() ? r.badge->text() : QString();
}

bool Sidebar::isLit(Screen screen) const
{
    return rows_.value(screen).lit;
}

QRect Sidebar::highlightGeometry() const
{
    return highlight_->isVisible() ? highlight_->geometry() : QRect();
}

void Sidebar::refresh()
{
    const SidebarFigures f = SidebarFigures::read(state_);
    const Screen current = state_.screen();
    // The health row's title follows the battery reading on every refresh.
    rows_[Screen::health].title->setText(f.batteryPresent ? L("Pin & SSD") : L("SSD & máy"));
    std::optional<Screen> lit;
    for (auto it = rows_.begin(); it != rows_.end(); ++it) {
        Row& r = it.value();
        const bool on = SidebarRules::lit(it.key(), current);
        // Styles are set only when a row's lit state flips, so a refresh without a screen change
        // leaves the labels alone.
        if (on != r.lit) {
            r.lit = on;
            r.title->setStyle(itemTitleStyle(on));
            r.badge->setStyle(badgeStyle(on));
        }
        if (on)
            lit = it.key();
        const std::optional<QString> badge = SidebarRules::badge(it.key(), f);
        // When there is no badge, the old text stays in the label, which is only hidden.
        if (badge)
            r.badge->setText(*badge);
        r.badge->setVisible(badge.has_value());
    }
    if (lit != litRow_) {
        // Only a move from one lit row to another animates. Lighting the first row, clearing the
        // lit row, or reduced motion makes the wash jump straight to its place.
        const bool animated = litRow_.has_value() && lit.has_value() && !Accessibility::reduceMotion();
        litRow_ = lit;
        moveHighlight(animated);
    }
}

void Sidebar::moveHighlight(bool animated)
{
    if (!litRow_) {
        highlight_->hide();
        return;
    }
    // A hidden wash gives an invalid rectangle, which turns the move into a jump.
    slideFrom_ = highlight_->isVisible() ? highlight_->geometry() : QRect();
    slideTo_ = rows_.value(*litRow_).button->geometry();
    if (animated && slideFrom_.isValid()) {
        // Restarting at 0 with target 1 lets each changed signal of the motion call placeHighlight
        // with the next step.
        slide_->jump(0);
        slide_->setTarget(1);
    } else {
        // Setting the value to 1 places the wash on the target row in the call below.
        slide_->jump(1);
    }
    placeHighlight();
}

void Sidebar::placeHighlight()
{
    if (!litRow_)
        return;
    // The target is read again at each step, since the layout may have moved the row after the
    // slide began.
    slideTo_ = rows_.value(*litRow_).button->geometry();
    const double t = slide_->value();
    QRect r = slideTo_;
    // Each edge is interpolated between the two rectangles: at t 0.25, a top moving from 40 to 80
    // is placed at 50. Any value of 1 or more puts the wash exactly on the row.
    if (slideFrom_.isValid() && t < 1) {
        const auto lerp = [t](int a, int b) { return int(std::round(a + (b - a) * t)); };
        r = QRect(
            QPoint(lerp(slideFrom_.left(), slideTo_.left()), lerp(slideFrom_.top(), slideTo_.top())),
            QSize(lerp(slideFrom_.width(), slideTo_.width()), lerp(slideFrom_.height(), slideTo_.height())));
    }
    highlight_->setGeometry(r);
    highlight_->lower();
    highlight_->show();
}

void Sidebar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Rows have their places once the layout has run.
    QMetaObject::invokeMethod(this, &Sidebar::placeHighlight, Qt::QueuedConnection);
}

void Sidebar::paintEvent(QPaintEvent*)
{
    // The separator along the trailing edge.
    QPainter p(this);
    // A one-pixel line in the rightmost column, light on a dark appearance and faint black
    // otherwise.
    p.fillRect(QRect(width() - 1, 0, 1, height()),
               Ink::dark() ? QColor::fromRgbF(1, 1, 1, 0.19f) : QColor::fromRgbF(0, 0, 0, 0.07f));
}
