/*
 * Builds the display step's static panel: a row of swatches in the colour test's own order, a
 * button that opens the full-screen test for the model's ColorTestWindow, and a wrapped caption on
 * how to judge the result. Nothing here observes the model, so the panel never refreshes.
 */
#include "usedmac/views/display_panel.h"

#include "foundation/lang.h"
#include "kit/views/green_button.h"
#include "kit/views/text_label.h"
#include "usedmac/used_mac_model.h"
#include "usedmac/views/color_test_widget.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A rounded colour sample with a faint outline.
class Swatch : public QWidget {
public:
    explicit Swatch(const QColor& color, QWidget* parent = nullptr) : QWidget(parent), color_(color)
    {
        setFixedSize(54, 36);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The outline is faint white on the dark appearance and faint black on the light one, so
        // the black and white swatches still show their edges.
        p.setPen(QPen(Ink::dark() ? QColor::fromRgbF(1, 1, 1, 0.19F) : QColor::fromRgbF(0, 0, 0, 0.10F), 1));
        p.setBrush(color_);
        // The half-pixel inset keeps the 1-px stroke inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

private:
    QColor color_;
};

} // namespace

DisplayPanel::DisplayPanel(UsedMacModel& model, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* swatches = new QHBoxLayout;
    swatches->setSpacing(8);
    for (const QColor& c : ColorTestWidget::colors())
        swatches->addWidget(new Swatch(c));
    swatches->addStretch(1);
    column->addLayout(swatches);

    start_ = new GreenButton(L("Bắt đầu test màn hình (Esc để thoát)"), false);
    connect(start_, &QAbstractButton::clicked, this,
            [&model] { ColorTestWidget::show(model.colorTestWindow()); });
    auto* row = new QHBoxLayout;
    row->addWidget(start_);
    row->addStretch(1);
    column->addLayout(row);

    TextStyle caption;
    caption.size = 12;
    caption.tone = Tone::mutedText();
    caption.wrap = true;
    column->addWidget(new TextLabel(
        L("Xem xong 5 màu: không thấy chấm lạ → bấm Đạt; có điểm chết / sọc / hở sáng → bấm Lỗi và ghi chú."),
        caption));
}
