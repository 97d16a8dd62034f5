#include "report/views/report_screen.h"

#include "foundation/lang.h"
#include "health/health_model.h"
#include "kit/coalesced_call.h"
#include "kit/views/card.h"
#include "kit/views/green_button.h"
#include "kit/views/hairline.h"
#include "kit/views/page_header.h"
#include "kit/views/pill.h"
#include "kit/views/reading_card.h"
#include "kit/views/scroller.h"
#include "kit/views/shadow.h"
#include "kit/views/text_label.h"
#include "kit/views/underlay.h"
#include "report/views/pdf_save_panel.h"
#include "report/views/report_card.h"
#include "report/views/report_export.h"
#include "shell/navigation.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The preview's shadow: black at 12 %, blur 15, 8 down.
const ShadowSpec kPreviewShadow{QColor(0, 0, 0, 31), 15, QPointF(0, 8)};
constexpr int kCardRadius = 12;

// The row number on its rounded square.
class NumberBadge : public QWidget {
public:
    explicit NumberBadge(int n) : number_(new TextLabel(QString::number(n), numberStyle(), this))
    {
        setFixedSize(24, 24);
        number_->setGeometry(rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Tone::track().now());
        p.drawRoundedRect(QRectF(rect()), 7, 7);
    }

private:
    static TextStyle numberStyle()
    {
        TextStyle s{12, QFont::DemiBold, Tone::secondaryText()};
        s.align = Qt::AlignCenter;
        return s;
    }
    TextLabel* number_;
};

} // namespace

ReportScreen::Exports ReportScreen::Exports::program()
{
    Exports e;
    e.pdf = [](QWidget* parent, const HealthReport& r, const ReportCardModel& m) {
        return Exporter::exportPDFInteractive(parent, r, m);
    };
    e.png = [](const HealthReport& r, const ReportCardModel& m) {
        return Exporter::savePNGToDesktop(r, m, PdfSavePanel::startFolder());
    };
    return e;
}

ReportScreen::ReportScreen(HealthModel& health, Navigation& nav, const UserDefaults& store, Exports exports,
                           QWidget* parent)
    : QWidget(parent), health_(health), nav_(nav), store_(store), exports_(std::move(exports)),
      refreshLater_(new CoalescedCall([this] { refresh(); }, this)), report_(health.report()),
      model_(Exporter::reportModel(report_, store_))
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(28);

    // Left: the header, what the report holds, the two exports and their status.
    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    auto* header =
        new PageHeader(L("Giấy khám sức khoẻ"), L("Tạo báo cáo để gửi cho người mua hoặc lưu lại"));
    // The column is narrow at the smallest window: the line above the title wraps.
    header->wrap(header->subLabel());
    left->addWidget(header);
    left->addSpacing(14);
    auto* card = new Card(18);
    card->addWidget(new CardTitle(L("Nội dung báo cáo")));
    for (int i = 0; i < model_.contents.size(); ++i) {
        const ReportCardModel::Content& item = model_.contents[i];
        if (i > 0)
            card->addWidget(new Hairline);
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 10, 0, 10);
        line->setSpacing(12);
        line->addWidget(new NumberBadge(i + 1), 0, Qt::AlignVCenter);
        // A part that was read gets its pill; one that was not says so under its name, in the
        // neutral colour.
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        TextStyle style{13.5, QFont::Normal, Tone::primaryText()};
        style.wrap = true;
        auto* text = new TextLabel(item.text, style);
        items_.append(text);
        texts->addWidget(text);
        TextStyle noteStyle{12, QFont::Normal, Tone::mutedText()};
        noteStyle.wrap = true;
        auto* note = new TextLabel(QString(), noteStyle);
        notes_.append(note);
        texts->addWidget(note);
        line->addLayout(texts, 1);
        auto* pill = new Pill(QString(), Level::ok);
        pills_.append(pill);
        line->addWidget(pill, 0, Qt::AlignVCenter);
        card->addLayout(line);
    }
    showContents();
    left->addWidget(card);
    left->addSpacing(16);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    pdf_ = new GreenButton(L("Xuất PDF"), false);
    png_ = new GreenButton(L("Lưu ảnh"), true);
    buttons->addWidget(pdf_);
    buttons->addWidget(png_);
    buttons->addStretch(1);
    left->addLayout(buttons);
    TextStyle statusStyle{12, QFont::Normal, Tone::mutedText()};
    statusStyle.wrap = true;
    status_ = new TextLabel(QString(), statusStyle);
    status_->setContentsMargins(0, 10, 0, 0);
    showStatus();
    left->addWidget(status_);
    left->addStretch(1);
    row->addLayout(left, 1);

    // Right: the certificate, with its shadow on the scroller's content.
    preview_ = new ReportCard(model_);
    // The underlay lives as long as the card and may be asked for its area while the screen is being
    // destroyed: it holds the card, never the screen.
    QWidget* preview = preview_;
    new Underlay(
        preview, [preview] { return QRectF(preview->rect()).adjusted(-20, -20, 20, 30); },
        [preview](QPainter& p) {
            Shadow::paintRounded(p, QRectF(preview->rect()), kCardRadius, kPreviewShadow);
        });
    auto* previewColumn = new QVBoxLayout;
    previewColumn->setContentsMargins(0, 0, 0, 24); // room for the shadow below
    previewColumn->addWidget(preview_);
    // Until the first scan ends there is no certificate to show.
    reading_ = new ReadingCard(HealthReport::readingTitle(), HealthReport::readingText());
    reading_->setFixedWidth(ReportCard::kWidth);
    previewColumn->addWidget(reading_);
    previewColumn->addStretch(1);
    row->addLayout(previewColumn, 0);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new Scroller(8, content, this));

    // The exports wait for a reading, as the share image does.
    connect(pdf_, &QAbstractButton::clicked, this, [this] {
        if (reading())
            return;
        nav_.setNote(exports_.pdf ? exports_.pdf(window(), report_, model_) : ShownText());
        showStatus();
    });
    connect(png_, &QAbstractButton::clicked, this, [this] {
        if (reading())
            return;
        nav_.setNote(exports_.png ? exports_.png(report_, model_) : ShownText());
        showStatus();
    });
    connect(&health_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    showReading();
}

bool ReportScreen::reading() const
{
    return health_.isPlaceholder();
}

void ReportScreen::refresh()
{
    report_ = health_.report();
    model_ = Exporter::reportModel(report_, store_);
    preview_->setModel(model_);
    showContents();
    showReading();
}

void ReportScreen::showReading()
{
    preview_->setVisible(!reading());
    reading_->setVisible(reading());
    pdf_->setEnabled(!reading());
    png_->setEnabled(!reading());
}

void ReportScreen::showContents()
{
    const QList<ReportCardModel::Content> contents =
        reading() ? ReportCardModel::readingContents() : model_.contents;
    for (int i = 0; i < items_.size() && i < contents.size(); ++i) {
        const ReportCardModel::Content& item = contents[i];
        items_[i]->setText(item.text);
        pills_[i]->setText(item.mark);
        pills_[i]->setVisible(item.read);
        notes_[i]->setText(item.mark);
        notes_[i]->setVisible(!item.read);
    }
}

// The status is the screen's note: what the last export said, in the language of the moment.
void ReportScreen::showStatus()
{
    status_->setText(nav_.note().text());
    status_->setVisible(!nav_.note().isEmpty());
}
