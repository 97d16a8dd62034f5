/*
 * Lays out the printable inspection sheet as a fixed-width widget, always drawn in the light
 * theme. The constructor stacks a header, machine and configuration lines, then optional lock,
 * battery-warning, security and performance lines. Next come a row of total tiles, one row per
 * step in UsedSteps order with a rule under each, and a footer. paintEvent paints the white page
 * and the green band that the top margin leaves room for. heightForWidth and sizeHint report the
 * layout's full height at kWidth.
 */
#include "usedmac/views/used_mac_sheet.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "foundation/maker_links.h"
#include "kit/views/layout_parts.h"
#include "kit/views/logo_mark.h"
#include "kit/views/rounded_path.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_label.h"
#include "usedmac/sheet_rules.h"
#include "usedmac/step_panel_rules.h"
#include "usedmac/summary_rules.h"
#include "usedmac/used_step.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The sheet is printed light whatever the program's look.
const Theme kLight{false};

// These colour helpers read kLight, so the sheet's text never follows the program's dark look.
Tone ink()
{
    return kLight.primaryText();
}
Tone muted()
{
    return kLight.mutedText();
}
Tone subtle()
{
    return kLight.secondaryText();
}

// A box with a fixed width holding one text at its top.
QWidget* column(TextLabel* label, int width)
{
    label->setFixedWidth(width);
    return label;
}

// A filled rounded box behind its content.
class Box : public QWidget {
public:
    // A null border draws no outline, only the fill.
    Box(QColor fill, std::optional<QColor> border, qreal radius)
        : fill_(fill), border_(border), radius_(radius)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(border_ ? QPen(*border_, 1) : Qt::NoPen);
        p.setBrush(fill_);
        // A half-pixel inset keeps the 1‑pixel border inside the widget.
        p.drawPath(roundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_));
    }

private:
    QColor fill_;
    std::optional<QColor> border_;
    qreal radius_;
};

class Rule : public QWidget {
public:
    Rule() { setFixedHeight(1); }

protected:
    // A one-pixel line in the light theme's divider colour, drawn under each step row.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kLight.divider()); }
};

// Fail is red and pass is green; every other result is muted.
Tone sheetResultTone(StepResult result)
{
    switch (result) {
    case StepResult::fail:
        return Theme::red();
    case StepResult::pass:
        return Theme::green();
    default:
        return muted();
    }
}

QWidget* stepRow(const QString& title, UsedStep step, const StepRecord& record)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(8);
    TextStyle numberStyle{11, QFont::Normal, muted()};
    numberStyle.align = Qt::AlignRight;
    line->addWidget(
        column(new TextLabel(QString::number(rawValue(step) + 1) + QLatin1Char('.'), numberStyle), 18), 0,
        Qt::AlignTop);
    line->addWidget(column(textLabel(title, 11.5, QFont::Normal, ink(), true), 150), 0, Qt::AlignTop);
    line->addWidget(
        column(textLabel(label(record.result), 11.5, QFont::DemiBold, sheetResultTone(record.result)), 52), 0,
        Qt::AlignTop);
    // The checks' notes in the sheet's language, then the user's own words as written, wrapped over
    // as many lines as they need.
    auto* note = textLabel(record.shownNote(), 11, QFont::Normal, subtle(), true);
    note->setObjectName(QStringLiteral("sheetNote"));
    // A stretch of 1 gives the note all the width left after the three fixed columns.
    line->addWidget(note, 1, Qt::AlignTop);
    return row;
}

} // namespace

QWidget* UsedMacSheet::tile(const QString& value, const QString& label, Level lv)
{
    // Each tile is a light grey rounded box: the value is large and bold in the level's
    // light-theme colour, and the caption wraps under it.
    auto* box = new Box(QColor::fromRgbF(0.97f, 0.97f, 0.97f), QColor(236, 236, 240), 12);
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(10, 10, 10, 10);
    stack->setSpacing(2);
    TextStyle figure{22, QFont::Bold, kLight.color(lv)};
    figure.align = Qt::AlignHCenter;
    stack->addWidget(new TextLabel(value, figure));
    TextStyle caption{11, QFont::Normal, muted()};
    caption.align = Qt::AlignHCenter;
    caption.wrap = true;
    stack->addWidget(new TextLabel(label, caption));
    return box;
}

UsedMacSheet::UsedMacSheet(const Content& c, QWidget* parent) : QWidget(parent)
{
    setFixedWidth(kWidth);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 6, 0, 0); // under the green band
    page->setSpacing(0);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(28, 28, 28, 28);
    body->setSpacing(0);
    page->addLayout(body);

    // Header.
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new LogoMark(34), 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(textLabel(L("Phiếu kiểm tra máy cũ"), 17, QFont::Bold, ink()));
    titles->addWidget(textLabel(L("Tự kiểm tra bằng {app} · {by}"), 11, QFont::Normal, muted()));
    header->addLayout(titles, 1);
    // The date comes from printedAt, so it is the time stored in Content rather than the time of
    // painting.
    header->addWidget(
        textLabel(fmt(QStringLiteral("dd/MM/yyyy"), QStringLiteral("yMMMd")).format(c.printedAt), 11.5,
                  QFont::Normal, muted()),
        0, Qt::AlignVCenter);
    body->addLayout(header);

    // Machine, configuration, serial and battery.
    body->addSpacing(16);
    body->addWidget(textLabel(SheetRules::machineLine(c.r.machine), 16, QFont::Bold, ink(), true));
    body->addSpacing(3);
    body->addWidget(textLabel(SheetRules::configLine(c.r), 11.5, QFont::Normal, subtle(), true));
    body->addSpacing(2);
    body->addWidget(
        textLabel(SheetRules::serialLine(c.r, c.fullSerial), 11.5, QFont::Normal, subtle(), true));
    // The lock line appears only when a lock result exists; its colour comes from the MDM level of
    // that result's verdict.
    if (c.lock) {
        body->addSpacing(2);
        body->addWidget(textLabel(c.lock->mdmShort(), 11.5, QFont::DemiBold,
                                  kLight.color(StepPanelRules::mdmLevel(c.lock->verdict())), true));
    }
    // The pink box appears only when the rules give a battery warning text.
    if (const auto warning = SheetRules::batteryWarning(c.r.battery)) {
        body->addSpacing(4);
        auto* box = new Box(QColor(255, 229, 231), std::nullopt, 6);
        auto* inside = new QVBoxLayout(box);
        inside->setContentsMargins(8, 5, 8, 5);
        inside->addWidget(textLabel(*warning, 12, QFont::Bold, Theme::red(), true));
        body->addWidget(box);
    }
    if (c.security) {
        // Only a warning stands out; ok and no verdict are plain.
        const std::optional<Level> lv = c.security->level();
        const bool plain = !lv || *lv == Level::ok;
        body->addSpacing(2);
        // *lv is reached only when plain is false, which requires lv to hold a value.
        body->addWidget(textLabel(c.security->sheetLine(), 11.5, plain ? QFont::Normal : QFont::DemiBold,
                                  plain ? subtle() : Tone(kLight.color(*lv)), true));
    }
    if (c.perf) {
        body->addSpacing(2);
        body->addWidget(textLabel(SheetRules::perfLine(*c.perf), 11.5, QFont::Normal, subtle(), true));
    }

    // Totals.
    body->addSpacing(14);
    auto* totals = new QHBoxLayout;
    totals->setSpacing(10);
    for (const SummaryRules::Tile& t : SummaryRules::totals(c.records))
        totals->addWidget(tile(t.value, t.label, t.level), 1);
    body->addLayout(totals);
    body->addSpacing(14);

    // The steps.
    for (UsedStep step : UsedSteps::allCases()) {
        // Every step gets a row, titled for this machine, with whatever record AutoRules gives for
        // it.
        body->addWidget(stepRow(UsedSteps::title(step, c.r.machine), step, AutoRules::rec(c.records, step)));
        body->addWidget(new Rule);
    }

    // Footer.
    body->addSpacing(14);
    auto* footer = new QHBoxLayout;
    footer->setSpacing(10);
    footer->addWidget(
        new SymbolLabel(QStringLiteral("person.crop.circle.badge.checkmark"), 22, Theme::green()), 0,
        Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(textLabel(L("Tự kiểm tra bằng {app} · {by}"), 11.5, QFont::DemiBold, ink(), true));
    lines->addWidget(
        textLabel(L("Báo cáo do máy tự tạo, không phải chứng nhận của Quenmart. Kết quả Đạt/Lỗi do người "
                    "kiểm tra tự chọn."),
                  10.5, QFont::Normal, muted(), true));
    lines->addWidget(textLabel(
        L("Checklist theo %@", MakerLinks::siteDomain() + QStringLiteral("/bai-viet/cach-test-macbook-cu")),
        10.5, QFont::Normal, Theme::green(), true));
    footer->addLayout(lines, 1);
    body->addLayout(footer);
}

int UsedMacSheet::heightForWidth(int width) const
{
    // This is the page layout's total height, margins included, for the given width.
    return layout()->totalHeightForWidth(width);
}

QSize UsedMacSheet::sizeHint() const
{
    // The sheet is kWidth wide and as tall as its content at that width.
    return QSize(kWidth, heightForWidth(kWidth));
}

void UsedMacSheet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // A 6‑pixel green band over the white fill, matching the page layout's 6‑pixel top margin.
    p.fillRect(QRect(0, 0, width(), 6), Theme::green());
}
