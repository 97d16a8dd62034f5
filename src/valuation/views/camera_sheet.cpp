/*
 * Builds the camera sheet's widgets, connects its buttons to the PhotoCamera, passes each captured
 * JPEG to the model, and presents the sheet as a named Sheet. The camera starts on the first show,
 * and hiding, Done and destruction each stop it. Every model change and language change re-runs
 * refresh. refresh rewrites the texts and enables capture only while the camera is on and the
 * photo list has room.
 */
#include "valuation/views/camera_sheet.h"

#include "foundation/lang.h"
#include "kit/views/camera_preview.h"
#include "kit/views/green_button.h"
#include "kit/views/sheet.h"
#include "kit/views/text_label.h"
#include "valuation/photo_camera.h"
#include "valuation/photo_tools.h"
#include "valuation/valuation_model.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The dark rounded area the live picture sits in.
class PreviewArea : public QWidget {
public:
    // The live preview widget is added to this area's layout once the camera starts.
    PreviewArea() { setFixedSize(480, 300); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(0, 0, 0, 0.85f));
        // Paints black at 85% opacity with 12 px rounded corners behind the live picture.
        p.drawRoundedRect(rect(), 12, 12);
    }
};

} // namespace

CameraSheet::CameraSheet(ValuationModel& vm, PhotoCamera* cam, QWidget* parent)
    : QWidget(parent), vm_(vm), cam_(cam)
{
    // With the sheet as its parent, the camera object is deleted together with the sheet.
    cam_->setParent(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    TextStyle small{12, QFont::Normal, Tone::mutedText()};
    small.wrap = true;
    count_ = new TextLabel(QString(), small);
    column->addWidget(count_);
    area_ = new PreviewArea;
    auto* inside = new QVBoxLayout(area_);
    inside->setContentsMargins(0, 0, 0, 0);
    column->addWidget(area_);
    state_ = new TextLabel(QString(), small);
    column->addWidget(state_);
    auto* row = new QHBoxLayout;
    capture_ = new GreenButton(QString(), false);
    connect(capture_, &QAbstractButton::clicked, this, [this] { cam_->capture(); });
    row->addWidget(capture_);
    row->addStretch(1);
    done_ = new GreenButton(QString(), true);
    connect(done_, &QAbstractButton::clicked, this, [this] {
        cam_->stop();
        Q_EMIT finished();
    });
    row->addWidget(done_);
    column->addLayout(row);

    QPointer<ValuationModel> model(&vm_);
    // The model is held through QPointer, so a photo arriving after the model is gone is dropped.
    cam_->onPhoto = [model](const QByteArray& jpeg) {
        if (model)
            model->add(jpeg);
    };
    // After a capture lands, this updates the count and the capture button.
    connect(&vm_, &Observable::changed, this, &CameraSheet::refresh);
    refresh();
}

CameraSheet::~CameraSheet()
{
    cam_->stop();
}

void CameraSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // started_ limits the start to the first show; later shows leave the camera as it is.
    if (started_)
        return;
    started_ = true;
    // No permission question on this system: the camera is opened when there is one.
    on_ = cam_->start();
    // The preview is attached only when start succeeded. Otherwise the area stays dark, and on_
    // keeps capture disabled.
    if (on_)
        area_->layout()->addWidget(new CameraPreview(cam_->session()));
    refresh();
}

void CameraSheet::hideEvent(QHideEvent* event)
{
    // Stopping here covers a sheet that closes by any path other than Done.
    cam_->stop();
    QWidget::hideEvent(event);
}

void CameraSheet::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QWidget::changeEvent(event);
}

void CameraSheet::refresh()
{
    capture_->setTitle(L("Chụp"));
    done_->setTitle(L("Xong"));
    count_->setText(L("Ảnh chỉ lưu trên máy này, đã bỏ thông tin vị trí. Đã có %@/%@ ảnh.",
                      vm_.photos().size(), PhotoTools::kMaxPhotos));
    // The state label is hidden whenever its text is empty.
    state_->setVisible(!state_->text().isEmpty());
    // With the list full, for example 8 of 8, the button is disabled even while the camera runs.
    capture_->setEnabled(on_ && vm_.photos().size() < PhotoTools::kMaxPhotos);
}

void presentCameraSheet(ValuationModel& vm, QWidget* parent)
{
    const QString name = QStringLiteral("camera");
    // A screen rebuilt under the open sheet (a switch of language or look) leaves it as it is.
    if (Sheet::openOver(parent, name))
        return;
    // A new camera is made for each sheet, and the sheet takes ownership of it.
    auto* body = new CameraSheet(vm, new PhotoCamera);
    auto* sheet = new Sheet(ShownText([] { return L("Chụp ảnh bằng camera"); }), body, {}, parent);
    sheet->setObjectName(name);
    // Done finishes the sheet with an empty result, which triggers the completion handler below.
    QObject::connect(body, &CameraSheet::finished, sheet, [sheet] { sheet->finish(QString()); });
    QPointer<ValuationModel> model(&vm);
    // Runs when the sheet goes, however it closed, and is guarded in case the model was already
    // destroyed.
    sheet->present([model](const QString&) {
        if (model)
            model->setShowCamera(false);
    });
}
