/*
 * Lays out the scan panel once and then refreshes it. A one-second clock and setProgress both run
 * refreshTimeLeft, so the estimate moves on between progress updates. setProgress stores the
 * progress and sets the texts, the bar and the percentage. It then matches phase cells to phases
 * by id from the front, rebuilding only the tail that differs, and sets each cell's marker and
 * tone from phaseMarks.
 */
#include "kit/views/scan_panel.h"

#include "foundation/lang.h"
#include "kit/kit_math.h"
#include "kit/phase_marks.h"
#include "kit/theme.h"
#include "kit/views/adaptive_grid.h"
#include "kit/views/bar.h"
#include "kit/views/green_button.h"
#include "kit/views/scan_beacon.h"
#include "kit/views/spinner.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_label.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Builds a TextStyle with wrapping turned on.
TextStyle wrapping(qreal size, QFont::Weight weight, const Tone& tone)
{
    TextStyle s{size, weight, tone};
    s.wrap = true;
    return s;
}

} // namespace

ScanPanel::ScanPanel(const QString& title, const ScanProgress& progress,
                     const std::function<void()>& onCancel, QWidget* parent)
    : QWidget(parent), clock_(new QTimer(this))
{
    const Tone accent = Tone::green();

    beacon_ = new ScanBeacon(64, QStringLiteral("laptopcomputer"), this);
    title_ = new TextLabel(title, wrapping(17, QFont::Bold, Tone::primaryText()), this);
    current_ = new TextLabel(QString(), wrapping(12.5, QFont::Normal, Tone::secondaryText()), this);
    counter_ = new TextLabel(QString(), TextStyle{13, QFont::DemiBold, accent}, this);
    auto* words = new QVBoxLayout;
    words->setSpacing(3);
    words->addWidget(title_);
    words->addWidget(current_);
    words->addWidget(counter_);
    auto* header = new QHBoxLayout;
    header->setSpacing(16);
    header->addWidget(beacon_, 0, Qt::AlignVCenter);
    header->addLayout(words, 1);
    header->addSpacing(4);

    bar_ = new Bar(0, Theme::green2(), this);
    bar_->setTopPadding(0);
    TextStyle percentStyle{13, QFont::Bold, Tone::primaryText()};
    percentStyle.align = Qt::AlignRight;
    percent_ = new TextLabel(QString(), percentStyle, this);
    percent_->setMinimumWidth(40);
    auto* barLine = new QHBoxLayout;
    barLine->setSpacing(10);
    barLine->addWidget(bar_, 1, Qt::AlignVCenter);
    barLine->addWidget(percent_, 0, Qt::AlignVCenter);

    // Starts with the same single space refreshTimeLeft uses, so the line has its height before
    // the first refresh.
    timeLeft_ = new TextLabel(QStringLiteral(" "), TextStyle{11.5, QFont::Normal, Tone::mutedText()}, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addLayout(header);
    column->addLayout(barLine);
    column->addWidget(timeLeft_);
    grid_ = new AdaptiveGrid(150, 8, 6);
    column->addLayout(grid_);
    // With an empty onCancel no button is made, cancel_ stays null and hasCancel is false.
    if (onCancel) {
        cancel_ = new GreenButton(L("Huỷ quét"), true, this);
        // The lambda holds its own copy of onCancel, so the caller's function object need not
        // outlive the panel.
        connect(cancel_, &QAbstractButton::clicked, this, [onCancel] { onCancel(); });
        column->addSpacing(4);
        column->addWidget(cancel_, 0, Qt::AlignLeft);
    }

    // A 1000 ms tick re-reads the time left against the current clock.
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &ScanPanel::refreshTimeLeft);
    clock_->start();
    // Called last, since it needs every label, the bar and the grid already built.
    setProgress(progress);
}

void ScanPanel::setTitle(const QString& title)
{
    title_->setText(title);
}

QString ScanPanel::percentText() const
{
    return percent_->text();
}
QString ScanPanel::timeLeftText() const
{
    return timeLeft_->text();
}
bool ScanPanel::showsCounter() const
{
    // isHidden ignores the ancestors, so the answer holds while the panel itself is not shown.
    return !counter_->isHidden();
}

ScanPanel::Cell ScanPanel::makeCell(const ScanPhase& phase)
{
    // Value-initialised so every pointer starts null.
    Cell c{};
    c.id = phase.id;
    c.cell = new QWidget(this);
    // Each cell holds all three markers; setProgress shows one of them. The check and circle are
    // fixed at 14 wide, the spinner's size, so texts line up.
    c.check = new SymbolLabel(QStringLiteral("checkmark.circle.fill"), 12, Theme::green2(), c.cell);
    c.check->setFixedWidth(14);
    c.spinner = new Spinner(14, c.cell);
    c.circle = new SymbolLabel(QStringLiteral("circle"), 12, Tone::mutedText().faded(0.6), c.cell);
    c.circle->setFixedWidth(14);
    c.text = new TextLabel(phase.done, wrapping(12, QFont::Normal, Tone::mutedText()), c.cell);
    auto* line = new QHBoxLayout(c.cell);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addWidget(c.check, 0, Qt::AlignVCenter);
    line->addWidget(c.spinner, 0, Qt::AlignVCenter);
    line->addWidget(c.circle, 0, Qt::AlignVCenter);
    line->addWidget(c.text, 1, Qt::AlignVCenter);
    // Cells are added to the grid in order, so grid position matches the index in cells_.
    grid_->addWidget(c.cell);
    return c;
}

void ScanPanel::setProgress(const ScanProgress& progress)
{
    progress_ = progress;
    current_->setText(progress.current());
    counter_->setText(progress.counter.value_or(QString()));
    counter_->setVisible(progress.counter.has_value());
    // One fraction drives both the bar and the percentage text.
    const double f = progress.fraction();
    bar_->setValue(f);
    percent_->setText(KitMath::percentText(f));
    refreshTimeLeft();

    // Cells are kept by position while the ids agree, so a refresh does not rebuild them.
    qsizetype keep = 0;
    // The matching prefix is kept: old ids a, b, c and new ids a, x give keep = 1, so b and c are
    // deleted and x is made.
    while (keep < cells_.size() && keep < progress.phases.size() &&
           cells_[keep].id == progress.phases[keep].id)
        ++keep;
    while (cells_.size() > keep)
        delete cells_.takeLast().cell;
    for (qsizetype i = keep; i < progress.phases.size(); ++i)
        cells_.append(makeCell(progress.phases[i]));

    // marks[i] is read for each cell, so phaseMarks must return one mark per phase, in phase
    // order.
    const QList<PhaseMark> marks = phaseMarks(progress);
    for (qsizetype i = 0; i < cells_.size(); ++i) {
        const Cell& c = cells_[i];
        const PhaseMark mark = marks[i];
        // Each marker shows only for its own mark.
        c.check->setVisible(mark == PhaseMark::done);
        c.spinner->setVisible(mark == PhaseMark::running);
        c.circle->setVisible(mark == PhaseMark::waiting);
        // Kept cells get their text again, since a phase with the same id may carry new text.
        c.text->setText(progress.phases[i].done);
        // Finished phases are shown in primary text; all others stay muted.
        c.text->setTone(mark == PhaseMark::done ? Tone::primaryText() : Tone::mutedText());
    }
}

// Measures the time left against the current time on each call; when remaining gives nothing, the
// line shows a single space.
void ScanPanel::refreshTimeLeft()
{
    // A single space keeps the line's height while there is nothing to say.
    timeLeft_->setText(progress_.remaining(QDateTime::currentDateTime()).value_or(QStringLiteral(" ")));
}
