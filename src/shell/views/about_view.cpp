/*
 * Builds the about window's fixed-size column, with two private button classes. LinkCapsule lays a
 * symbol and a title in a padded row and paints its own filled, optionally stroked capsule;
 * LinkButton draws underlined green text sized to its string. The constructor stacks the logo,
 * name row, version, wrapped description, the two capsules, a padded privacy card, a stretch, the
 * catalogue link and the rights line, with fixed spacings between them. Clicks leave only through
 * the two callbacks; the view opens a link itself only when openUrl was left empty.
 */
#include "shell/views/about_view.h"

#include "foundation/build_settings.h"
#include "foundation/lang.h"
#include "foundation/maker_links.h"
#include "kit/theme.h"
#include "kit/views/kit_text.h"
#include "kit/views/logo_mark.h"
#include "kit/views/press_style.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_label.h"
#include "shell/app_info.h"
#include "shell/views/window_colors.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A capsule button: a symbol beside a title, filled and optionally stroked, with the press effect.
class LinkCapsule : public PlainButton {
public:
    // The layout is parented to the button, so both labels become its children; the fixed size
    // policy keeps the capsule at its content's width instead of stretching it across the row.
    LinkCapsule(const QString& symbol, const QString& title, const Tone& text, const Tone& fill,
                std::optional<Tone> border)
        : fill_(fill), border_(border)
    {
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(title);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(6);
        row->addWidget(new SymbolLabel(symbol, 12.5, text), 0, Qt::AlignVCenter);
        row->addWidget(new TextLabel(title, 12.5, QFont::DemiBold, text), 0, Qt::AlignVCenter);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        PressStyle::attach(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The border is turned into a current colour only when one was given; a capsule without a
        // border reaches paintOutlined with nullopt.
        paintOutlined(this, -1, fill_.now(), border_ ? std::optional(border_->now()) : std::nullopt);
    }

private:
    // Kept as Tones and resolved with now() at each paint, so a theme change shows at the next
    // repaint.
    Tone fill_;
    std::optional<Tone> border_;
};

// A borderless underlined text link.
class LinkButton : public QAbstractButton {
public:
    // The underline is set on the widget's font, so sizeHint measures and paintEvent draws with
    // the same font.
    explicit LinkButton(const QString& title)
    {
        setText(title);
        setAccessibleName(title);
        setCursor(Qt::PointingHandCursor);
        QFont f = KitText::font(11.5, QFont::Medium);
        f.setUnderline(true);
        setFont(f);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        // Two extra pixels keep the edges from clipping: a 100-pixel string gives a 102-pixel
        // width; the height is one line because the text is drawn single-line.
        return QSize(fm.horizontalAdvance(text()) + 2, fm.height());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setFont(font());
        // The colour is looked up at every paint rather than stored, so the link follows the
        // theme.
        p.setPen(WindowColors::green().now());
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
};

// Builds a wrapping label from the short TextStyle form plus the two fields that form lacks; the
// caller picks the alignment because the description is centred and the privacy text is
// left-aligned.
TextLabel* wrapped(const QString& text, qreal size, const Tone& tone, Qt::Alignment align)
{
    TextStyle style{size, QFont::Normal, tone};
    style.wrap = true;
    style.align = align;
    return new TextLabel(text, style);
}

} // namespace

AboutView::AboutView(const std::function<void()>& openShopChat, std::function<void(const QUrl&)> openUrl,
                     QWidget* parent)
    : FilledBackground(WindowColors::background(), parent)
{
    // openUrl is taken by value so it can be replaced here; the site and catalogue lambdas below
    // each capture this final copy.
    if (!openUrl)
        openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    setFixedSize(kWidth, kHeight);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);

    box->addSpacing(34);
    box->addWidget(new LogoMark(96), 0, Qt::AlignHCenter);

    box->addSpacing(12);
    // The name row is its own widget so the three labels centre as one group in the column.
    auto* name = new QWidget;
    auto* nameRow = new QHBoxLayout(name);
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->setSpacing(6);
    nameRow->addWidget(new TextLabel(L("{app}"), 24, QFont::Bold, WindowColors::title()), 0,
                       Qt::AlignVCenter);
    nameRow->addWidget(new TextLabel(QStringLiteral("·"), 20, QFont::Normal, WindowColors::faint()), 0,
                       Qt::AlignVCenter);
    nameRow->addWidget(new TextLabel(L("{by}"), 15, QFont::Medium, WindowColors::secondary()), 0,
                       Qt::AlignVCenter);
    box->addWidget(name, 0, Qt::AlignHCenter);

    box->addSpacing(4);
    box->addWidget(new TextLabel(L("Phiên bản %@ (build %@)", AppInfo::version(), AppInfo::build()), 12,
                                 QFont::Medium, WindowColors::secondary()),
                   0, Qt::AlignHCenter);

    box->addSpacing(12);
    auto* description =
        wrapped(L("Theo dõi, dọn dẹp và kiểm tra sức khoẻ máy Mac — gọn nhẹ, dễ hiểu, bạn duyệt "
                  "trước khi xoá."),
                13, WindowColors::title(), Qt::AlignHCenter);
    // Side margins of 30 narrow the wrap width to 360 of the 420 points.
    description->setContentsMargins(30, 0, 30, 0);
    box->addWidget(description);

    box->addSpacing(18);
    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(10);
    site_ = new LinkCapsule(QStringLiteral("globe"), MakerLinks::siteDomain(), WindowColors::title(),
                            WindowColors::cardFill(), WindowColors::cardBorder());
    connect(site_, &QAbstractButton::clicked, this, [openUrl] { openUrl(makerSiteURL()); });
    const QString phone = QStringLiteral(KELVARO_SHOP_PHONE);
    chat_ = new LinkCapsule(QStringLiteral("message.fill"), L("Zalo %@", phone), Tone(Qt::white),
                            Tone(QColor::fromRgbF(0, 0.4f, 0.9f)), std::nullopt);
    KitText::setPlainToolTip(chat_, L("Nhắn Zalo Quenmart (%@)", phone));
    // An empty openShopChat makes the click do nothing instead of calling an empty std::function,
    // which would throw bad_function_call.
    connect(chat_, &QAbstractButton::clicked, this, [openShopChat] {
        if (openShopChat)
            openShopChat();
    });
    buttonRow->addWidget(site_);
    buttonRow->addWidget(chat_);
    box->addWidget(buttons, 0, Qt::AlignHCenter);

    box->addSpacing(18);
    auto* privacy = new OutlinedBox(10, WindowColors::cardFill(), WindowColors::cardBorder());
    auto* privacyRow = new QHBoxLayout(privacy);
    privacyRow->setContentsMargins(12, 12, 12, 12);
    privacyRow->setSpacing(8);
    privacyRow->addWidget(new SymbolLabel(QStringLiteral("lock.shield.fill"), 14, WindowColors::green()), 0,
                          Qt::AlignTop);
    // Stretch 1 gives the text all the width left after the icon, so long text wraps instead of
    // widening the card.
    privacyRow->addWidget(
        wrapped(L("Riêng tư: mọi kiểm tra chạy ngay trên máy bạn. Không tài khoản, không thu thập "
                  "hay tự gửi dữ liệu đi đâu — chỉ mở %@ hoặc Zalo khi bạn bấm.",
                  MakerLinks::privacyDomains()),
                11.5, WindowColors::secondary(), Qt::AlignLeft),
        1);
    // The card sits in a padding widget so that its 26-point side insets apply; the card fills the
    // width left between them.
    auto* privacyPad = new QWidget;
    auto* privacyBox = new QHBoxLayout(privacyPad);
    privacyBox->setContentsMargins(26, 0, 26, 0);
    privacyBox->addWidget(privacy);
    box->addWidget(privacyPad);

    // The stretch takes the spare height of the fixed-height view, pinning the catalogue link and
    // the rights line to its bottom.
    box->addStretch(1);

    catalog_ = new LinkButton(L("Ứng dụng khác · %@", MakerLinks::catalogDomain()));
    KitText::setPlainToolTip(catalog_, L("Mở %@ trong trình duyệt", MakerLinks::appsAddress()));
    connect(catalog_, &QAbstractButton::clicked, this, [openUrl] { openUrl(MakerLinks::appsPage()); });
    box->addWidget(catalog_, 0, Qt::AlignHCenter);
    box->addSpacing(6);

    box->addWidget(
        new TextLabel(L("© 2025 Quenmart. Bảo lưu mọi quyền."), 11, QFont::Normal, WindowColors::faint()), 0,
        Qt::AlignHCenter);
    box->addSpacing(18);
}
