/*
 * Tests the report certificate and its exports: the order in which the card draws labels and
 * values, PNG saving to a Desktop folder with numbered names, PDF saving through an asker, and the
 * report screen's buttons, status line and contents list before and after the first scan. It also
 * covers the status surviving a language switch, rendering at every window size and look, and the
 * share card's wording for machines that are not Macs. The helpers build a fully filled scanned
 * report and store two performance records, and Fixture wires the view models to an AppState
 * holding that report. TextRuns records drawn text in order to check reading order.
 */
#include "test_support.h"
#include "views_support.h"

#include "kit/views/green_button.h"
#include "kit/views/pill.h"
#include "kit/views/reading_card.h"
#include "kit/views/text_label.h"
#include "perf/perf_store.h"
#include "platform/file_write.h"
#include "report/export_names.h"
#include "report/views/report_card.h"
#include "report/views/report_export.h"
#include "report/views/report_screen.h"
#include "report/views/share_card.h"
#include "shell/views/root_view.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>

namespace {

// Decimal gigabytes, so 4000 * kGB reads as 4000 GB.
constexpr std::int64_t kGB = 1'000'000'000;

// A scanned laptop with every row of the certificate filled, at its widest.
HealthReport scanned(bool battery = true)
{
    // The placeholder's fixed time is what the export file names below encode as 20260309-0905.
    HealthReport r = HealthReport::placeholder(QDateTime(QDate(2026, 3, 9), QTime(9, 5)));
    r.machine.givenName = u8("MacBook Pro (16-inch, 2021)");
    r.machine.memory = u8("32 GB");
    r.machine.modelIdentifier = u8("MacBookPro18,1");
    r.machine.chip = u8("Intel(R) Core(TM) i9-9980HK CPU @ 2.40GHz");
    r.machine.serialMasked = u8("C02•••••Q6LR");
    // Without a battery, the cycle count and the analysis stay at the placeholder's values.
    r.battery.present = battery;
    if (battery) {
        r.battery.cycleCount = 1312;
        BatteryAnalysis a;
        a.truePct = 78;
        r.battery.truth = a;
    }
    r.ssd.smartStatus = u8("Verified");
    r.ssd.smart.ok = 1;
    r.ssd.smart.percent_used = 23;
    r.ssd.smart.data_units_written = 123'456'789;
    r.ssd.totalBytes = 4000 * kGB;
    r.ssd.freeBytes = 1234 * kGB;
    return r;
}

// Adds one SSD record and one RAM record to the store. The RAM record copies the SSD one, takes a
// new id, zeroes the speeds and size and records 23.96 GB tested, which the report's last row
// shows as "0 lỗi · 24,0 GB".
void storeTests(UserDefaults& store)
{
    PerfRecord ssd;
    ssd.id = QUuid::createUuid();
    ssd.date = QDateTime::currentDateTime();
    ssd.kind = u8("ssd");
    ssd.writeMBs = 6543.2;
    ssd.readMBs = 7123.9;
    ssd.sizeGB = 5;
    PerfRecord ram = ssd;
    // The copy carries ssd's id, so it is given a fresh one.
    ram.id = QUuid::createUuid();
    ram.kind = u8("ram");
    ram.writeMBs = 0;
    ram.readMBs = 0;
    ram.sizeGB = 0;
    ram.errors = 0;
    ram.testedGB = 23.96;
    PerfStore::add(ssd, store);
    PerfStore::add(ram, store);
}

// The models, with a state that holds the given report, scanned.
struct Fixture {
    // The lambda hands back the captured report. scanOnce then runs one scan, so the state holds
    // the report as scanned before any screen is built.
    explicit Fixture(const HealthReport& report)
        : state(
              report, nullptr, m.state.cleaner(), [report] { return report; }, m.defaults)
    {
        scanOnce(state);
    }
    // m is declared before state and context, so it is constructed first. The state's initialiser
    // reads m.state and m.defaults, and context reads state and m, so this order must not change.
    ViewModels m;
    AppState state;
    ScreenContext context = screenContext(state, m.prefs, m.defaults, m.watch, m.pages);
};

QStringList namesIn(const QString& folder)
{
    // Hidden files are listed too, so any dot-file left behind by a failed write is counted.
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// A paint device that keeps only the texts drawn on it, in drawing order: the order a PDF's
// text layer takes.
class TextRuns : public QPaintDevice {
public:
    QStringList runs() const { return engine_.runs; }
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    // Reports a 4000 by 4000 device at 72 dpi with a pixel ratio of 1, so the whole page fits and
    // nothing is scaled. Any other metric falls back to the base class.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 4000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }

private:
    // Accepts every drawing call and keeps only text items. Claiming AllFeatures means QPainter
    // passes the calls straight to the engine instead of emulating features through other calls.
    class Engine : public QPaintEngine {
    public:
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override { runs.append(item.text()); }
        Type type() const override { return User; }
        QStringList runs;
    };
    // mutable because paintEngine() is const yet must return a non-const engine.
    mutable Engine engine_;
};

} // namespace

TEST(ReportCard, EachLabelIsDrawnBeforeItsValue)
{
    useLook(false, false);
    const ReportCardModel model = ReportCardModel::make(scanned(), {}, {});
    ReportPage page(model);
    page.resize(page.sizeHint());
    // Activating the layout places the children at the size hint before rendering, so the drawing
    // order and the wrapping are final.
    page.layout()->activate();
    TextRuns device;
    {
        // The painter is scoped so that it ends before the runs are read.
        QPainter painter(&device);
        page.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    const QStringList runs = device.runs();
    // Where a text starts from `from` on: the first run it begins with (a wrapped value is drawn
    // line by line).
    const auto at = [&runs](const QString& text, qsizetype from) {
        for (qsizetype i = from; i < runs.size(); ++i)
            if (!runs[i].trimmed().isEmpty() && text.startsWith(runs[i].trimmed()))
                return i;
        return qsizetype(-1);
    };
    QList<std::pair<QString, QString>> pairs; // in the card's order: tiles, then rows
    for (const ReportCardModel::Tile& t : model.tiles)
        pairs.append({t.label, t.value});
    for (const ReportCardModel::Row& r : model.rows)
        pairs.append({r.label, r.value});
    // Tiles followed by rows, at least six pairs for this fully filled report.
    ASSERT_GE(pairs.size(), 6);
    qsizetype from = 0;
    for (const auto& [label, value] : pairs) {
        const qsizetype l = at(label, from);
        const qsizetype v = at(value, from);
        ASSERT_GE(l, 0) << label.toStdString() << " in " << runs.join(u'|').toStdString();
        ASSERT_GE(v, 0) << value.toStdString() << " in " << runs.join(u'|').toStdString();
        EXPECT_LT(l, v) << label.toStdString() << " / " << value.toStdString();
        // The next search starts after both finds, so each pair must also come after the previous
        // pair, which keeps the card's order.
        from = std::max(l, v) + 1;
    }
}

TEST(ReportExport, PngOnTheDesktopNeverOverwrites)
{
    useLook(true, false); // the interface is dark; the files are light
    TempTree desktop;
    const HealthReport r = scanned();
    const ReportCardModel model = ReportCardModel::make(r, {}, {});
    QStringList revealed;
    const auto reveal = [&](const QString& path) { revealed << path; };

    // The second save finds the first name taken and adds "-2". Each successful save reveals its
    // file.
    EXPECT_EQ(Exporter::savePNGToDesktop(r, model, desktop.root(), reveal).text(),
              u8("Đã lưu ảnh ra Desktop: GiayKhamSucKhoe-Mac-20260309-0905.png"));
    EXPECT_EQ(Exporter::savePNGToDesktop(r, model, desktop.root(), reveal).text(),
              u8("Đã lưu ảnh ra Desktop: GiayKhamSucKhoe-Mac-20260309-0905-2.png"));
    EXPECT_EQ(revealed.size(), 2);
    // Saving rendered the files light without switching the interface out of dark.
    EXPECT_TRUE(Ink::dark());
    const QString first = desktop.path(u8("GiayKhamSucKhoe-Mac-20260309-0905.png"));
    // When the environment variable is set, the first image is copied there so it can be looked
    // at. The checks do not depend on the copy.
    if (const QString keep = qEnvironmentVariable("KELVARO_RENDER_DIR"); !keep.isEmpty())
        QFile::copy(first, keep + u8("/report-page.png"));
    const QImage image(first);
    EXPECT_EQ(image.width(), 936);
    EXPECT_EQ(image.pixelColor(4, 4), QColor(245, 245, 245));                   // the light margin
    EXPECT_EQ(image.pixelColor(image.width() / 2, 48 + 20), QColor(Qt::white)); // the light card

    // No Desktop: nothing happens, no status.
    EXPECT_TRUE(Exporter::savePNGToDesktop(r, model, QString(), reveal).isEmpty());
    // A Desktop that cannot be written (here: not a folder) and a Desktop where every name is
    // taken: the failure text, no file, nothing revealed.
    const QString notAFolder = desktop.write(u8("file"), "x");
    EXPECT_EQ(Exporter::savePNGToDesktop(r, model, notAFolder, reveal).text(),
              u8("Không lưu được ảnh: một phần của đường dẫn không phải thư mục"));
    TempTree full;
    // Takes the unnumbered name and every numbered name from 2 up to kMaxNumberedName, so no name
    // is left for the save.
    const QString base = Exporter::fileBase(r);
    full.write(base + u8(".png"), "x");
    for (long n = 2; n <= Exporter::kMaxNumberedName; ++n)
        full.write(QStringLiteral("%1-%2.png").arg(base).arg(n), "x");
    EXPECT_EQ(Exporter::savePNGToDesktop(r, model, full.root(), reveal).text(), u8("Không lưu được ảnh."));
    // One unnumbered file plus the numbers 2 through kMaxNumberedName makes exactly
    // kMaxNumberedName files, so the failed save added none.
    EXPECT_EQ(namesIn(full.root()).size(), Exporter::kMaxNumberedName);
    // Still the two reveals from the first saves: failures reveal nothing.
    EXPECT_EQ(revealed.size(), 2);
    useLook(false, false);
}

TEST(ReportExport, PdfWhereTheUserChooses)
{
    useLook(true, false);
    TempTree t;
    const HealthReport r = scanned();
    const ReportCardModel model = ReportCardModel::make(r, {}, {});
    QString suggested;
    QString answer;
    // Records the suggested name and returns whatever answer holds at the time. An empty answer
    // acts as a cancel.
    const auto ask = [&](QWidget*, const QString&, const QString& name) {
        suggested = name;
        return answer;
    };
    QStringList revealed;
    const auto reveal = [&](const QString& path) { revealed << path; };

    // Cancelled: nothing written, an empty status.
    EXPECT_TRUE(Exporter::exportPDFInteractive(nullptr, r, model, ask, reveal).isEmpty());
    // The suggested name is the same base as the PNG's, with ".pdf".
    EXPECT_EQ(suggested, u8("GiayKhamSucKhoe-Mac-20260309-0905.pdf"));
    EXPECT_TRUE(namesIn(t.root()).isEmpty());

    // One page as wide as the page view, however long the card.
    answer = t.path(u8("chosen.pdf"));
    EXPECT_EQ(Exporter::exportPDFInteractive(nullptr, r, model, ask, reveal).text(), u8("Đã lưu chosen.pdf"));
    EXPECT_EQ(revealed, QStringList{answer});
    const QByteArray pdf = readAll(answer);
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1);
    // Reads the page box from the raw PDF as Latin-1 text, capturing the width and then the
    // height.
    const QRegularExpressionMatch box =
        QRegularExpression(u8(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])")).match(QString::fromLatin1(pdf));
    ASSERT_TRUE(box.hasMatch());
    // The width is the card's 468 points. A height above 500 shows that the long card went onto
    // one tall page instead of being split.
    EXPECT_EQ(box.captured(1).toDouble(), 468.0);
    EXPECT_GT(box.captured(2).toDouble(), 500.0);
    EXPECT_TRUE(Ink::dark());

    // The chosen folder vanished: the failure text, with the reason in our words.
    answer = t.path(u8("gone/chosen.pdf"));
    EXPECT_EQ(Exporter::exportPDFInteractive(nullptr, r, model, ask, reveal).text(),
              u8("Không lưu được PDF: không có thư mục này"));
    // Still the single reveal from the successful save: the failure revealed nothing.
    EXPECT_EQ(revealed.size(), 1);
    useLook(false, false);
}

TEST(ReportScreen, ContentsButtonsAndStatus)
{
    useLook(false, false);
    Fixture s(scanned(false));
    // The pdf export below captures pdfAnswer by reference, so assigning a new value to it later
    // changes what the next click returns.
    ShownText pdfAnswer([] { return u8("Đã lưu a.pdf"); });
    int pngCount = 0;
    ReportScreen::Exports exports;
    exports.pdf = [&](QWidget*, const HealthReport&, const ReportCardModel&) { return pdfAnswer; };
    exports.png = [&](const HealthReport&, const ReportCardModel&) {
        // The first click answers a.png and every later click answers a-2.png, as a Desktop with
        // the first name taken would.
        const QString name = ++pngCount == 1 ? u8("a.png") : u8("a-2.png");
        return ShownText([name] { return L("Đã lưu ảnh ra Desktop: %@", name); });
    };
    ReportScreen screen(s.state.health(), s.state.navigation(), s.m.defaults, exports);
    screen.show();
    settle();

    // No battery: the item says so, still as included.
    ASSERT_EQ(screen.contentItems().size(), 4);
    EXPECT_EQ(screen.contentItems()[1]->text(), u8("Pin (máy không dùng pin)"));
    EXPECT_EQ(screen.preview()->tiles().size(), 2);
    EXPECT_FALSE(screen.statusLabel()->isVisible());

    screen.pngButton()->click();
    EXPECT_EQ(screen.statusLabel()->text(), u8("Đã lưu ảnh ra Desktop: a.png"));
    screen.pngButton()->click();
    EXPECT_EQ(screen.statusLabel()->text(), u8("Đã lưu ảnh ra Desktop: a-2.png"));
    EXPECT_TRUE(screen.statusLabel()->isVisible());
    pdfAnswer = ShownText(); // a cancelled dialog clears the status
    screen.pdfButton()->click();
    EXPECT_FALSE(screen.statusLabel()->isVisible());

    // The latest tests appear once stored, at the next refresh.
    storeTests(s.m.defaults);
    // Stored records appear only after refresh() rereads the store.
    screen.refresh();
    // The 23.96 GB tested is shown to one decimal with a comma, after the error count.
    EXPECT_EQ(screen.preview()->rows().last().value->text(), u8("0 lỗi · 24,0 GB"));
}

TEST(ReportScreen, BeforeTheFirstScanEndsTheCertificateAndItsExportsWait)
{
    useLook(false, false);
    ViewModels m; // the launch placeholder: a "Mac" without a battery that nothing has read
    int exported = 0;
    ReportScreen::Exports exports;
    exports.pdf = [&](QWidget*, const HealthReport&, const ReportCardModel&) {
        ++exported;
        return ShownText();
    };
    exports.png = [&](const HealthReport&, const ReportCardModel&) {
        ++exported;
        return ShownText();
    };
    ReportScreen screen(m.state.health(), m.state.navigation(), m.defaults, exports);
    screen.show();
    settle();

    // Before a scan, the reading card stands where the preview will be.
    EXPECT_FALSE(screen.preview()->isVisibleTo(&screen));
    EXPECT_TRUE(screen.readingCard()->isVisibleTo(&screen));
    ASSERT_EQ(screen.contentItems().size(), 4);
    EXPECT_EQ(screen.contentItems()[1]->text(), u8("Sức khoẻ pin"));
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(screen.contentPills()[i]->isVisibleTo(&screen)) << i;
        EXPECT_EQ(screen.contentNotes()[i]->text(), u8("Đang đọc…")) << i;
    }
    // Clicking the disabled buttons must not reach either export, and no status line appears.
    for (GreenButton* button : {screen.pdfButton(), screen.pngButton()}) {
        EXPECT_FALSE(button->isEnabled());
        button->click();
    }
    EXPECT_EQ(exported, 0);
    EXPECT_FALSE(screen.statusLabel()->isVisible());

    // The scan ends (it read a desktop): the certificate and its exports, in place.
    scanOnce(m.state);
    EXPECT_TRUE(screen.preview()->isVisibleTo(&screen));
    EXPECT_FALSE(screen.readingCard()->isVisibleTo(&screen));
    EXPECT_EQ(screen.contentItems()[1]->text(), u8("Pin (máy không dùng pin)"));
    EXPECT_TRUE(screen.contentPills()[0]->isVisibleTo(&screen));
    screen.pngButton()->click();
    screen.pdfButton()->click();
    EXPECT_EQ(exported, 2);
}

// A save's line, a failure's above all, is still there when a switch of language rebuilds the
// screen, in the new language; it goes when the screen is left.
TEST(ReportScreen, TheStatusFollowsASwitchOfLanguageUntilTheScreenIsLeft)
{
    useLook(false, false);
    Fixture s(scanned(false));
    TempTree t;
    const QString notAFolder = t.write(u8("file"), "x");
    ReportScreen::Exports exports;
    // Both exports write beneath a plain file, so every click fails with the not-a-folder reason.
    exports.pdf = [&](QWidget* parent, const HealthReport& r, const ReportCardModel& m) {
        return Exporter::exportPDFInteractive(
            parent, r, m, [&](QWidget*, const QString&, const QString&) { return notAFolder + u8("/a.pdf"); },
            [](const QString&) {});
    };
    exports.png = [&](const HealthReport& r, const ReportCardModel& m) {
        return Exporter::savePNGToDesktop(r, m, notAFolder, [](const QString&) {});
    };
    // The state is on the report screen before any status is made, because leaving that screen
    // later is what clears the status.
    s.state.go(Screen::report);
    const struct {
        const char* name;
        // A pointer to a const getter, called as ((*screen).*button)() so that each case clicks
        // its own button.
        GreenButton* (ReportScreen::*button)() const;
        const char* english;
    } cases[] = {
        {"pdf", &ReportScreen::pdfButton, "Couldn't save the PDF: part of the path is not a folder"},
        {"png", &ReportScreen::pngButton, "Could not save the image: part of the path is not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Lang::setEn(false);
        // The first screen is built in Vietnamese, clicked so that it fails, and then destroyed,
        // the way a language switch rebuilds the screen.
        auto before =
            std::make_unique<ReportScreen>(s.state.health(), s.state.navigation(), s.m.defaults, exports);
        ((*before).*c.button)()->click();
        ASSERT_TRUE(before->statusLabel()->isVisibleTo(before.get()));
        before.reset();

        Lang::setEn(true);
        // A new screen built in English shows the earlier failure in English. The status therefore
        // outlives the screen, and its text is made when it is shown.
        ReportScreen after(s.state.health(), s.state.navigation(), s.m.defaults, exports);
        EXPECT_TRUE(after.statusLabel()->isVisibleTo(&after));
        EXPECT_EQ(after.statusLabel()->text(), u8(c.english));
    }
    // Going home and back again clears the kept status, so a screen built afterwards shows no
    // status.
    s.state.go(Screen::home);
    s.state.go(Screen::report);
    ReportScreen again(s.state.health(), s.state.navigation(), s.m.defaults, exports);
    EXPECT_FALSE(again.statusLabel()->isVisibleTo(&again));
    useLook(false, false);
}

TEST(Render, ReportScreenAtEverySize)
{
    // For every window size, look and battery case, builds the whole root view on the report
    // screen and saves a render. It then checks the preview's width, the paper colour against the
    // look, and that no text is clipped, overlapping or left in Vietnamese under English.
    for (const WindowSize& size : kSizes) {
        for (const Look& look : kLooks) {
            useLook(look.dark, look.english);
            for (const bool battery : {true, false}) {
                Fixture s(scanned(battery));
                storeTests(s.m.defaults);
                RootView root(s.context);
                root.resize(size.width, size.height);
                root.show();
                s.state.go(Screen::report);
                settle();
                auto* view = qobject_cast<ReportScreen*>(root.screenView());
                ASSERT_NE(view, nullptr);
                const QString name =
                    u8("report-%1-%2-%3")
                        .arg(look.name(), battery ? u8("battery") : u8("desktop"), size.name());
                renderAndSave(&root, name);
                const std::string what = name.toStdString();
                // The preview is the width of the card and the screen scrolls rather than cutting it;
                // it follows the interface's look (the files are always light).
                EXPECT_EQ(view->preview()->width(), ReportCard::kWidth) << what;
                // A point near the preview's top-left corner is taken as its paper. A dark look
                // gives a lightness under 128.
                const QColor paper = view->preview()->grab().toImage().pixelColor(8, 60);
                EXPECT_EQ(paper.lightness() < 128, look.dark) << what;
                EXPECT_EQ(clippedTexts(view->preview()), QStringList()) << what;
                if (look.english) {
                    EXPECT_EQ(vietnameseTexts(view), QStringList()) << what;
                }
                // What is in view is not cut either (the rest is scrolled away, not cut).
                QStringList cut = clippedTexts(&root);
                // Lines reported as outside their container are dropped, since that text is
                // scrolled out of view rather than cut.
                cut.removeIf([&](const QString& line) { return line.contains(u8("outside its container")); });
                EXPECT_EQ(cut, QStringList()) << what;
                // At the same width with room for all of it, nothing overlaps.
                root.resize(size.width, 1400);
                settle();
                EXPECT_EQ(overlappingTexts(view), QStringList()) << what;
                EXPECT_EQ(clippedTexts(&root), QStringList()) << what;
            }
        }
    }
    useLook(false, false);
}

TEST(ShareCard, NamesTheMachineAMacOnlyOnAMac)
{
    // A scored PC: its picture must not call it a Mac in either language; a Mac's keeps its words.
    HealthReport pc = scanned();
    // With no given name and a model identifier that is not a Mac's, the machine reads as a PC.
    pc.machine.givenName.clear();
    pc.machine.modelIdentifier = u8("10T7S0K300");
    // The PC report must still have a known score.
    ASSERT_TRUE(pc.knownScore());
    // Word boundaries keep "Mac" inside a longer word from matching.
    const QRegularExpression mac(QStringLiteral("\\bMac\\b"));
    for (const bool en : {false, true}) {
        Lang::setEn(en);
        ShareCard card(pc);
        const QString words = everyShownText(&card).join(u'\n');
        EXPECT_FALSE(words.contains(mac)) << words.toStdString();
        EXPECT_TRUE(words.contains(ShareCard::tagline(pc.machine))) << words.toStdString();
    }
    Lang::setEn(false);
    // The tagline wording depends only on the machine: a Mac's says Mac and a PC's says máy.
    EXPECT_TRUE(ShareCard::tagline(scanned().machine).startsWith(u8("Kiểm tra Mac cùng")));
    EXPECT_TRUE(ShareCard::tagline(pc.machine).startsWith(u8("Kiểm tra máy cùng")));
}
