/*
 * Builds the health certificate as a fixed-width column of Qt layouts: a header, the machine and
 * serial lines, a row of score tiles, a note for an unread overall score, fact rows, a dashed rule
 * and a footer. The constructor builds the fixed parts once and keeps pointers to their labels.
 * setModel rewrites those labels' text, then rebuildTiles and rebuildRows discard and remake the
 * tile and row widgets from the stored model. The card's paintEvent draws the rounded background
 * and the green band that the top margin leaves room for. ReportPage places one card inside a grey
 * margin.
 */
#include "report/views/report_card.h"

#include "kit/theme.h"
#include "kit/tone.h"
#include "kit/views/hairline.h"
#include "kit/views/layout_parts.h"
#include "kit/views/logo_mark.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The card and its tiles: white, or grey 0.17 in the dark palette.
const Tone kCardBg = Tone::pair(Qt::white, QColor::fromRgbF(0.17f, 0.17f, 0.17f));
const Tone kBrand = Tone::green();
// The page behind an exported card.
const QColor kPageBg = QColor::fromRgbF(0.96f, 0.96f, 0.96f);

constexpr int kPadding = 24;
// Height of the green band painted across the top of the card.
constexpr int kBand = 6;
constexpr qreal kRowText = 12.5;

Tone levelTone(const std::optional<Level>& level)
{
    // A tile or row with no level, such as an overall score that could not be read, is drawn in
    // muted text instead of a level colour.
    return level ? Tone::level(*level) : Tone::mutedText();
}

// A score tile: a rounded box on the card's colour, outlined by a hairline.
class TileBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset keeps the one-pixel outline inside the widget, so its edges are not
        // clipped.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(Tone::divider().now(), 1));
        p.setBrush(kCardBg.now());
        p.drawRoundedRect(box, 14, 14);
    }
};

// A dashed rule one point high.
class DashedRule : public QWidget {
public:
    DashedRule() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QPen pen(Tone::divider().now(), 1);
        pen.setDashPattern({4, 3});
        p.setPen(pen);
        // The y value of 0.5 centres the one-pixel pen in the one-pixel-high widget.
        p.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
    }
};

// Returns a new parentless container with a margin-free horizontal layout and hands that layout
// back through line, so the caller can add the container to its column and then fill the row.
QWidget* hbox(QHBoxLayout*& line, int spacing)
{
    auto* w = new QWidget;
    line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    return w;
}

} // namespace

ReportCard::ReportCard(const ReportCardModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    // The band's height is added to the top margin so the header starts below the painted band: 6
    // + 24 puts the logo 30 points down.
    column->setContentsMargins(kPadding, kBand + kPadding, kPadding, kPadding);
    column->setSpacing(0);

    // Header: logo, title and by-line.
    QHBoxLayout* header = nullptr;
    column->addWidget(hbox(header, 10));
    header->addWidget(new LogoMark(34), 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    title_ = textLabel(model_.title, 15, QFont::Bold, Tone::primaryText(), true);
    byLine_ = textLabel(model_.byLine, 11, QFont::Normal, Tone::mutedText(), true);
    titles->addWidget(title_);
    titles->addWidget(byLine_);
    header->addLayout(titles, 1);

    column->addSpacing(18);
    machine_ = textLabel(model_.machineLine, 17, QFont::Bold, Tone::primaryText(), true);
    column->addWidget(machine_);
    column->addSpacing(4);
    serial_ = textLabel(model_.serialLine, 12.5, QFont::Normal, Tone::mutedText(), true);
    column->addWidget(serial_);

    // Score tiles.
    column->addSpacing(16);
    tileRow_ = new QWidget;
    auto* tiles = new QHBoxLayout(tileRow_);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(10);
    column->addWidget(tileRow_);
    // Why the overall tile has no score.
    unreadNote_ = textLabel(model_.unreadNote, 11.5, QFont::Normal, Tone::mutedText(), true);
    unreadNote_->setContentsMargins(0, 8, 0, 0);
    // The note is hidden when it is empty, so its 8-point top margin leaves no gap.
    unreadNote_->setVisible(!model_.unreadNote.isEmpty());
    column->addWidget(unreadNote_);
    column->addSpacing(16);

    // Fact rows.
    rowBox_ = new QWidget;
    auto* rows = new QVBoxLayout(rowBox_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    column->addWidget(rowBox_);

    column->addSpacing(12);
    column->addWidget(new DashedRule);
    column->addSpacing(14);

    // Footer.
    QHBoxLayout* footer = nullptr;
    column->addWidget(hbox(footer, 10));
    footer->addWidget(new SymbolLabel(QStringLiteral("person.crop.circle.badge.checkmark"), 26, kBrand), 0,
                      Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    footerBy_ = textLabel(model_.byLine, 12, QFont::DemiBold, Tone::primaryText(), true);
    footerNote_ = textLabel(model_.footerNote, 10.5, QFont::Normal, Tone::mutedText(), true);
    lines->addWidget(footerBy_);
    lines->addWidget(footerNote_);
    QHBoxLayout* download = nullptr;
    lines->addWidget(hbox(download, 0));
    downloadLead_ =
        textLabel(model_.downloadLead.trimmed() + u' ', 11.5, QFont::Normal, Tone::secondaryText());
    domain_ = textLabel(model_.domain, 11.5, QFont::Bold, kBrand);
    download->addWidget(downloadLead_);
    download->addWidget(domain_);
    download->addStretch(1);
    footer->addLayout(lines, 1);

    // Tiles and rows are filled by the same functions that setModel calls, after their containers
    // exist.
    rebuildTiles();
    rebuildRows();
}

void ReportCard::setModel(const ReportCardModel& model)
{
    // The model is stored first, because rebuildTiles and rebuildRows read model_ and not the
    // argument.
    model_ = model;
    title_->setText(model_.title);
    byLine_->setText(model_.byLine);
    machine_->setText(model_.machineLine);
    serial_->setText(model_.serialLine);
    footerBy_->setText(model_.byLine);
    footerNote_->setText(model_.footerNote);
    downloadLead_->setText(model_.downloadLead.trimmed() + u' ');
    domain_->setText(model_.domain);
    unreadNote_->setText(model_.unreadNote);
    unreadNote_->setVisible(!model_.unreadNote.isEmpty());
    rebuildTiles();
    rebuildRows();
}

void ReportCard::rebuildTiles()
{
    // Each tile's labels are children of its box, so deleting the box removes the whole tile.
    for (const TileView& t : tiles_)
        delete t.box;
    tiles_.clear();
    // The constructor gave tileRow_ a QHBoxLayout, which is what this cast expects.
    auto* line = static_cast<QHBoxLayout*>(tileRow_->layout());
    for (const ReportCardModel::Tile& tile : model_.tiles) {
        TileView v{};
        v.box = new TileBox;
        auto* box = new QVBoxLayout(v.box);
        box->setContentsMargins(12, 12, 12, 12);
        box->setSpacing(2);
        TextStyle valueStyle{24, QFont::Bold, levelTone(tile.level)};
        valueStyle.align = Qt::AlignHCenter;
        valueStyle.minScale = 0.6;
        TextStyle labelStyle{12.5, QFont::Normal, Tone::mutedText()};
        labelStyle.align = Qt::AlignHCenter;
        labelStyle.minScale = 0.8;
        // The label is made (and painted) first, so an exported page's text reads label, value.
        v.label = new TextLabel(tile.label, labelStyle, v.box);
        v.value = new TextLabel(tile.value, valueStyle, v.box);
        // The value is added to the layout before the label, so it sits above the label even
        // though the label was created first.
        box->addWidget(v.value);
        box->addWidget(v.label);
        // Stretch 1 on every tile splits the row evenly. For example, 420 − 48 = 372 points, less
        // two 10-point gaps, gives three tiles about 117 points each.
        line->addWidget(v.box, 1);
        tiles_.append(v);
    }
}

void ReportCard::rebuildRows()
{
    auto* column = static_cast<QVBoxLayout*>(rowBox_->layout());
    // Rows are cleared through the layout, not through rows_, because the hairlines between rows
    // are not kept in rows_. takeAt(0) repeats until the layout is empty, deleting each widget and
    // its layout item.
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    rows_.clear();
    for (const ReportCardModel::Row& row : model_.rows) {
        // A hairline goes before every row except the first, so 4 rows get 3 separators.
        if (!rows_.isEmpty())
            column->addWidget(new Hairline);
        QHBoxLayout* line = nullptr;
        QWidget* w = hbox(line, 12);
        line->setContentsMargins(0, 7, 0, 7);
        RowView v{};
        TextStyle labelStyle{kRowText, QFont::Normal, Tone::secondaryText()};
        labelStyle.minScale = 0.85;
        v.label = new TextLabel(row.label, labelStyle);
        // Only emphasised rows use bold and their level's colour. Other rows use primary text
        // whatever their level.
        TextStyle valueStyle{kRowText, row.emphasis ? QFont::Bold : QFont::Normal,
                             row.emphasis ? levelTone(row.level) : Tone::primaryText()};
        valueStyle.wrap = true;
        valueStyle.align = Qt::AlignRight;
        v.value = new TextLabel(row.value, valueStyle);
        line->addWidget(v.label, 0, Qt::AlignTop);
        // The label keeps its natural width and the value takes the remaining space, wrapping and
        // right-aligned. Top alignment keeps the label level with the first line of a wrapped
        // value.
        line->addWidget(v.value, 1, Qt::AlignTop);
        column->addWidget(w);
        rows_.append(v);
    }
}

void ReportCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    // Clipping to the rounded shape gives both fills rounded corners, including the top corners of
    // the band.
    p.setClipPath(shape);
    // The background tone is resolved at paint time, so the same card paints themed in the preview
    // and light when exported.
    p.fillRect(rect(), kCardBg.now());
    p.fillRect(QRect(0, 0, width(), kBand), Theme::green());
}

ReportPage::ReportPage(const ReportCardModel& model, QWidget* parent) : QWidget(parent)
{
    // 420 + 2 × 24 = 468 points wide.
    setFixedWidth(ReportCard::kWidth + 2 * kMargin);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    box->setSpacing(0);
    card_ = new ReportCard(model);
    box->addWidget(card_);
}

void ReportPage::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), kPageBg);
}
