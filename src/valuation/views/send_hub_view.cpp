/*
 * Builds the hand-off panel that passes a finished request's files and message to the shop by
 * Zalo, e-mail, share or folder, then guides the rest. SendHubEnv gathers every outside effect
 * (clipboard, file manager, URL opening, mail composer, Zalo launch) so the view can run on other
 * functions; program() wires the real ones. A method button calls run, which does the hand-off,
 * sets picked_, zalo_ and note_, and requests a refresh through refreshLater_. refresh marks the
 * picked button and rebuilds the guide from nothing. Guide buttons act first and then request the
 * same refresh, so their titles can switch to a tick.
 */
#include "valuation/views/send_hub_view.h"

#include "foundation/ink.h"
#include "foundation/lang.h"
#include "kit/coalesced_call.h"
#include "kit/theme.h"
#include "kit/views/adaptive_grid.h"
#include "kit/views/kit_text.h"
#include "kit/views/press_style.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_label.h"
#include "platform/file_reveal.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// The minimum column width of the method grid.
constexpr qreal kMethodColumn = 280;

// The shared label builder. The brace initialiser sets only size, weight and tone; wrap and
// maxLines are set after it.
TextLabel* makeText(const QString& t, qreal size, QFont::Weight weight, const Tone& tone, bool wrap,
                    int maxLines = 0)
{
    TextStyle s{size, weight, tone};
    s.wrap = wrap;
    s.maxLines = maxLines;
    return new TextLabel(t, s);
}

// A method of the grid: its tile, title and line, framed; green-edged while picked.
class MethodButton : public PlainButton {
public:
    // The accessible name is the method's title, and refresh finds the picked button by comparing
    // it. Two methods with the same title would therefore both show as picked.
    explicit MethodButton(SendMethod m) : method_(m)
    {
        setAccessibleName(SendMethods::title(m));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 14, 14, 14);
        row->setSpacing(14);
        tile_ = new SymbolLabel(SendMethods::icon(m), 22, Tone(Qt::white));
        tile_->setFixedSize(44, 44);
        tile_->setFrameWidth(44);
        row->addWidget(tile_, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(makeText(SendMethods::title(m), 17, QFont::DemiBold, Tone::primaryText(), true, 2));
        texts->addWidget(makeText(SendMethods::sub(m), 12.5, QFont::Normal, Tone::mutedText(), true, 2));
        row->addLayout(texts, 1);
        setMinimumHeight(76);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    void setPicked(bool picked)
    {
        if (picked != picked_) {
            picked_ = picked;
            update();
        }
    }
    // Both the height-for-width forwarding and the 76 floor let wrapped text in a narrow column
    // make the button taller without it ever going below its minimum height.
    bool hasHeightForWidth() const override { return layout()->hasHeightForWidth(); }
    int heightForWidth(int w) const override { return std::max(76, layout()->totalHeightForWidth(w)); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = Ink::dark();
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setBrush(dark ? Theme::withAlpha(Qt::white, picked_ ? 0.12 : 0.06)
                        : Theme::withAlpha(Qt::black, picked_ ? 0.06 : 0.03));
        if (picked_)
            p.setPen(QPen(sendHubGreen(), 2));
        else
            p.setPen(QPen(Theme::withAlpha(Tone::mutedText().now(), 0.25), 1));
        // The picked pen is 2 wide, so the rect is inset a further 0.5, 1 in total, to keep the
        // stroke inside the widget.
        p.drawRoundedRect(picked_ ? r.adjusted(0.5, 0.5, -0.5, -0.5) : r, 16, 16);
        p.setPen(Qt::NoPen);
        p.setBrush(SendMethods::tile(method_));
        // The coloured tile is painted at tile_'s geometry, behind the white symbol, in the colour
        // chosen for the method.
        p.drawRoundedRect(QRectF(tile_->geometry()), 12, 12);
    }

private:
    SendMethod method_;
    SymbolLabel* tile_;
    bool picked_ = false;
};

// A small outlined capsule of the guide.
class SmallButton : public PlainButton {
public:
    explicit SmallButton(const QString& title)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 7, 12, 7);
        label_ = makeText(title, 13, QFont::DemiBold, Tone::primaryText(), false);
        row->addWidget(label_);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setAccessibleName(title);
    }
    TextLabel* label() const { return label_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Theme::withAlpha(Tone::mutedText().now(), 0.45), 1));
        p.setBrush(Qt::NoBrush);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // A radius of half the height gives fully round ends at any text length.
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }

private:
    TextLabel* label_;
};

// The guide's green panel.
class GuideBox : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::withAlpha(sendHubGreen(), Ink::dark() ? 0.16 : 0.08));
        p.drawRoundedRect(rect(), 16, 16);
    }
};

// A numbered step: the number in a green circle and the text.
class StepRow : public QWidget {
public:
    StepRow(int number, const QString& step)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        // The number label is fixed at 28×28, and paintEvent draws the green circle at its
        // geometry.
        number_ = new TextLabel(QString::number(number),
                                TextStyle{15, QFont::Bold, Tone(Qt::white), 0, false, 1, Qt::AlignCenter});
        number_->setFixedSize(28, 28);
        row->addWidget(number_, 0, Qt::AlignTop);
        auto* body = makeText(step, 15, QFont::Normal, Tone::primaryText(), true);
        body->setContentsMargins(0, 4, 0, 0);
        label_ = body;
        row->addWidget(body, 1);
    }
    TextLabel* label() const { return label_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(sendHubGreen());
        p.drawEllipse(QRectF(number_->geometry()));
    }

private:
    TextLabel* number_;
    TextLabel* label_;
};

} // namespace

SendHubEnv SendHubEnv::program()
{
    SendHubEnv env;
    // Each field wraps a real service; tests pass a SendHubEnv of their own instead.
    env.openZalo = [] { return ZaloLink::open(); };
    env.reveal = FileReveal::revealAll;
    env.copy = [](const QString& text) { QGuiApplication::clipboard()->setText(text); };
    env.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    env.compose = SendMail::compose;
    env.mailAddress = SendMail::address();
    env.shareAvailable = SendShare::available();
    env.home = QDir::homePath();
    return env;
}

SendHubView::SendHubView(QStringList files, QString folder, QString message, QString subject, SendHubEnv env,
                         std::optional<SendMethod> picked, std::optional<ZaloDecision> zalo, int pad,
                         const std::function<void()>& onClose, QWidget* parent)
    : QWidget(parent), files_(std::move(files)), folder_(std::move(folder)), message_(std::move(message)),
      subject_(std::move(subject)), env_(std::move(env)), picked_(picked), zalo_(std::move(zalo)),
      refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(makeText(L("Gửi Quenmart"), 28, QFont::Bold, Tone::primaryText(), false));
    titles->addWidget(makeText(
        L("Chọn cách gửi. {app} không tự gửi gì — bạn tự bấm gửi trong Zalo hoặc theo cách bạn chọn."), 14,
        QFont::Normal, Tone::mutedText(), true));
    header->addLayout(titles, 1);
    // The Done button and Escape both exist only when onClose is given, and both call it.
    if (onClose) {
        auto* close = new SmallButton(L("Xong"));
        connect(close, &QAbstractButton::clicked, this, [onClose] { onClose(); });
        auto* escape = new QShortcut(QKeySequence::Cancel, this);
        connect(escape, &QShortcut::activated, this, [onClose] { onClose(); });
        header->addWidget(close, 0, Qt::AlignTop);
    }
    column->addLayout(header);

    // Columns wide enough for each method's line on its two lines in either language.
    auto* grid = new AdaptiveGrid(kMethodColumn, 12, 12);
    // Which methods appear depends on the mail address and whether sharing is available.
    for (SendMethod m : SendMethods::visible(env_.mailAddress, env_.shareAvailable)) {
        auto* button = new MethodButton(m);
        connect(button, &QAbstractButton::clicked, this, [this, m] { run(m); });
        methods_.append(button);
        grid->addWidget(button);
    }
    column->addLayout(grid);

    guide_ = new GuideBox;
    guideColumn_ = new QVBoxLayout(guide_);
    guideColumn_->setContentsMargins(16, 16, 16, 16);
    guideColumn_->setSpacing(10);
    column->addWidget(guide_);

    // The label shows savedLine of the folder and home path; the tooltip carries the full folder
    // path.
    saved_ = makeText(savedLine(folder_, env_.home), 12, QFont::Normal, Tone::mutedText(), false);
    KitText::setPlainToolTip(saved_, folder_);
    column->addWidget(saved_);
    column->addStretch(1);
    // Run once here, so a method passed in as picked is marked and its guide shown from the start.
    refresh();
}

void SendHubView::run(SendMethod method)
{
    // picked_ is set and note_ cleared before the switch, so a note left by an earlier method
    // never survives a new run.
    picked_ = method;
    note_.clear();
    switch (method) {
    case SendMethod::zalo:
        // The message goes to the clipboard before Zalo opens. The returned decision is kept in
        // zalo_, which picks the guide's steps and decides whether the web button is shown.
        env_.copy(message_);
        zalo_ = env_.openZalo();
        env_.reveal(SendMethods::selection(method, files_));
        break;
    case SendMethod::email:
        // Only a failed compose leaves a note; a success adds nothing beyond the guide.
        if (!env_.compose(env_.mailAddress, subject_, message_, files_))
            note_ =
                L("Không mở được ứng dụng thư. Hãy mở ứng dụng thư và đính kèm file trong thư mục phiếu.");
        break;
    case SendMethod::share:
        // No share sheet to show here.
        note_ = L("Không mở được bảng chia sẻ.");
        break;
    case SendMethod::folder:
        env_.reveal(files_);
        break;
    }
    // Every method goes through refreshLater_, the same path the guide buttons use.
    refreshLater_->request();
}

void SendHubView::copyText(const QString& text, const QString& which)
{
    env_.copy(text);
    // copied_ holds a key, "phone" or "msg", that buildGuide compares to tick the matching button.
    // run does not clear it, so a tick stays until another copy.
    copied_ = which;
}

void SendHubView::refresh()
{
    // methods_ holds only the MethodButton objects made in the constructor, so the cast matches.
    // With no picked method, every button is unmarked.
    for (QAbstractButton* b : methods_)
        static_cast<MethodButton*>(b)->setPicked(picked_ &&
                                                 b->accessibleName() == SendMethods::title(*picked_));
    buildGuide();
}

void SendHubView::buildGuide()
{
    // takeAt(0) until it returns null empties the layout. Each item's widget or nested layout is
    // deleted, then the item itself.
    while (QLayoutItem* item = guideColumn_->takeAt(0)) {
        if (QWidget* w = item->widget())
            delete w;
        else if (QLayout* l = item->layout())
            delete l;
        delete item;
    }
    // Hiding happens after the clearing, so no steps from an earlier pick linger behind a hidden
    // box.
    guide_->setVisible(picked_.has_value());
    if (!picked_)
        return;
    // The steps depend on the method, the Zalo decision and the mail address, and are numbered
    // from 1.
    const QStringList steps = SendMethods::steps(*picked_, zalo_, env_.mailAddress);
    for (int i = 0; i < steps.size(); ++i)
        guideColumn_->addWidget(new StepRow(i + 1, steps.at(i)));

    auto* buttonsHost = new QWidget;
    auto* buttons = new AdaptiveGrid(190, 10, 8, buttonsHost);
    buttons->setContentsMargins(0, 2, 0, 0);
    // Captures by reference, which holds only because add is used only while buildGuide runs.
    const auto add = [&](const QString& title, const std::function<void()>& action) {
        auto* b = new SmallButton(title);
        connect(b, &QAbstractButton::clicked, this, [this, action] {
            action();
            // buildGuide deletes every guide widget, this button included. So the rebuild is
            // requested through refreshLater_ rather than run inside the button's own click.
            refreshLater_->request();
        });
        buttons->addWidget(b);
    };
    if (*picked_ == SendMethod::zalo) {
        add(copied_ == u"phone" ? L("Đã chép số ✓") : L("Chép số %@", ZaloLink::phonePretty()),
            [this] { copyText(ZaloLink::phone(), QStringLiteral("phone")); });
        // The web fallback is offered when there is no Zalo decision or when it did not open a
        // chat.
        if (!zalo_ || zalo_->kind != ZaloDecision::Kind::openChat)
            add(L("Mở Zalo trên web"), [this] { env_.openUrl(ZaloLink::webURL()); });
    }
    add(copied_ == u"msg" ? L("Đã chép ✓") : L("Chép lại tin nhắn"),
        [this] { copyText(message_, QStringLiteral("msg")); });
    add(L("Mở thư mục"), [this] { env_.reveal(files_); });
    guideColumn_->addWidget(buttonsHost);

    // The note is added last and directly to guideColumn_, which makes it a direct child of
    // guide_. noteLabel looks for exactly that.
    if (!note_.isEmpty())
        guideColumn_->addWidget(makeText(note_, 13, QFont::Medium, Tone(Theme::orange()), true));
}

QList<QAbstractButton*> SendHubView::guideButtons() const
{
    return guide_->findChildren<QAbstractButton*>();
}

QList<TextLabel*> SendHubView::stepLabels() const
{
    QList<TextLabel*> out;
    // StepRows are added straight to guideColumn_, so they are direct children of guide_. The loop
    // keeps only those and skips the button host and the note.
    for (QWidget* w : guide_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (auto* row = dynamic_cast<StepRow*>(w))
            out.append(row->label());
    return out;
}

TextLabel* SendHubView::noteLabel() const
{
    if (note_.isEmpty())
        return nullptr;
    // The first direct-child label whose text equals note_ is returned. Step texts sit inside
    // StepRows, not directly under guide_, so they cannot match.
    for (TextLabel* l : guide_->findChildren<TextLabel*>(Qt::FindDirectChildrenOnly))
        if (l->text() == note_)
            return l;
    return nullptr;
}
