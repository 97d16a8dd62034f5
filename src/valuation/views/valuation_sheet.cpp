/*
 * Lays out the valuation sheet, a fixed-width white widget summing up a request, and renders it to
 * PNG. The constructor builds it top to bottom from a ValSummary: header with logo and date,
 * device name and configuration, the read-out grid, the chosen condition with notes, used-machine
 * checks, photos and a footer. The check and photo sections are left out when they are empty.
 * writeValuationSheet builds a sheet on the stack and passes it to Exporter::writePNG with the
 * target path.
 */
#include "valuation/views/valuation_sheet.h"

#include "foundation/formatting.h"
#include "foundation/ink.h"
#include "foundation/lang.h"
#include "health/machine_info.h"
#include "kit/theme.h"
#include "kit/views/hairline.h"
#include "kit/views/logo_mark.h"
#include "kit/views/text_label.h"
#include "report/views/exporter.h"
#include "valuation/views/photo_drop.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

TextLabel* line(const QString& text, qreal size, QFont::Weight weight, const Tone& tone, bool wrap = false)
{
    TextStyle s{size, weight, tone};
    s.wrap = wrap;
    return new TextLabel(text, s);
}

// Titles are upper-cased and spaced out, with 16 points above and 6 below to separate sections.
QWidget* section(const QString& title)
{
    TextStyle s{10.5, QFont::Bold, Tone(Theme::green())};
    s.kerning = 0.6;
    auto* label = new TextLabel(title.toUpper(), s);
    label->setContentsMargins(0, 16, 0, 6);
    return label;
}

QWidget* grid(const QList<QPair<QString, QString>>& rows)
{
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(0);
        auto* label = line(rows.at(i).first, 12, QFont::Normal, Tone::secondaryText(), true);
        // The fixed 120 label width lines up every value column on the sheet.
        label->setFixedWidth(120);
        row->addWidget(label, 0, Qt::AlignTop);
        row->addWidget(line(rows.at(i).second, 12, QFont::DemiBold, Tone::primaryText(), true), 1,
                       Qt::AlignTop);
        column->addLayout(row);
        // Hairlines go only between rows, never after the last one.
        if (i + 1 < rows.size())
            column->addWidget(new Hairline);
    }
    return host;
}

// The photos, four to a row, each cell 96 points high, cropped to it.
class PhotoGrid : public QWidget {
public:
    explicit PhotoGrid(QList<QImage> thumbs) : thumbs_(std::move(thumbs))
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int) const override
    {
        // The row count rounds up. For example, 5 photos give 2 rows, so 2 × 96 + 1 × 8 = 200.
        const int rows = int((thumbs_.size() + 3) / 4);
        return rows * 96 + std::max(0, rows - 1) * 8;
    }
    // kWidth - 56 is the sheet width less its 28-point margins on both sides.
    QSize sizeHint() const override { return {ValuationSheet::kWidth - 56, heightForWidth(0)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Four columns share the width after three 8-point gaps. For example, a width of 400 gives
        // (400 - 24) / 4 = 94.
        const qreal cell = (width() - 3 * 8.0) / 4;
        for (qsizetype i = 0; i < thumbs_.size(); ++i) {
            const qsizetype row = i / 4;
            // Photo i goes in column i % 4 and row i / 4, each step adding a cell plus an 8-point
            // gap.
            const QRectF box(qreal(i % 4) * (cell + 8), qreal(row) * (96 + 8), cell, 96);
            paintCropped(p, thumbs_.at(i), box, 8);
        }
    }

private:
    QList<QImage> thumbs_;
};

} // namespace

ValuationSheet::ValuationSheet(const ValSummary& s, const QList<QImage>& thumbs, QWidget* parent)
    : QWidget(parent)
{
    setFixedWidth(kWidth);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 6, 0, 0); // the green bar is painted in the top 6 points
    outer->setSpacing(0);
    auto* content = new QVBoxLayout;
    content->setContentsMargins(28, 28, 28, 28);
    content->setSpacing(0);
    outer->addLayout(content);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new LogoMark(40), 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(line(L("Phiếu định giá máy"), 18, QFont::Bold, Tone::primaryText()));
    titles->addWidget(line(L("{app} · gửi Quenmart"), 11.5, QFont::Normal, Tone::mutedText()));
    header->addLayout(titles);
    header->addStretch(1);
    const QString date = fmt(QStringLiteral("dd/MM/yyyy"), QStringLiteral("yMMMd")).format(s.date) + u' ' +
                         fmt(QStringLiteral("HH:mm"), QStringLiteral("jmm")).format(s.date);
    header->addWidget(line(date, 11.5, QFont::Normal, Tone::mutedText()), 0, Qt::AlignVCenter);
    content->addLayout(header);

    // The generation is preferred; the model name is the fallback when the generation is empty.
    auto* name =
        line(s.generation.isEmpty() ? s.model : s.generation, 17, QFont::Bold, Tone::primaryText(), true);
    name->setContentsMargins(0, 16, 0, 0);
    content->addWidget(name);
    auto* config = line(s.configLine(), 12, QFont::Normal, Tone::secondaryText(), true);
    config->setContentsMargins(0, 3, 0, 0);
    content->addWidget(config);

    content->addWidget(section(L("Cấu hình (máy tự đọc)")));
    content->addWidget(
        grid({{L("Pin"), s.battery},
              {QStringLiteral("SSD"), s.ssdHealth},
              {L("Khoá"), s.lock},
              {L("Serial"), s.serialMasked},
              {MachineInfo::systemLabel(), s.macOS.isEmpty() ? QStringLiteral("—") : s.macOS}}));

    content->addWidget(section(L("Tình trạng (khách tự chọn)")));
    // An empty condition list becomes a single "not chosen" row, so the section never stands
    // empty.
    content->addWidget(grid(s.condition.isEmpty()
                                ? QList<QPair<QString, QString>>{{L("Tình trạng"), L("Chưa chọn")}}
                                : s.condition));
    for (const QString& note : s.notes) {
        auto* bullet = line(QStringLiteral("• ") + note, 12, QFont::Normal, Tone::primaryText(), true);
        bullet->setContentsMargins(0, 3, 0, 0);
        content->addWidget(bullet);
    }

    if (!s.usedCheck.isEmpty()) {
        content->addWidget(section(L("Kiểm tra máy cũ")));
        auto* checks = new QGridLayout;
        checks->setHorizontalSpacing(8);
        checks->setVerticalSpacing(4);
        for (qsizetype i = 0; i < s.usedCheck.size(); ++i) {
            // Any result other than pass counts as a failure and is shown with a cross in semibold
            // red.
            const bool pass = s.usedCheck.at(i).second == StepResult::pass;
            const Tone tone = pass ? Tone(Theme::green()) : Tone::pair(Theme::red(), QColor(255, 122, 115));
            auto* cell = line((pass ? QStringLiteral("✓ ") : QStringLiteral("✗ ")) + s.usedCheck.at(i).first,
                              11.5, pass ? QFont::Normal : QFont::DemiBold, tone);
            cell->setMinimumWidth(10);
            // Three checks per row. For example, item 4 lands in row 1, column 1.
            checks->addWidget(cell, int(i / 3), int(i % 3), Qt::AlignLeft);
        }
        // Equal stretch gives the three columns equal widths.
        for (int c = 0; c < 3; ++c)
            checks->setColumnStretch(c, 1);
        content->addLayout(checks);
    }

    if (!thumbs.isEmpty()) {
        // The section title carries the photo count.
        content->addWidget(section(L("Ảnh tình trạng (%@ ảnh)", thumbs.size())));
        content->addWidget(new PhotoGrid(thumbs));
    }

    content->addSpacing(16);
    content->addWidget(new Hairline);
    auto* by = line(L("Phiếu do khách tự tạo bằng {app}"), 11.5, QFont::DemiBold, Tone::primaryText());
    by->setContentsMargins(0, 8, 0, 0);
    content->addWidget(by);
    content->addWidget(
        line(L("Thông tin cấu hình do máy tự đọc; tình trạng và ảnh do khách tự chọn/chụp. Quenmart sẽ báo "
               "giá qua Zalo sau khi xem phiếu."),
             10.5, QFont::Normal, Tone::mutedText(), true));
}

void ValuationSheet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The background is white whatever the appearance. The green bar fills the top 6 points that
    // the outer margin leaves free.
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, 0, width(), 6), Theme::green());
}

WriteResult writeValuationSheet(const ValSummary& s, const QList<QImage>& thumbs, const QString& path)
{
    // The sheet exists only for this call; it is built and rendered here and destroyed on return.
    ValuationSheet sheet(s, thumbs);
    return Exporter::writePNG(sheet, path, 2, true, false);
}
