/*
 * Checks the printed inspection sheet in two forms: as a written PDF read back through the poppler
 * command-line tools, and as the sheet widget laid out at its fixed width. Each test builds an
 * Inspection on a FakeMachine and may run the automatic checks. It then sets records and notes,
 * writes a sheet from a HealthReport, and reads back the page count, the page size in points and
 * the laid-out text. Together the tests cover which lines appear or are left out depending on what
 * was read, the masked and full serial, notes kept as plain text that make the page taller, the
 * sheet's language, and the interactive export's save, cancel and failure paths.
 */
#include "../inspection_reports.h"
#include "../used_mac_fakes.h"

#include "foundation/lang.h"
#include "perf/perf_store.h"
#include "perf/perf_summary.h"
#include "platform/user_defaults.h"
#include "test_support.h"
#include "usedmac/sheet_rules.h"
#include "usedmac/views/used_mac_export.h"
#include "views_support.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Runs a poppler tool on the file and gives its output; empty when it failed.
QString poppler(const QString& tool, const QStringList& args)
{
    // The tool gets 30 seconds. A timeout, a failed start or a non-zero exit gives empty output,
    // which later shows as empty text and zero pages.
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct PdfFacts {
    int pages = 0;
    double width = 0;
    double height = 0;
    QString text;
};

PdfFacts readBack(const QString& path)
{
    PdfFacts f;
    const QString info = poppler(QStringLiteral("pdfinfo"), {path});
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    const auto size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    f.pages = pages.captured(1).toInt();
    f.width = size.captured(1).toDouble();
    f.height = size.captured(2).toDouble();
    // The -layout option keeps the columns of a row on one line, so a test can look for texts that
    // sit side by side. The "-" argument sends the text to standard output.
    f.text = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    return f;
}

// The inspection of a machine on a fake one, its records set by the test.
struct Inspection {
    // Members start in declaration order: the machine exists before the rig that is built on it,
    // and um refers to the model inside that rig.
    FakeMachine machine;
    ModelRig rig{machine};
    UsedMacModel& um = rig.model;

    // Runs the automatic checks to their end.
    void runAuto()
    {
        um.runAuto();
        // This ASSERT only returns from runAuto; the test goes on, and its later checks then fail
        // on their own.
        ASSERT_TRUE(waitUntil([&] { return !um.autoRunning(); }));
    }
};

PdfFacts written(const HealthReport& report, const UsedMacModel& um,
                 const std::optional<QString>& perf = std::nullopt)
{
    TempTree t;
    const QString path = t.path(QStringLiteral("sheet.pdf"));
    // EXPECT rather than ASSERT, so a failed write still returns facts, with zero pages and empty
    // text.
    EXPECT_TRUE(UsedMacExport::writeSheet(path, report, um, perf));
    return readBack(path);
}

} // namespace

TEST(UsedMacSheet, OnePage595PointsWideWithTheLinesOfTheReadings)
{
    // The sheet is written in Vietnamese, the language of the expected lines below.
    Lang::setEn(false);
    Inspection in;
    in.machine.lock = lockWith(TriState::no, MDMVerdict::managed, QStringLiteral("Acme Global Logistics"));
    in.machine.security.sip = OnOff::on;
    in.machine.security.gatekeeper = OnOff::off;
    in.runAuto();
    in.um.setRecord(UsedStep::keyboard, {StepResult::fail, QStringLiteral("phím K liệt")});
    in.um.setRecord(UsedStep::display, {StepResult::pass, {}});
    // The sheet prints this report's machine and battery; the fake machine feeds only the
    // automatic checks that fill the model's records.
    const HealthReport report = macWith(analysedBattery(78, 92, BatteryVerdict::tampered, 312));

    const PdfFacts pdf = written(report, in.um);
    ASSERT_FALSE(pdf.text.isEmpty()) << "pdftotext gave nothing";
    EXPECT_EQ(pdf.pages, 1);
    // 595 points is the width of an A4 page.
    EXPECT_DOUBLE_EQ(pdf.width, 595);
    // The expected lines include the masked serial, the tampered battery's actual and reported
    // percentages, the failed keyboard note, the skipped-step wording and the fifteenth step's
    // number.
    for (const char* line : {"Phiếu kiểm tra máy cũ", "MacBook Pro · MacBookPro18,3",
                             "Apple M1 Pro · RAM 16 GB · SSD 512 GB · —", "Serial C02•••••JGH5",
                             "MDM: CÓ (Acme Global Logistics)", "⚠ Pin: thực tế 78% (máy báo 92%)",
                             "Bảo mật: Gatekeeper đang tắt (SIP bật · Gatekeeper tắt", "phím K liệt",
                             "Bỏ qua / chưa làm", "15.", "Vỏ máy"})
        EXPECT_TRUE(pdf.text.contains(QString::fromUtf8(line))) << line << "\n" << pdf.text.toStdString();
    // No performance test ever ran; the full serial is not printed unless asked for.
    EXPECT_FALSE(pdf.text.contains(QStringLiteral("Hiệu năng")));
    EXPECT_FALSE(pdf.text.contains(QStringLiteral("C02XK1ABJGH5")));

    // The full serial is printed only once the model is asked for it.
    in.um.setFullSerialInSheet(true);
    EXPECT_TRUE(written(report, in.um).text.contains(QStringLiteral("Serial C02XK1ABJGH5")));

    // With the performance tests' summary, its line is printed.
    const QString perf = QStringLiteral("SSD ghi 1.234 / đọc 2.999 MB/s · RAM 0 lỗi (4,0 GB)");
    // The expected line is built by SheetRules::perfLine, so the test follows its wording instead
    // of repeating it.
    EXPECT_TRUE(written(report, in.um, perf).text.contains(SheetRules::perfLine(perf)));
}

// The printed page is one size whatever the window: every line whole in either language, with every
// reading present and nothing read alike.
TEST(Render, TheInspectionSheetKeepsEveryTextInBothLanguages)
{
    // Both languages, each with a machine read by the automatic run and one left unread, give four
    // sheets.
    for (const bool english : {false, true}) {
        useLook(false, english);
        for (const bool read : {true, false}) {
            Inspection in;
            if (read) {
                in.machine.lock =
                    lockWith(TriState::no, MDMVerdict::managed, QStringLiteral("Acme Global Logistics"));
                in.machine.security.sip = OnOff::on;
                in.machine.security.gatekeeper = OnOff::off;
                in.runAuto();
            }
            // With nothing read, the placeholder report stands for the machine, so the sheet must
            // still lay out its unread form.
            const HealthReport report = read ? macWith(analysedBattery(78, 92, BatteryVerdict::tampered, 312))
                                             : HealthReport::placeholder();
            // A fixed date and time keep the saved images the same from run to run.
            const std::unique_ptr<UsedMacSheet> page = UsedMacExport::sheet(
                report, in.um, QDateTime(QDate(2026, 3, 14), QTime(10, 30)),
                read ? std::optional<QString>(u8("SSD ghi 1.234 / đọc 2.999 MB/s · RAM 0 lỗi (4,0 GB)"))
                     : std::nullopt);
            // The page is sized as it is printed: the sheet's fixed width, and the height the
            // layout needs at that width.
            page->resize(UsedMacSheet::kWidth, page->heightForWidth(UsedMacSheet::kWidth));
            const QString name = QStringLiteral("usedmac-sheet-%1-%2")
                                     .arg(english ? u8("en") : u8("vi"), read ? u8("read") : u8("unread"));
            renderAndSave(page.get(), name);
            EXPECT_EQ(clippedTexts(page.get()), QStringList()) << name.toStdString();
            EXPECT_EQ(overlappingTexts(page.get()), QStringList()) << name.toStdString();
        }
    }
    useLook(false, false);
}

TEST(UsedMacSheet, LinesThatAreLeftOutWithoutTheirReading)
{
    Lang::setEn(false);
    Inspection in; // no automatic run: no lock or security line
    // A default BatteryInfo stands for a machine without a battery, which the serial line reports
    // after the masked serial.
    const PdfFacts desktop = written(macWith(BatteryInfo{}), in.um);
    EXPECT_TRUE(desktop.text.contains(QStringLiteral("Serial C02•••••JGH5 · Không có pin")));
    for (const char* absent : {"MDM:", "⚠", "Bảo mật:", "Hiệu năng"})
        EXPECT_FALSE(desktop.text.contains(QString::fromUtf8(absent))) << absent;
    // No records: every step prints "—".
    // The fifteen results, the unknown macOS and the display step's title.
    EXPECT_EQ(desktop.text.count(QStringLiteral("—")), 15 + 1 + 1);
}

TEST(UsedMacSheet, NotesArePlainTextAndThePageGrowsWithThem)
{
    Lang::setEn(false);
    Inspection in;
    const HealthReport report = macWith(plainBattery(100, 90, 10));
    const PdfFacts plain = written(report, in.um);

    // Markup and a line break in the body note must come out as the typed characters, with the
    // break kept.
    in.um.setNote(UsedStep::body, QStringLiteral("<b>móp</b> góc trái\nốc toét & trầy"));
    const QString sentence = QStringLiteral("Vết xước dài ở nắp, người bán nói do va chạm khi vận chuyển. ");
    for (UsedStep step : UsedSteps::allCases()) {
        if (step != UsedStep::body)
            in.um.setNote(step, sentence.repeated(8).left(500));
    }
    const PdfFacts noted = written(report, in.um);
    EXPECT_EQ(noted.pages, 1);
    EXPECT_DOUBLE_EQ(noted.width, 595);
    // The page stays single and 595 wide but grows more than 500 points taller, so long notes
    // lengthen the page instead of adding pages.
    EXPECT_GT(noted.height, plain.height + 500);
    EXPECT_TRUE(noted.text.contains(QStringLiteral("<b>móp</b> góc trái"))) << noted.text.toStdString();
    EXPECT_TRUE(noted.text.contains(QStringLiteral("ốc toét & trầy")));
    // A word longer than its column is broken, never lost.
    in.um.setNote(UsedStep::info, QString(3000, QLatin1Char('Z')));
    const PdfFacts longWord = written(report, in.um);
    EXPECT_EQ(longWord.pages, 1);
    EXPECT_EQ(longWord.text.count(QLatin1Char('Z')), 3000);
}

TEST(UsedMacSheet, NotesTheChecksWroteArePrintedInTheSheetsLanguage)
{
    Lang::setEn(false);
    // The checks run while the language is Vietnamese, so the notes they write start out
    // Vietnamese.
    Inspection in; // the lock could not be read: the checks note it in Vietnamese
    in.runAuto();
    // Marks key code 40, which the test's own comment calls K, as dead, so the keyboard step gets
    // a note from the checks.
    in.um.setSelKey(quint16(40)); // K
    in.um.markDead();
    in.um.setNote(UsedStep::body, u8("vỏ trầy nhẹ"));
    const HealthReport report = macWith(plainBattery(100, 90, 10));

    // English only while the sheet is written. Vietnamese comes back before any check, so a
    // failing assertion cannot leave the language switched.
    Lang::setEn(true);
    const PdfFacts english = written(report, in.um);
    Lang::setEn(false);
    // The lock line and the step's note.
    EXPECT_EQ(english.text.count(QStringLiteral("MDM: unreadable")), 2) << english.text.toStdString();
    EXPECT_TRUE(english.text.contains(QStringLiteral("Dead keys: K")));
    EXPECT_TRUE(english.text.contains(u8("vỏ trầy nhẹ"))); // the user's words as typed
    for (const char* vietnamese : {"không đọc được", "Phím liệt"})
        EXPECT_FALSE(english.text.contains(u8(vietnamese))) << vietnamese;
}

TEST(UsedMacExport, SaveCancelAndAFailedWrite)
{
    Lang::setEn(false);
    Inspection in;
    const HealthReport report = macWith(plainBattery(100, 90, 10));
    // The sheet names the results of the store it is handed.
    MemoryDefaults store;
    // One RAM run in an in-memory store: perfSummaryLine builds the summary line the export is
    // expected to print.
    PerfRecord ram;
    ram.id = QUuid::createUuid();
    ram.date = QDateTime(QDate(2025, 3, 9), QTime(14, 5));
    ram.kind = QStringLiteral("ram");
    ram.testedGB = 4;
    ram.passes = 1;
    PerfStore::add(ram, store);
    const std::optional<QString> perf = perfSummaryLine(store);
    ASSERT_TRUE(perf);
    TempTree t;
    QStringList revealed;
    const auto reveal = [&](const QString& path) { revealed << path; };
    QString suggested;
    // Gives a save-dialog function that records the suggested file name and answers with the given
    // path. An empty path acts as a cancel.
    const auto askFor = [&](const QString& path) {
        return [&, path](QWidget*, const QString&, const QString& name) {
            suggested = name;
            return path;
        };
    };

    // The dark look is set before exporting, to show that exporting does not change the program's
    // look.
    Ink::setDark(true);
    const QString path = t.path(QStringLiteral("phieu.pdf"));
    EXPECT_EQ(UsedMacExport::exportInteractive(nullptr, report, in.um, store, askFor(path), reveal).text(),
              QStringLiteral("Đã lưu phieu.pdf"));
    EXPECT_TRUE(Ink::dark()); // the program keeps its look
    // The suggested name is a fixed prefix with an eight-digit and a four-digit stamp.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^PhieuKiemTraMayCu-\\d{8}-\\d{4}\\.pdf$"))
                    .match(suggested)
                    .hasMatch())
        << suggested.toStdString();
    // After a save, the saved path is revealed once.
    EXPECT_EQ(revealed, QStringList{path});
    const PdfFacts saved = readBack(path);
    EXPECT_EQ(saved.pages, 1);
    EXPECT_TRUE(saved.text.contains(SheetRules::perfLine(*perf))) << saved.text.toStdString();

    // Cancelled: nothing written, nothing said.
    EXPECT_TRUE(
        UsedMacExport::exportInteractive(nullptr, report, in.um, store, askFor(QString()), reveal).isEmpty());
    // A cancel returns an empty message and reveals nothing, so the count stays at one.
    EXPECT_EQ(revealed.size(), 1);

    // A folder nobody may write in, root included: the file there stays as it was.
    const QString locked = QStringLiteral("/proc/version");
    // The file's bytes are read before the attempt, so the test can show the failed export left
    // them unchanged.
    const QByteArray before = readAll(locked);
    EXPECT_TRUE(UsedMacExport::exportInteractive(nullptr, report, in.um, store, askFor(locked), reveal)
                    .text()
                    .startsWith(QStringLiteral("Không lưu được PDF: ")));
    EXPECT_EQ(readAll(locked), before);
    // A failed write reveals nothing either.
    EXPECT_EQ(revealed.size(), 1);
    EXPECT_TRUE(Ink::dark());
    // Back to the light look for later tests.
    Ink::setDark(false);
}
