// Renders every piece of the UI kit, enabled and disabled, in the light and the dark palette, to PNG
// files in the folder named on the command line, so anyone can look at the kit without the program.

#include "foundation/lang.h"
#include "kit/theme.h"
#include "kit/views/bar.h"
#include "kit/views/big_ring.h"
#include "kit/views/card.h"
#include "kit/views/card_row.h"
#include "kit/views/check_box.h"
#include "kit/views/glass.h"
#include "kit/views/green_button.h"
#include "kit/views/hover.h"
#include "kit/views/icon_square.h"
#include "kit/views/logo_mark.h"
#include "kit/views/mini_switch.h"
#include "kit/views/notice.h"
#include "kit/views/page_header.h"
#include "kit/views/pair_row.h"
#include "kit/views/pastel_background.h"
#include "kit/views/pill.h"
#include "kit/views/reading_card.h"
#include "kit/views/ring.h"
#include "kit/views/row_stack.h"
#include "kit/views/rows.h"
#include "kit/views/scan_beacon.h"
#include "kit/views/scan_panel.h"
#include "kit/views/scroller.h"
#include "kit/views/segmented.h"
#include "kit/views/spark.h"
#include "kit/views/status_row.h"
#include "kit/views/term_label.h"
#include "kit/views/text_label.h"
#include "kit/views/tip.h"
#include "kit/views/zalo_card.h"
#include "platform/accessibility.h"
#include "platform/file_write.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

// One gallery entry. The name becomes the file stem (name-light.png and name-dark.png). sheet()
// calls make once per column, so make must return a new widget on every call.
struct Piece {
    QString name;
    std::function<QWidget*()> make;
    bool hoverable = false; // also shown with its hover effects on
    // Fixed width in pixels of each column in the sheet. Entries in pieces() that need more room
    // set it; the rest keep 420.
    int width = 420;
};

// Rich text with a bold run, a link and a bare ampersand. The pill, rows and notice pieces reuse
// it, so their sheets show how each treats such text.
QString markup()
{
    return QStringLiteral("<b>Ảnh & tài liệu</b> <a href='x'>cũ</a>.zip");
}

// Wraps items in a new widget with a margin-free box layout. The layout reparents each item to
// that widget, and the caller owns the returned widget.
QWidget* stack(QBoxLayout::Direction direction, std::initializer_list<QWidget*> items, int spacing)
{
    auto* w = new QWidget;
    auto* box = new QBoxLayout(direction, w);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(spacing);
    // Rows centre their items vertically and end with a stretch, so the items keep their preferred
    // size and sit at the left. Columns use default alignment and add no stretch.
    const bool across = direction == QBoxLayout::LeftToRight;
    for (QWidget* item : items)
        box->addWidget(item, 0, across ? Qt::AlignVCenter : Qt::Alignment());
    if (across)
        box->addStretch();
    return w;
}

QWidget* column(std::initializer_list<QWidget*> items, int spacing = 12)
{
    return stack(QBoxLayout::TopToBottom, items, spacing);
}

QWidget* row(std::initializer_list<QWidget*> items, int spacing = 12)
{
    return stack(QBoxLayout::LeftToRight, items, spacing);
}

// The small muted label that sheet() puts above each column: enabled, disabled or hovered.
TextLabel* caption(const QString& text)
{
    return new TextLabel(text, TextStyle{11, QFont::DemiBold, Tone::mutedText()});
}

// A glass tile holding an icon, a value and a label. Its hover lift is keyed by "tile." plus the
// icon name, so the two tiles in hover-lift-tile get different keys.
QWidget* tile(const QString& icon, const QColor& tint, const QString& value, const QString& label)
{
    auto* frame = new GlassFrame(22, 0.55);
    auto* box = new QVBoxLayout(frame);
    box->setContentsMargins(16, 16, 16, 16);
    box->setSpacing(3);
    box->addWidget(new IconSquare(icon, tint, 34));
    TextStyle big{27, QFont::Bold, Tone::grey(0.1, 0.896), -0.6};
    big.minScale = 0.6;
    box->addWidget(new TextLabel(value, big));
    box->addWidget(new TextLabel(label, TextStyle{12.5, QFont::Normal, Tone::secondaryText()}));
    hoverLift(frame, QStringLiteral("tile.") + icon, 22, true);
    return frame;
}

// A fixed five-phase scan for the scan-panel piece. The weights 3, 1, 1, 1, 1 sum to 7, and the
// two finished phases hold 4 of them.
ScanProgress junkScan()
{
    ScanProgress p;
    const auto phase = [](const char* id, const char* label, const char* done, double weight, bool finished) {
        return ScanPhase{QString::fromLatin1(id), QString::fromUtf8(label), QString::fromUtf8(done), weight,
                         finished};
    };
    p.phases = {phase("caches", "Đang xem bộ nhớ đệm…", "Bộ nhớ đệm", 3, true),
                phase("downloads", "Đang xem file tải về…", "File tải về", 1, true),
                phase("logs", "Đang xem nhật ký…", "Nhật ký", 1, false),
                phase("trash", "Đang xem Thùng rác…", "Thùng rác", 1, false),
                phase("iosBackup", "Đang xem bản sao lưu iPhone…", "Bản sao lưu iPhone", 1, false)};
    // The start is set 12 seconds before the current time, so it is recomputed on every run.
    p.started = QDateTime::currentDateTime().addSecs(-12);
    p.counter = QStringLiteral("2,4 GB · 1.204 file");
    return p;
}

// A card with a title and a minimum height. pair-row and card-row give these boxes different
// heights, so unequal boxes sit side by side.
QWidget* labelledBox(const QString& text, int height)
{
    auto* card = new Card(12);
    card->setMinimumHeight(height);
    card->addWidget(new TextLabel(text, 13, QFont::DemiBold, Tone::primaryText()));
    return card;
}

// Builds the list anew on every call; main calls it once per palette and once more for the final
// count. Each brace gives name, make, hoverable and width in that order, so entries that list only
// two keep hoverable false and width 420.
QList<Piece> pieces()
{
    // Captured by value into the bar and ring lambdas, because those lambdas are stored in the
    // returned list and outlive this call.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {
        {QStringLiteral("glass"),
         [] {
             // A glass frame holding a label, plus a separate 160×34 capsule built with 0.7 as
             // second argument instead of 0.55.
             auto* frame = new GlassFrame(22, 0.55);
             auto* box = new QVBoxLayout(frame);
             box->setContentsMargins(18, 16, 18, 16);
             box->addWidget(new TextLabel(QStringLiteral("Bề mặt kính · tint 0.55"), 13.5, QFont::DemiBold,
                                          Tone::primaryText()));
             auto* capsule = new GlassFrame(17, 0.7);
             capsule->setFixedSize(160, 34);
             return column({frame, capsule});
         }},
        {QStringLiteral("pastel-background"),
         [] {
             auto* bg = new PastelBackground;
             // Fixed at 560×350 so the background has a definite size; the piece's width of 600
             // leaves room for it in its column.
             bg->setFixedSize(560, 350);
             return bg;
         },
         false, 600},
        {QStringLiteral("icon-square"),
         [] {
             // Three squares of sizes 22, 34 and 38, and a fourth with the symbol name
             // no.such.symbol, laid out at spacing 16.
             return row(
                 {new IconSquare(QStringLiteral("sparkles"), QColor::fromRgbF(0.13f, 0.70f, 0.36f), 22),
                  new IconSquare(QStringLiteral("trash.fill"), QColor::fromRgbF(0.10f, 0.66f, 0.62f), 34),
                  new IconSquare(QStringLiteral("tag.fill"), QColor::fromRgbF(0.2f, 0.2f, 0.2f), 38),
                  new IconSquare(QStringLiteral("no.such.symbol"), Theme::orange(), 34)},
                 16);
         }},
        {QStringLiteral("hover-lift-tile"),
         [] {
             // Two tiles, one with a longer value. The piece is marked hoverable, so the sheet
             // adds a third column with their hover effects on.
             return row({tile(QStringLiteral("doc.fill"), QColor::fromRgbF(0.20f, 0.50f, 0.96f),
                              QStringLiteral("12 file"), QStringLiteral("Lớn hơn 1 GB")),
                         tile(QStringLiteral("power"), QColor::fromRgbF(1.00f, 0.55f, 0.10f),
                              QStringLiteral("1.234.567 mục"), QStringLiteral("Tự chạy cùng máy"))},
                        14);
         },
         true, 460},
        {QStringLiteral("big-ring"),
         [] {
             // The first argument runs 0, 0.5, 0.87 and 1.3, the last one past 1. The third ring
             // also gets larger second and third arguments (164 and 17).
             return row({new BigRing(0, 100, 10, QStringLiteral("0"), QStringLiteral("/ 100 điểm")),
                         new BigRing(0.5, 100, 10, QStringLiteral("50"), QStringLiteral("/ 100 điểm")),
                         new BigRing(0.87, 164, 17, QStringLiteral("87"), QStringLiteral("/ 100 điểm")),
                         new BigRing(1.3, 100, 10, QStringLiteral("130"), QStringLiteral("/ 100"))});
         },
         false, 560},
        {QStringLiteral("card"),
         [] {
             auto* card = new Card(16);
             card->addWidget(new CardTitle(QStringLiteral("Pin")));
             card->addWidget(new TextLabel(QStringLiteral("Tình trạng tốt · 412 chu kỳ"), 13.5, QFont::Normal,
                                           Tone::primaryText()));
             return card;
         }},
        {QStringLiteral("page-header"),
         [] {
             // A short header and one whose title and subtitle are long for a 420-pixel column,
             // stacked with no spacing between them.
             return column(
                 {new PageHeader(QStringLiteral("Dọn máy"),
                                 QStringLiteral("Bộ nhớ đệm, nhật ký, file tải về")),
                  new PageHeader(
                      QStringLiteral("Một tiêu đề rất dài không vừa một dòng phải co lại rồi mới cắt"),
                      QStringLiteral("Dòng phụ cũng rất dài và sẽ bị cắt ngay khi không vừa chỗ"))},
                 0);
         },
         false, 420},
        {QStringLiteral("green-button"),
         [] {
             // Second argument false, true, false, with a long title on the third button. The
             // piece is 640 wide and hoverable.
             return row(
                 {new GreenButton(QStringLiteral("Dọn ngay"), false),
                  new GreenButton(QStringLiteral("Để sau"), true),
                  new GreenButton(QStringLiteral("Một nút có tiêu đề dài không bao giờ bị cắt"), false)});
         },
         true, 640},
        {QStringLiteral("pill"),
         [] {
             // A pill with a long label, capped at 140 pixels wide. It sits among three short
             // pills and one carrying markup().
             auto* cut = new Pill(QStringLiteral("Một nhãn quá dài so với chỗ dành cho nó"), Level::bad);
             cut->setMaximumWidth(140);
             return row({new Pill(QStringLiteral("Tốt"), Level::ok),
                         new Pill(QStringLiteral("Nên xem"), Level::warn),
                         new Pill(QStringLiteral("Nguy hiểm"), Level::bad), cut,
                         new Pill(markup(), Level::ok)},
                        8);
         },
         false, 640},
        {QStringLiteral("bar"),
         [nan] {
             // Values -0.2, 0.5, 1.5 and NaN: below, inside and above the 0–1 range, and not a
             // number.
             return column({new Bar(-0.2, Theme::green2()), new Bar(0.5, Theme::green2()),
                            new Bar(1.5, Theme::orange()), new Bar(nan, Theme::red())},
                           4);
         }},
        {QStringLiteral("ring"),
         [nan] {
             // Builds a separate label for each ring, all in the same 22-point bold style.
             auto label = [](const QString& t) {
                 return new TextLabel(t, TextStyle{22, QFont::Bold, Tone::primaryText()});
             };
             // Values 0.5, -0.2 and NaN, each with its own colour and label.
             return row({new Ring(0.5, Theme::green2(), label(QStringLiteral("50%"))),
                         new Ring(-0.2, Theme::orange(), label(QStringLiteral("0%"))),
                         new Ring(nan, Theme::red(), label(QStringLiteral("—")))});
         },
         false, 460},
        {QStringLiteral("rows"),
         [] {
             // Four rows; the third has markup() as its value and the fourth a long value. The
             // piece is hoverable, so in the hovered column setHovered leaves only the first row
             // hovered.
             auto* card = new Card(16);
             card->addWidget(new CardTitle(QStringLiteral("Ổ SSD")));
             card->addWidget(
                 new Rows({{QStringLiteral("S.M.A.R.T."), QStringLiteral("Tốt")},
                           {QStringLiteral("Đã ghi"), QStringLiteral("12,4 TB")},
                           {QStringLiteral("Tên file"), markup()},
                           {QStringLiteral("Ghi chú"),
                            QStringLiteral("Một giá trị dài xuống dòng khi cần, không bao giờ bị cắt bớt "
                                           "chữ nào ở cuối dòng.")}}));
             return card;
         },
         true, 460},
        {QStringLiteral("tip"),
         [] {
             // A tip with one button added after construction.
             auto* tip = new Tip(QStringLiteral("lightbulb"), QStringLiteral("Mẹo cho máy để bàn"),
                                 QStringLiteral("Máy không có pin nên các mục về pin được ẩn đi."));
             tip->addButton(new GreenButton(QStringLiteral("Đã hiểu"), true));
             return tip;
         },
         false, 560},
        {QStringLiteral("reading-card"),
         [] {
             // One card with only a title, and one with a title and a longer body text.
             return column(
                 {new ReadingCard(QStringLiteral("Đang đọc…")),
                  new ReadingCard(QStringLiteral("Đang đọc…"),
                                  QStringLiteral("Kelvaro đang đọc pin, ổ SSD và thông tin máy. Kết "
                                                 "quả hiện ở đây khi lần quét đầu tiên xong."))});
         },
         false, 460},
        {QStringLiteral("logo-mark"),
         [] {
             // Four marks at sizes 20, 60, 61 and 128, spacing 16.
             return row({new LogoMark(20), new LogoMark(60), new LogoMark(61), new LogoMark(128)}, 16);
         }},
        {QStringLiteral("term-label"),
         [] {
             // Three labels pass std::nullopt as second argument and one passes an explicit text
             // there; size and weight vary across them.
             return column(
                 {new TermLabel(QStringLiteral("FileVault"), std::nullopt, 13, QFont::Normal),
                  new TermLabel(QStringLiteral("Chu kỳ sạc"), std::nullopt, 17, QFont::DemiBold,
                                Tone::primaryText()),
                  new TermLabel(QStringLiteral("Không có trong bảng"), std::nullopt, 13, QFont::Normal),
                  new TermLabel(QStringLiteral("SSD"), QStringLiteral("Lời giải thích của màn hình"), 13,
                                QFont::Normal)});
         }},
        {QStringLiteral("spark"),
         [] {
             // Three charts: ten values filled, six values with 10.0 as second argument and no
             // fill, and an empty list. Each chart gets its own fixed height.
             auto* filled =
                 new Spark({12, 30, 22, 48, 40, 65, 52, 80, 70, 90}, std::nullopt, Theme::green2(), true, 2);
             filled->setFixedHeight(48);
             auto* line = new Spark({5, 3, 8, 2, 9, 4}, 10.0, Theme::orange(), false, 1.5);
             line->setFixedHeight(36);
             auto* empty = new Spark({}, std::nullopt, Theme::red(), true, 2);
             empty->setFixedHeight(24);
             return column({filled, line, empty});
         }},
        {QStringLiteral("check-box"),
         [] {
             // One checked box and one unchecked.
             return row({new CheckBox(true), new CheckBox(false)}, 8);
         }},
        {QStringLiteral("segmented"),
         [] {
             // Index 1 in a four-item control and -1 in a two-item control.
             return column({new Segmented({QStringLiteral("Tổng quan"), QStringLiteral("Pin"),
                                           QStringLiteral("SSD"), QStringLiteral("Hiệu năng")},
                                          1),
                            new Segmented({QStringLiteral("Ngày"), QStringLiteral("Tuần")}, -1)});
         },
         false, 460},
        {QStringLiteral("notice"),
         [] {
             // Three levels in turn: ok, warn with a long text that must wrap, and bad carrying
             // markup().
             return column(
                 {new Notice(QStringLiteral("Đã dọn 2,1 GB."), Level::ok),
                  new Notice(QStringLiteral("Ổ còn trống dưới 10 % — nên dọn bớt để máy chạy mượt hơn và "
                                            "cập nhật được macOS."),
                             Level::warn),
                  new Notice(markup(), Level::bad)},
                 8);
         }},
        {QStringLiteral("status-row"),
         [] {
             // Four rows with levels ok, warn, bad and std::nullopt; only the first has a
             // non-empty last argument.
             auto* card = new Card(12);
             card->addWidget(new StatusRow(QStringLiteral("lock.shield"), QStringLiteral("SIP"),
                                           QStringLiteral("Bật"), Level::ok,
                                           QStringLiteral("Bảo vệ hệ thống")));
             card->addWidget(new StatusRow(QStringLiteral("lock.fill"), QStringLiteral("FileVault"),
                                           QStringLiteral("Tắt"), Level::warn, QString()));
             card->addWidget(new StatusRow(QStringLiteral("building.2"), QStringLiteral("MDM"),
                                           QStringLiteral("Có dấu hiệu"), Level::bad, QString()));
             card->addWidget(new StatusRow(QStringLiteral("person.crop.circle"),
                                           QStringLiteral("iCloud (Tài khoản Apple)"),
                                           QStringLiteral("Không đọc được"), std::nullopt, QString()));
             return card;
         },
         true, 460},
        {QStringLiteral("mini-switch"),
         [] {
             // One switch on with a short label and one off with a long label.
             return column(
                 {new MiniSwitch(true, QStringLiteral("Thông báo sức khoẻ")),
                  new MiniSwitch(false, QStringLiteral("Một nhãn dài xuống dòng khi không đủ chỗ trên một "
                                                       "dòng của công tắc nhỏ"))});
         }},
        {QStringLiteral("zalo-card"),
         [] {
             // A single card returned without a wrapper. Because the piece is hoverable, it
             // appears a third time with its hover effects on.
             return new ZaloCard(
                 QStringLiteral("battery.100.bolt"), QStringLiteral("Thay pin tại Quenmart"),
                 QStringLiteral("Pin đã tới lúc thay. Nhắn Quenmart kèm kết quả này để được hẹn lịch."),
                 QStringLiteral("Nhắn Zalo"));
         },
         true, 560},
        {QStringLiteral("row-stack"),
         [] {
             // setRows calls the factory with indexes 0 to 3, so the labels are numbered 1 to 4.
             auto* stack = new RowStack(6, Qt::AlignLeft, false);
             stack->setRows(4, [](int i) {
                 return new TextLabel(QStringLiteral("Hàng %1").arg(i + 1), 13, QFont::Normal,
                                      Tone::primaryText());
             });
             return stack;
         }},
        {QStringLiteral("scan-panel"),
         [] {
             auto* card = new Card(18);
             // junkScan() supplies the phases; the last argument is an empty callback.
             card->addWidget(new ScanPanel(QStringLiteral("Đang quét rác"), junkScan(), [] {}));
             return card;
         },
         false, 560},
        {QStringLiteral("scan-beacon"),
         [] {
             // Two beacons, at sizes 48 and 64.
             return row({new ScanBeacon(48, QStringLiteral("laptopcomputer")),
                         new ScanBeacon(64, QStringLiteral("sparkles"))},
                        16);
         }},
        {QStringLiteral("pair-row"),
         [] {
             // The same PairRowSpec is placed in a 760-wide parent and in a 560-wide one, so one
             // sheet shows the pair at both widths. The piece width of 780 fits the wider parent.
             auto* wide = new QWidget;
             auto* pair = new PairRow(PairRowSpec{14, 700, 280, 380}, wide);
             pair->addWidget(labelledBox(QStringLiteral("Chính (rộng ≥ 700)"), 90));
             pair->addWidget(labelledBox(QStringLiteral("Bên"), 60));
             wide->setFixedWidth(760);
             auto* narrow = new QWidget;
             narrow->setFixedWidth(560);
             auto* stacked = new PairRow(PairRowSpec{14, 700, 280, 380}, narrow);
             stacked->addWidget(labelledBox(QStringLiteral("Chính (hẹp)"), 60));
             stacked->addWidget(labelledBox(QStringLiteral("Bên, xếp dưới"), 40));
             return column({wide, narrow}, 20);
         },
         false, 780},
        {QStringLiteral("card-row"),
         [] {
             // Three boxes of heights 90, 60 and 40 in an 800-wide parent, built from the spec 14,
             // 330, 200.
             auto* w = new QWidget;
             auto* cards = new CardRow(CardRowSpec{14, 330, 200}, w);
             cards->addWidget(labelledBox(QStringLiteral("Thẻ đầu ≥ 330"), 90));
             cards->addWidget(labelledBox(QStringLiteral("≥ 200"), 60));
             cards->addWidget(labelledBox(QStringLiteral("≥ 200"), 40));
             w->setFixedWidth(800);
             return w;
         },
         false, 800},
        {QStringLiteral("scroller"),
         [] {
             // Twelve numbered lines in a card, put in a Scroller inside a holder fixed at 380×200
             // with 16-pixel side margins.
             auto* content = new Card(16);
             for (int i = 0; i < 12; ++i)
                 content->addWidget(new TextLabel(QStringLiteral("Dòng %1").arg(i + 1), 13, QFont::Normal,
                                                  Tone::primaryText()));
             auto* holder = new QWidget;
             holder->setFixedSize(380, 200);
             auto* box = new QVBoxLayout(holder);
             box->setContentsMargins(16, 0, 16, 0);
             box->addWidget(new Scroller(16, content));
             return holder;
         }},
    };
}

void setHovered(QWidget* root)
{
    // Turns on every HoverEffect under root, then turns off the ones in Rows from the second row
    // on.
    for (HoverEffect* effect : root->findChildren<HoverEffect*>()) {
        // One of each kind is enough to see it: the first row of a list, the first tile.
        effect->setHovered(true, false);
    }
    for (Rows* rows : root->findChildren<Rows*>()) {
        // Index 0 stays hovered. Only a HoverEffect that is a direct child of the row is looked
        // up, so effects nested deeper in that row stay on.
        for (int i = 1; i < rows->count(); ++i) {
            if (auto* effect = rows->rowAt(i)->findChild<HoverEffect*>(QString(), Qt::FindDirectChildrenOnly))
                effect->setHovered(false, false);
        }
    }
}

// One sheet: the piece enabled, disabled and (when it has hover effects) hovered, side by side.
QWidget* sheet(const Piece& piece)
{
    // The sheet's own background is drawn behind all columns; margins are 28, 24, 28, 32 and the
    // columns are 28 apart.
    auto* bg = new PastelBackground;
    auto* box = new QHBoxLayout(bg);
    box->setContentsMargins(28, 24, 28, 32);
    box->setSpacing(28);
    // Puts content under its caption in a top-aligned column of fixed piece.width. It returns
    // content so the caller can disable it, or turn on its hover effects, after it is placed.
    const auto add = [&](const QString& label, QWidget* content) {
        auto* col = new QWidget;
        auto* v = new QVBoxLayout(col);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(10);
        v->addWidget(caption(label));
        v->addWidget(content);
        v->addStretch();
        col->setFixedWidth(piece.width);
        box->addWidget(col, 0, Qt::AlignTop);
        return content;
    };
    // make() runs once per column, so each column holds its own widgets and disabling one leaves
    // the others enabled.
    add(QStringLiteral("enabled"), piece.make());
    // In Qt, disabling a widget also disables all its children, so the whole piece draws in its
    // disabled state.
    add(QStringLiteral("disabled"), piece.make())->setEnabled(false);
    if (piece.hoverable)
        setHovered(add(QStringLiteral("hovered"), piece.make()));
    return bg;
}

// Sheets are shown to lay out and draw as in the program; the offscreen platform says once per sheet
// that it cannot pass their size limits on to a window manager it does not have.
QtMessageHandler g_nextHandler = nullptr;

// Drops only that exact message and passes every other one to the handler that was installed
// before. main stores that handler before any sheet is shown.
void withoutSizeHintNoise(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    g_nextHandler(type, context, message);
}

// Lays the widget out at its preferred size, paints it at scale 2 onto a transparent image,
// encodes the image as PNG in memory and writes the bytes to path. Returns false if encoding or
// writing fails.
bool renderTo(QWidget* w, const QString& path)
{
    // The widget is shown first so its layout and size hints are computed as for a visible window;
    // with the offscreen platform nothing reaches a screen.
    w->show();
    if (w->layout())
        w->layout()->activate();
    // Takes the larger of the two hints in each direction. A widget whose height depends on its
    // width, such as wrapping text, then gets the height that fits that width instead.
    QSize size = w->sizeHint().expandedTo(w->minimumSizeHint());
    if (w->hasHeightForWidth())
        size.setHeight(w->heightForWidth(size.width()));
    w->resize(size);
    // Lets pending layout and resize events run, so children are at their final geometry before
    // painting.
    QCoreApplication::processEvents();
    const qreal scale = 2;
    // The pixel size is twice the logical size: a 500×300 sheet becomes a 1000×600 image. Setting
    // the device pixel ratio to 2 lets painting keep logical coordinates.
    QImage image(w->size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    {
        // The painter is scoped so that painting ends before the image is encoded.
        QPainter p(&image);
        w->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    // Encoding into memory first means writeReplacing runs only with a complete PNG; through the
    // && a failed encode never touches path.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Fast compression: the files are for review, and the gallery runs with every test run.
    writer.setQuality(80);
    return writer.write(image) && FileWrite::writeReplacing(path, png);
}

} // namespace

int main(int argc, char** argv)
{
    // Defaults to the offscreen platform, so no display is needed; a value already set in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Installed right after QApplication and before any sheet exists, so g_nextHandler is set
    // before the filter first runs.
    g_nextHandler = qInstallMessageHandler(withoutSizeHintNoise);
    // Exit code 2 means wrong usage; 1 means a folder that cannot be made or at least one failed
    // file.
    if (argc != 2) {
        std::fputs("usage: kit_gallery <output folder>\n", stderr);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "kit_gallery: cannot create %s\n", argv[1]);
        return 1;
    }
    // Font, language and motion settings are fixed before any piece is built, and they are the
    // same for both palettes.
    QApplication::setFont(QFont(QStringLiteral("Noto Sans")));
    Lang::setEn(false);
    Accessibility::setReduceMotionOverride(false);

    int failures = 0;
    // Light first, then dark. Ink::setDark is called before that palette's pieces and sheets are
    // built.
    for (const bool dark : {false, true}) {
        Ink::setDark(dark);
        for (const Piece& piece : pieces()) {
            QWidget* w = sheet(piece);
            const QString path = QDir(out).filePath(
                piece.name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
            // A failure is reported and counted, but the remaining files are still rendered.
            if (!renderTo(w, path)) {
                std::fprintf(stderr, "kit_gallery: could not write %s\n", qPrintable(path));
                ++failures;
            }
            // Deleting the sheet frees every widget built for it, since the layouts made all of
            // them its descendants.
            delete w;
        }
    }
    // The count is the number of pieces times the two palettes; qsizetype is cast to long long to
    // match %lld.
    std::printf("kit_gallery: wrote %lld files to %s\n", static_cast<long long>(pieces().size() * 2),
                argv[1]);
    return failures == 0 ? 0 : 1;
}
