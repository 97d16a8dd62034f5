/*
 * Builds the valuation wizard screen and keeps it in step with four models. The valuation, lock,
 * health and used-machine models each send their change signal to one CoalescedCall, which runs
 * refresh. refresh marks the chips and rebuilds the card's page only when the page key changes. It
 * then calls refreshPage, which fills whichever page widgets exist; it tells them apart by which
 * member pointers are non-null. Buttons and fields write into the valuation model, not into the
 * view, so each click shows on screen only after the model's change signal comes back. Outside
 * actions (chat, camera, file picking, send hub) come from the Env, so tests can swap them.
 */
#include "valuation/views/valuation_view.h"

#include "foundation/formatting.h"
#include "foundation/ink.h"
#include "foundation/lang.h"
#include "health/health_model.h"
#include "health/machine_info.h"
#include "kit/coalesced_call.h"
#include "kit/theme.h"
#include "kit/views/adaptive_grid.h"
#include "kit/views/card.h"
#include "kit/views/green_button.h"
#include "kit/views/hairline.h"
#include "kit/views/kit_text.h"
#include "kit/views/layout_parts.h"
#include "kit/views/page_header.h"
#include "kit/views/pill.h"
#include "kit/views/rows.h"
#include "kit/views/scroller.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_button.h"
#include "kit/views/text_label.h"
#include "platform/capture_devices.h"
#include "security/lock_model.h"
#include "shell/navigation.h"
#include "usedmac/used_mac_model.h"
#include "usedmac/used_step.h"
#include "valuation/photo_tools.h"
#include "valuation/send_method.h"
#include "valuation/valuation_model.h"
#include "valuation/views/camera_sheet.h"
#include "valuation/views/photo_drop.h"
#include "valuation/views/valuation_controls.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The connector between two page chips.
class ChipLine : public QWidget {
public:
    // A fixed 18 by 1 strip, so the connector adds width between chips without adding height to
    // the row.
    ChipLine() { setFixedSize(18, 1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The colour is chosen from Ink::dark() at each paint, so the widget holds no palette
        // state of its own.
        p.fillRect(rect(), Ink::dark() ? QColor::fromRgbF(1, 1, 1, 0.19f) : QColor::fromRgbF(0, 0, 0, 0.10f));
    }
};

// The message preview's rounded box.
class MessageBox : public QWidget {
public:
    explicit MessageBox(TextLabel* text)
    {
        auto* inset = new QVBoxLayout(this);
        // The 10-point inset matches the corner radius drawn in paintEvent, which keeps the text
        // clear of the rounded corners.
        inset->setContentsMargins(10, 10, 10, 10);
        inset->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // With no pen the box is a filled rounded shape with no outline, and the translucent fill
        // lets the card behind it show through.
        p.setPen(Qt::NoPen);
        p.setBrush(Ink::dark() ? QColor::fromRgbF(0.2f, 0.185f, 0.17f, 0.805f)
                               : QColor::fromRgbF(1, 1, 1, 0.7f));
        p.drawRoundedRect(rect(), 10, 10);
    }
};

// Neither side is checked for emptiness; callers test first where a part can be empty, as the
// machine row does with the generation.
QString joinDot(const QString& a, const QString& b)
{
    return a + QStringLiteral(" · ") + b;
}

} // namespace

// hasCamera reads capture presence anew on each call, so each refreshPage of the photo page sees
// the current answer.
ValuationView::Env ValuationView::Env::program()
{
    Env env;
    env.hub = SendHubEnv::program();
    env.openChat = [] { ZaloLink::open(); };
    env.hasCamera = [] { return readCapturePresence().camera; };
    env.pickFiles = pickPhotoFiles;
    env.presentCamera = presentCameraSheet;
    return env;
}

// refreshLater_ is made in the initialiser list so that the connects below can target it; the
// model signals go to its request slot, not straight to refresh.
ValuationView::ValuationView(const HealthModel& health, Navigation& nav, const UsedMacModel& used,
                             ValuationModel& vm, LockModel& lm, Env env, QWidget* parent)
    : QWidget(parent), health_(health), nav_(nav), used_(used), vm_(vm), lm_(lm), env_(std::move(env)),
      refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* header = new PageHeader(
        L("Định giá máy"),
        L("Gửi cấu hình + ảnh tình trạng cho Quenmart qua Zalo · {app} không hiện giá, không tự gửi gì"));
    column->addWidget(header);
    // The negative spacing pulls the chips up under the header and leaves 12 − 8 = 4 points of the
    // column's gap.
    column->addSpacing(-8);
    column->addWidget(makeChips());

    auto* card = new Card(16);
    cardColumn_ = card->content();
    // Stretch 1 lets the card take the height that is left. refresh later adds each page into the
    // card's content column.
    column->addWidget(card, 1);

    // The navigation bar stays in view below the scrolled page.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(12);
    outer->addWidget(new Scroller(8, content, this), 1);
    outer->addWidget(makeNavigationBar());

    // A model change only requests a refresh. The direct refresh below builds the first page
    // before the widget is ever shown.
    connect(&vm_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    connect(&lm_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    connect(&health_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    connect(&used_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    refresh();
}

void ValuationView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // followCamera does nothing while the view is hidden, so a camera request made off-screen is
    // presented here. The lock status is fetched only when none is known yet.
    followCamera();
    if (!lm_.status())
        lm_.refresh(health_.report());
}

// One chip per step title, with a connector between neighbours but none after the last. For three
// titles the row is chip, line, chip, line, chip, then a stretch that keeps them at the left.
QWidget* ValuationView::makeChips()
{
    auto* host = new QWidget;
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const QStringList titles = ValOpt::steps();
    for (int i = 0; i < titles.size(); ++i) {
        auto* chip = new StepChip(i, titles.at(i));
        // A click on chip 2 or later is ignored until the condition answers are done, so the photo
        // and send pages cannot be reached by skipping them. Earlier chips always jump. i is
        // captured by value, so each chip keeps its own index.
        connect(chip, &QAbstractButton::clicked, this, [this, i] {
            if (i >= 2 && !vm_.conditionDone())
                return;
            vm_.setStep(i);
        });
        chips_.append(chip);
        row->addWidget(chip, 0, Qt::AlignVCenter);
        if (i + 1 < titles.size())
            row->addWidget(new ChipLine, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    return host;
}

QWidget* ValuationView::makeNavigationBar()
{
    navBar_ = new QWidget;
    auto* row = new QHBoxLayout(navBar_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    msg_ = wrapped(QString(), 12, QFont::Normal, Tone::level(Level::warn));
    // The message takes stretch 10 against the spacer's 1, so a long warning gets most of the
    // width while the buttons stay at the right.
    row->addWidget(msg_, 10, Qt::AlignVCenter);
    row->addStretch(1);
    back_ = new GreenButton(L("← Lùi"), true);
    connect(back_, &QAbstractButton::clicked, this, [this] {
        // At step 0 the click does nothing, and refresh also disables the button there.
        if (vm_.step() > 0)
            vm_.setStep(vm_.step() - 1);
    });
    row->addWidget(back_, 0, Qt::AlignVCenter);
    next_ = new GreenButton(L("Tiếp →"), false);
    // No check is made here; refresh hides this button after step 2 and disables it while the
    // current page is unfinished.
    connect(next_, &QAbstractButton::clicked, this, [this] { vm_.setStep(vm_.step() + 1); });
    row->addWidget(next_, 0, Qt::AlignVCenter);
    return navBar_;
}

void ValuationView::refresh()
{
    const int step = vm_.step();
    const bool done = vm_.conditionDone();
    // Chips before the step show as done and the chip at the step as current. At step 2, chips 0
    // and 1 are done, chip 2 is current and the rest are plain.
    for (int i = 0; i < chips_.size(); ++i)
        chips_.at(i)->setState(i < step, i == step);

    // Steps 0 to 2 map to themselves. Any later step maps to 3 while there is no output and to 4
    // once output exists. So preparing the folder rebuilds the send page in its hub form even
    // though the step stays the same.
    const int key = step <= 2 ? step : (vm_.output() ? 4 : 3);
    if (key != builtPage_) {
        // page_ is a QPointer, so on the first run this deletes null. Deleting the page deletes
        // its children, so every pointer into it is reset here; refreshPage reads these pointers
        // to know which page is built.
        delete page_;
        rows_ = nullptr;
        infoNote_ = nullptr;
        choices_.clear();
        repairField_ = otherField_ = nullptr;
        box_ = nullptr;
        boxRow_ = nullptr;
        // Clearing the signature makes refreshInspectionBox fill the new page's box on its first
        // pass.
        boxShown_.clear();
        photoTitle_ = nullptr;
        pick_ = camera_ = send_ = chat_ = nullptr;
        hints_.clear();
        drop_ = nullptr;
        preview_ = nullptr;
        hub_ = nullptr;
        newRequest_ = nullptr;
        builtPage_ = key;
        switch (key) {
        case 0:
            page_ = infoStep();
            break;
        case 1:
            page_ = conditionStep();
            break;
        case 2:
            page_ = photoStep();
            break;
        default:
            page_ = sendStep();
            break;
        }
        cardColumn_->addWidget(page_, 1);
    }
    refreshPage();

    // The bar is hidden once output exists; the hub page carries its own new-request button
    // instead.
    navBar_->setVisible(!vm_.output());
    msg_->setText(vm_.msg());
    msg_->setVisible(!vm_.msg().isEmpty());
    back_->setEnabled(step > 0);
    next_->setVisible(step <= 2);
    // Next is blocked on step 1 until the condition is done, and on step 2 with fewer than three
    // photos. With 2 photos it stays disabled; with 3 it turns on.
    next_->setEnabled(!(step == 1 && !done) && !(step == 2 && vm_.photos().size() < 3));

    followCamera();
}

// The camera sheet follows the model's flag; it stands over the window, so only a shown screen
// presents it.
void ValuationView::followCamera()
{
    // cameraShown_ keeps the sheet from being presented again on every refresh while the flag
    // stays set. It clears only when the model's flag drops, so the next request presents a fresh
    // sheet. When the view is hidden or presentCamera is empty, cameraShown_ stays false, so a
    // later call can still present.
    if (vm_.showCamera() && !cameraShown_ && isVisible() && env_.presentCamera) {
        cameraShown_ = true;
        env_.presentCamera(vm_, this);
    } else if (!vm_.showCamera()) {
        cameraShown_ = false;
    }
}

QWidget* ValuationView::infoStep()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new CardTitle(L("{app} tự đọc — bạn không cần nhập")));
    rows_ = new Rows;
    column->addWidget(rows_);
    infoNote_ = wrapped(QString(), 11.5, QFont::Normal, Tone::mutedText());
    column->addWidget(infoNote_);
    column->addStretch(1);
    return page;
}

QWidget* ValuationView::conditionStep()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new CardTitle(L("Bạn tự chọn tình trạng máy")));
    // The rows are appended in the order look, screen, acc, repaired, warranty. refreshPage maps a
    // row index to its question by that same position, so the two lists must stay in step.
    const auto addChoice = [&](ValQuestion q) {
        auto* row =
            new ChoiceRow(ValOpt::title(q), ValOpt::options(q), [this, q](int i) { vm_.setAnswer(q, i); });
        choices_.append(row);
        column->addWidget(row);
    };
    for (ValQuestion q : {ValQuestion::look, ValQuestion::screen, ValQuestion::acc, ValQuestion::repaired})
        addChoice(q);
    repairField_ = new SnapField(L("Đã sửa gì? (ví dụ: thay pin 2025)"),
                                 [this](const QString& t) { vm_.setRepairNote(t); });
    auto* repairRow = new QHBoxLayout;
    // The indent is the choice label width plus 10, so the field lines up under the repaired row's
    // options. refreshPage sets its visibility from the repaired answer.
    repairRow->setContentsMargins(ChoiceRow::kLabelWidth + 10, 0, 0, 0);
    repairRow->addWidget(repairField_);
    column->addLayout(repairRow);
    addChoice(ValQuestion::warranty);

    auto* other = new QHBoxLayout;
    other->setSpacing(10);
    other->addWidget(choiceLabel(L("Lỗi khác")), 0, Qt::AlignVCenter);
    otherField_ = new SnapField(L("Ghi chú (tuỳ chọn)"), [this](const QString& t) { vm_.setOtherNote(t); });
    other->addWidget(otherField_, 1);
    column->addLayout(other);

    column->addSpacing(2);
    column->addWidget(new Hairline);
    column->addSpacing(2);
    // An empty host whose row refreshInspectionBox fills and later refills.
    box_ = new QWidget;
    boxRow_ = new QHBoxLayout(box_);
    boxRow_->setContentsMargins(0, 0, 0, 0);
    boxRow_->setSpacing(8);
    column->addWidget(box_);
    column->addStretch(1);
    return page;
}

void ValuationView::refreshInspectionBox()
{
    // The row is rebuilt only when a signature of its content changes, so a refresh that alters
    // nothing leaves the widgets alone. The signature is the pass count followed by each failed
    // title, one per line: 5 passes and one failed step titled T give "5\nT". A real signature
    // starts with the pass count, so it never equals the "hint" marker used when no step is done.
    const UsedCheckBox box = UsedCheckBox::read(used_.records());
    // The failed steps by the titles they are shown with (the start-up test's follows the machine).
    QStringList failed;
    for (UsedStep s : box.failed)
        failed << UsedSteps::title(s, health_.report().machine);
    QString signature = QString::number(box.passed()) + u'\n' + failed.join(u'\n');
    if (box.done.isEmpty())
        signature = QStringLiteral("hint");
    if (signature == boxShown_)
        return;
    boxShown_ = signature;
    // Each item is taken out of the layout, then its widget and the item itself are deleted.
    // Stretch items have no widget, so delete gets null for them.
    while (QLayoutItem* item = boxRow_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (box.done.isEmpty()) {
        boxRow_->addWidget(
            wrapped(L("Chưa làm Kiểm tra máy cũ — làm trước thì kết quả (bàn phím, loa, camera…) sẽ tự điền "
                      "vào phiếu."),
                    12, QFont::Normal, Tone::mutedText()),
            1, Qt::AlignVCenter);
        auto* go = new GreenButton(L("Kiểm tra máy cũ"), true);
        // Leaves for the used-machine check screen; its results come back through used_'s change
        // signal.
        connect(go, &QAbstractButton::clicked, this, [this] { nav_.go(Screen::usedmac); });
        boxRow_->addWidget(go, 0, Qt::AlignVCenter);
        return;
    }
    boxRow_->addWidget(new TextLabel(L("Tự điền từ Kiểm tra máy cũ:"),
                                     TextStyle{12, QFont::DemiBold, Tone::secondaryText()}),
                       0, Qt::AlignVCenter);
    // One ok pill for the pass count, then one bad pill per failed step, in the order that
    // box.failed lists them.
    boxRow_->addWidget(new Pill(L("✓ %@ mục đạt", box.passed()), Level::ok), 0, Qt::AlignVCenter);
    for (const QString& title : failed)
        boxRow_->addWidget(new Pill(QStringLiteral("✗ ") + title, Level::bad), 0, Qt::AlignVCenter);
    boxRow_->addStretch(1);
}

QWidget* ValuationView::photoStep()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    photoTitle_ = new CardTitle(QString());
    photoTitle_->setContentsMargins(0, 0, 0, 0);
    header->addWidget(photoTitle_, 1, Qt::AlignVCenter);
    pick_ = new GreenButton(L("Chọn ảnh…"), false);
    connect(pick_, &QAbstractButton::clicked, this, [this] {
        // pickFiles may be empty in a test Env, so it is checked before the call.
        if (env_.pickFiles)
            env_.pickFiles(vm_, this);
    });
    header->addWidget(pick_, 0, Qt::AlignVCenter);
    camera_ = new GreenButton(L("Chụp bằng camera"), true);
    // This only raises the model flag; followCamera presents the sheet on the next refresh.
    connect(camera_, &QAbstractButton::clicked, this, [this] { vm_.setShowCamera(true); });
    header->addWidget(camera_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    auto* hints = new QHBoxLayout;
    hints->setSpacing(6);
    hints->addWidget(new TextLabel(L("Nên chụp:"), TextStyle{12, QFont::Normal, Tone::mutedText()}), 0,
                     Qt::AlignVCenter);
    // hints_ keeps the order of ValOpt::photoHints(); refreshPage depends on that order when it
    // ticks pills off by index.
    for (const QString& hint : ValOpt::photoHints()) {
        auto* pill = new Pill(hint, Level::warn);
        hints_.append(pill);
        hints->addWidget(pill, 0, Qt::AlignVCenter);
    }
    hints->addStretch(1);
    column->addLayout(hints);

    drop_ = new PhotoDrop(vm_);
    column->addWidget(drop_, 1);
    column->addWidget(
        wrapped(L("Ảnh được thu nhỏ (tối đa 1600 px), nén JPEG và bỏ thông tin vị trí/EXIF trước khi lưu. "
                  "{app} không tải ảnh lên đâu."),
                11.5, QFont::Normal, Tone::mutedText()));
    return page;
}

QWidget* ValuationView::sendStep()
{
    auto* page = new QWidget;
    if (const std::optional<ValOutput>& out = vm_.output()) {
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 8, 0, 0);
        column->setSpacing(8);
        // The message is the one copied and written when the folder was prepared.
        hub_ = new SendHubView(QStringList{out->sheet} + out->photos, out->folder, out->message, out->subject,
                               env_.hub);
        column->addWidget(hub_);
        auto* again = new TextButton(0, 0);
        again->addText(L("Tạo phiếu mới"), TextStyle{12.5, QFont::DemiBold, Tone::accent()});
        connect(again, &QAbstractButton::clicked, this, [this] { vm_.reset(); });
        newRequest_ = again;
        column->addWidget(again, 0, Qt::AlignLeft);
        column->addStretch(1);
        return page;
    }

    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto* left = new QVBoxLayout;
    left->setSpacing(10);
    left->addWidget(new CardTitle(L("Sẵn sàng gửi")));
    left->addWidget(wrapped(L("Bấm nút dưới đây, {app} sẽ:"), 13, QFont::Normal, Tone::primaryText()));
    for (const QString& line :
         {L("Tạo ảnh phiếu định giá + thư mục ảnh đã nén trên Màn hình nền"),
          L("Chép sẵn tin nhắn vào clipboard"),
          SendMethods::panelLine(SendMethods::visible(env_.hub.mailAddress, env_.hub.shareAvailable))}) {
        auto* item = new QHBoxLayout;
        item->setSpacing(8);
        item->addWidget(new SymbolLabel(QStringLiteral("checkmark.circle.fill"), 13, Tone(Theme::green2())),
                        0, Qt::AlignTop);
        item->addWidget(wrapped(line, 13, QFont::Normal, Tone::primaryText()), 1);
        left->addLayout(item);
    }
    left->addWidget(
        wrapped(L("Không có gì được gửi tự động — bạn tự bấm gửi."), 12, QFont::Normal, Tone::mutedText()));
    send_ = new GreenButton(L("Gửi Quenmart định giá"), false);
    connect(send_, &QAbstractButton::clicked, this,
            [this] { vm_.send(vm_.summary(health_.scannedReport(), lm_.status(), used_.records())); });
    chat_ = new GreenButton(L("Nhắn Zalo Quenmart"), true);
    connect(chat_, &QAbstractButton::clicked, this, [this] {
        if (env_.openChat)
            env_.openChat();
    });
    // Side by side where they fit, one above the other where they do not.
    auto* buttonsHost = new QWidget;
    // The grid's cell width is the wider button's size hint, so either button fits in either cell.
    auto* buttons =
        new AdaptiveGrid(std::max(send_->sizeHint().width(), chat_->sizeHint().width()), 10, 10, buttonsHost);
    buttons->setContentsMargins(0, 6, 0, 0);
    buttons->addWidget(send_);
    buttons->addWidget(chat_);
    left->addWidget(buttonsHost);
    left->addStretch(1);
    row->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    right->addWidget(new CardTitle(L("Tin nhắn sẽ được chép vào clipboard")));
    preview_ = wrapped(QString(), 12, QFont::Normal, Tone::primaryText());
    right->addWidget(new MessageBox(preview_));
    right->addStretch(1);
    auto* rightHost = new QWidget;
    // The preview column has a fixed width of 330; the left column takes the rest through its
    // stretch of 1.
    rightHost->setFixedWidth(330);
    rightHost->setLayout(right);
    right->setContentsMargins(0, 0, 0, 0);
    row->addWidget(rightHost, 0);
    return page;
}

void ValuationView::refreshPage()
{
    // Each block below runs only when its page's pointers are set, so one pass serves whichever
    // page is built. The records are read once and shared by both summary calls.
    const StepRecords records = used_.records();
    if (rows_) {
        const ValSummary s = vm_.summary(health_.scannedReport(), lm_.status(), records);
        // The generation is joined to the model only when it is present; otherwise the model
        // stands alone. A blank chip, RAM or system version shows a dash.
        rows_->setItems({
            {L("Đời máy"), s.generation.isEmpty() ? s.model : joinDot(s.generation, s.model)},
            {QStringLiteral("Chip"), orDashIfBlank(s.chip)},
            {QStringLiteral("RAM"), orDashIfBlank(s.ram)},
            {QStringLiteral("SSD"), joinDot(s.ssd, s.ssdHealth)},
            {L("Pin"), s.battery},
            {L("Khoá"), s.lock},
            {L("Serial"), s.serialMasked},
            {MachineInfo::systemLabel(), s.macOS.isEmpty() ? QStringLiteral("—") : s.macOS},
        });
        // The note speaks of a hidden serial only where one is shown hidden.
        infoNote_->setText(
            s.serialHidden
                ? L("App không đọc được màu máy — ảnh ở bước 3 sẽ cho thấy. Serial đã được che bớt.")
                : L("App không đọc được màu máy — ảnh ở bước 3 sẽ cho thấy."));
    }
    if (!choices_.isEmpty()) {
        const QList<ValQuestion> order{ValQuestion::look, ValQuestion::screen, ValQuestion::acc,
                                       ValQuestion::repaired, ValQuestion::warranty};
        // Row i shows the answer to order[i], and this order must match the order in which
        // conditionStep appends its rows.
        for (int i = 0; i < choices_.size(); ++i)
            choices_.at(i)->setSelected(vm_.answer(order.at(i)));
        // Only answer 1 reveals the note field. Hiding the field does not clear it, because the
        // note is still written back into it.
        repairField_->setVisible(vm_.answers().repaired == 1);
        repairField_->showText(vm_.answers().repairNote);
        otherField_->showText(vm_.answers().otherNote);
        refreshInspectionBox();
    }
    if (photoTitle_) {
        const int n = int(vm_.photos().size());
        // At kMaxPhotos both add buttons turn off. The camera button also needs a camera, and its
        // tooltip names only the camera reason. With 2 photos the title reads 2 of the maximum and
        // asks for at least 3.
        const bool full = n >= PhotoTools::kMaxPhotos;
        const bool camera = env_.hasCamera && env_.hasCamera();
        photoTitle_->setText(L("Ảnh tình trạng · %@/%@ (cần ít nhất %@)", n, PhotoTools::kMaxPhotos, 3));
        pick_->setEnabled(!full);
        camera_->setEnabled(camera && !full);
        KitText::setPlainToolTip(camera_, camera ? L("Dùng camera của máy") : L("Máy này không có camera"));
        const QStringList names = ValOpt::photoHints();
        for (int i = 0; i < hints_.size(); ++i) {
            // The first n pills are ticked and set to ok by count alone, whatever each photo
            // shows. With 2 photos, hints 0 and 1 are ticked and the rest stay warnings.
            hints_.at(i)->setText(i < n ? QStringLiteral("✓ ") + names.at(i) : names.at(i));
            hints_.at(i)->setLevel(i < n ? Level::ok : Level::warn);
        }
        drop_->refresh();
    }
    if (preview_)
        preview_->setText(vm_.summary(health_.scannedReport(), lm_.status(), records).message());
}
