/*
 * Shows the valuation model's photos as cropped tiles inside a dashed drop frame, and feeds
 * dropped or picked files back into the model. PhotoDrop reads vm_.photos() only in refresh, so
 * its owner must call refresh again after the model changes. It keeps the list of ids it last
 * showed and rebuilds tiles only when that list differs. Tile remove buttons and dropped URLs
 * reach the model through a QPointer, so a model that is gone by then is skipped. paintCropped is
 * also used by the valuation sheet's photo grid.
 */
#include "valuation/views/photo_drop.h"

#include "foundation/ink.h"
#include "foundation/lang.h"
#include "kit/views/adaptive_grid.h"
#include "kit/views/dialogs.h"
#include "kit/views/kit_text.h"
#include "kit/views/press_style.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_label.h"
#include "valuation/photo_tools.h"
#include "valuation/valuation_model.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

void paintCropped(QPainter& p, const QImage& image, const QRectF& box, qreal radius)
{
    // save and restore keep the rounded clip and render hints from leaking into the caller's later
    // drawing. That is why PhotoTile::paintEvent sets antialiasing again after this call.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(box, radius, radius);
    p.setClipPath(clip);
    if (!image.isNull()) {
        // Expanding makes the image cover the whole box. For example, a 400×300 image in a 150×112
        // box scales by max(0.375, 0.373) to 150×112.5. Centring the target then splits the
        // overflow evenly, and the clip cuts it off.
        const QSizeF filled = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(box.center().x() - filled.width() / 2, box.center().y() - filled.height() / 2,
                            filled.width(), filled.height());
        p.drawImage(target, image);
    }
    p.restore();
}

PhotoTile::PhotoTile(const ValPhoto& photo, const std::function<void()>& remove, QWidget* parent)
    : QWidget(parent), thumb_(photo.thumb)
{
    // Only the width follows the grid column; the height stays at the 112 of sizeHint.
    setFixedHeight(112);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* button = new PlainButton(this);
    auto* icon = new SymbolLabel(QStringLiteral("xmark.circle.fill"), 18, Tone(Qt::white), button);
    icon->setFixedSize(22, 22);
    icon->setFrameWidth(22);
    button->setFixedSize(22, 22);
    button->setCursor(Qt::PointingHandCursor);
    KitText::setPlainToolTip(button, L("Xoá ảnh này"));
    // The callback is copied into the lambda, so the caller's function object need not outlive the
    // tile.
    connect(button, &QAbstractButton::clicked, this, [remove] { remove(); });
    remove_ = button;
}

void PhotoTile::resizeEvent(QResizeEvent*)
{
    // Keeps the button 5 points in from the top-right corner on every resize. paintEvent reads its
    // geometry for the dark disc, so the disc follows it.
    remove_->move(width() - 5 - remove_->width(), 5);
}

void PhotoTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintCropped(p, thumb_, QRectF(rect()), 10);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(0, 0, 0, 0.55f));
    // The disc is inset 2 points on each side, giving 18×18 under the 22×22 button. It sits behind
    // the white symbol so the mark stays readable on light photos.
    p.drawEllipse(QRectF(remove_->geometry()).adjusted(2, 2, -2, -2));
}

PhotoDrop::PhotoDrop(ValuationModel& vm, QWidget* parent) : QWidget(parent), vm_(vm)
{
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumHeight(140);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(12, 12, 12, 12);

    // The hint and the grid host both stay in the layout; refresh shows exactly one of them.
    empty_ = new QWidget;
    auto* hint = new QVBoxLayout(empty_);
    hint->setSpacing(6);
    hint->addStretch(1);
    hint->addWidget(new SymbolLabel(QStringLiteral("photo.on.rectangle.angled"), 30, Tone::mutedText()), 0,
                    Qt::AlignHCenter);
    hint->addWidget(
        new TextLabel(L("Kéo thả ảnh vào đây (jpg, png, heic)"),
                      TextStyle{13, QFont::Normal, Tone::mutedText(), 0, true, 1, Qt::AlignHCenter}));
    hint->addStretch(1);
    stack->addWidget(empty_, 1);

    gridHost_ = new QWidget;
    grid_ = new AdaptiveGrid(150, 10, 10, gridHost_);
    stack->addWidget(gridHost_, 0);
    stack->addStretch(0);
    // Called here so the first frame already matches the model.
    refresh();
}

void PhotoDrop::refresh()
{
    QList<QUuid> ids;
    for (const ValPhoto& p : vm_.photos())
        ids.append(p.id);
    // Visibility is set before the early return, so it is right even when the ids are unchanged.
    empty_->setVisible(ids.isEmpty());
    gridHost_->setVisible(!ids.isEmpty());
    // The comparison depends on order: the same photos in a new order still cause a rebuild.
    if (ids == shown_)
        return;
    shown_ = ids;
    // Old tiles are deleted before new ones are added, so tiles_ holds only the current tiles, in
    // model order.
    qDeleteAll(tiles_);
    tiles_.clear();
    for (const ValPhoto& photo : vm_.photos()) {
        // If the model is destroyed before a remove button is pressed, the click does nothing.
        QPointer<ValuationModel> vm(&vm_);
        auto* tile = new PhotoTile(photo, [vm, id = photo.id] {
            if (vm)
                vm->removePhoto(id);
        });
        tiles_.append(tile);
        grid_->addWidget(tile);
    }
}

void PhotoDrop::dragEnterEvent(QDragEnterEvent* event)
{
    // Any drag that carries URLs is accepted, whatever the file type; no filtering happens in this
    // view.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// The same test runs on every move, so the drop stays allowed while the pointer moves inside.
void PhotoDrop::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void PhotoDrop::dropEvent(QDropEvent* event)
{
    // Each file goes through the intake on its own, after the drop has ended.
    QPointer<ValuationModel> vm(&vm_);
    // Each URL gets its own queued add call, run from the event loop after dropEvent returns.
    // Three dropped files give three calls of one URL each, in drop order.
    for (const QUrl& url : event->mimeData()->urls())
        QMetaObject::invokeMethod(
            &vm_,
            [vm, url] {
                // A model destroyed between the drop and the queued call is skipped.
                if (vm)
                    vm->add(QList<QUrl>{url});
            },
            Qt::QueuedConnection);
    event->acceptProposedAction();
}

void PhotoDrop::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is 1.5 wide, and Qt measures dash patterns in pen widths. So 6 / 1.5 = 4 units gives
    // 6-point dashes and 6-point gaps.
    QPen pen(Ink::dark() ? QColor::fromRgbF(1, 1, 1, 0.342f) : QColor::fromRgbF(0, 0, 0, 0.18f), 1.5);
    pen.setDashPattern({6 / 1.5, 6 / 1.5});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The inset of half the pen width keeps the whole stroke inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 14, 14);
}

void pickPhotoFiles(ValuationModel& vm, QWidget* parent)
{
    // All name filters are joined into one space-separated filter string.
    const QStringList files = Dialogs::openFiles(parent, L("Chọn ảnh tình trạng máy (jpg, png, heic)"),
                                                 PhotoTools::nameFilters().join(u' '));
    // An empty list, as from a cancelled dialog, leaves the model untouched.
    if (files.isEmpty())
        return;
    QList<QUrl> urls;
    for (const QString& f : files)
        urls.append(QUrl::fromLocalFile(f));
    // Unlike a drop, all picked files go to the model in a single add call.
    vm.add(urls);
}
