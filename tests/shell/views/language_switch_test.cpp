// What the program made in one language reads in the other after a switch: the screens and the
// files drawn afterwards carry none of the earlier language's words.

#include "test_support.h"
#include "views_support.h"

#include "clean/junk_kind.h"
#include "clean/views/clean_detail.h"
#include "foundation/formatting.h"
#include "health/health_scanner.h"
#include "kit/item_list_model.h"
#include "kit/views/green_button.h"
#include "kit/views/sheet.h"
#include "kit/views/text_label.h"
#include "report/views/report_export.h"
#include "shell/views/root_view.h"
#include "shell/views/themed.h"
#include "valuation/valuation_model.h"
#include "valuation/views/camera_sheet.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

// A machine whose hardware report names nothing, read in Vietnamese: a PC without the tools.
HealthReport scannedInVietnamese()
{
    const bool was = Lang::en();
    Lang::setEn(false);
    ScanSources sources;
    sources.root = fixturePath(QStringLiteral("linux/xps_nvme"));
    sources.run = [](const QString&, const QStringList&, double) { return ToolResult{}; };
    HealthReport r = HealthReport::placeholder(QDateTime(QDate(2026, 3, 9), QTime(9, 5)));
    r.machine = Scanner::readMachine(sources);
    r.ssd.totalBytes = 271'000'000'000;
    Lang::setEn(was);
    return r;
}

} // namespace

TEST(LanguageSwitch, TheMachinesNeutralNameFollowsOnEveryScreenAndFile)
{
    useLook(false, true);
    MemoryDefaults defaults;
    AppState state(
        scannedInVietnamese(), nullptr,
        Cleaner{JunkLayout::forMacHome(QStringLiteral("/home/someone")), true},
        [] { return scannedInVietnamese(); }, defaults);
    // The first scan ends (it reads in Vietnamese); the screens are then read in English.
    bool scanned = false;
    state.rescanHealth([&] { scanned = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return scanned; }, 10'000));
    Prefs prefs{defaults, nullptr, nullptr};
    ScreenRegistry pages = programPages();
    HealthWatch watch{defaults};
    RootView root(screenContext(state, prefs, defaults, watch, pages));
    root.resize(1120, 700);
    root.show();

    const auto expectEnglishName = [](const QStringList& texts, const QString& where) {
        EXPECT_TRUE(std::any_of(texts.cbegin(), texts.cend(),
                                [](const QString& t) { return t.contains(QStringLiteral("Computer")); }))
            << where.toStdString() << ": " << texts.join(QStringLiteral(" | ")).toStdString();
        for (const QString& t : texts)
            EXPECT_FALSE(t.contains(u8("Máy tính"))) << where.toStdString() << ": " << t.toStdString();
    };
    for (const auto& [screen, name] :
         {std::pair{Screen::home, "home"}, std::pair{Screen::report, "certificate"},
          std::pair{Screen::valuation, "valuation"}}) {
        state.go(screen);
        settle();
        renderAndSave(&root, QStringLiteral("language-switch-name-") + QLatin1String(name));
        expectEnglishName(shownTexts(root.screenView()), QLatin1String(name));
    }

    // The page the PNG and the PDF are drawn from.
    const std::unique_ptr<QWidget> page =
        Exporter::reportView(Exporter::reportModel(state.report(), defaults));
    renderImage(page.get(), QStringLiteral("language-switch-name-exported"));
    expectEnglishName(shownTexts(page.get()), QStringLiteral("exported page"));
    useLook(false, false);
}

// A switch made away from the main window (the status item's settings) reaches the sheets open over
// it at once, as it reaches the window behind them; the screen rebuilt under a sheet opens no
// second one, also when the sheet then changes the model.
TEST(LanguageSwitch, OpenSheetsFollowAtOnce)
{
    useLook(false, false);
    TempTree home;
    home.write(QStringLiteral("Library/Caches/com.example.browser/blob"), QByteArray(400'000, 'c'));
    MemoryDefaults defaults;
    AppState state(
        HealthReport::placeholder(), nullptr, Cleaner{JunkLayout::forMacHome(home.root())},
        [] { return HealthReport::placeholder(); }, defaults);
    bool scanned = false;
    state.scanJunk([&] { scanned = true; });
    ASSERT_TRUE(waitUntil([&] { return scanned; }));
    Prefs prefs{defaults, nullptr, nullptr};
    prefs.setLang(AppLang::vi);
    ScreenRegistry pages = programPages();
    HealthWatch watch{defaults};
    const ScreenContext context = screenContext(state, prefs, defaults, watch, pages);
    Themed window(prefs, [&](QWidget* parent) { return new RootView(context, parent); });
    window.resize(RootView::kMinWidth, RootView::kMinHeight);
    window.show();
    const auto switchTo = [&](AppLang lang) {
        prefs.setLang(lang);
        EXPECT_TRUE(waitUntil([&] { return window.builtToken() == prefs.token(); }));
        settle();
    };
    const auto heading = [](Sheet* sheet) {
        return sheet->findChildren<TextLabel*>(Qt::FindDirectChildrenOnly).value(0)->text();
    };

    // The clean detail sheet: title, picked total, rows and "Xong".
    state.go(Screen::clean);
    settle();
    state.setShowDetail(true);
    settle();
    ASSERT_EQ(window.findChildren<Sheet*>().size(), 1);
    Sheet* sheet = window.findChild<Sheet*>();
    auto* detail = qobject_cast<CleanDetail*>(sheet->content());
    ASSERT_NE(detail, nullptr);
    switchTo(AppLang::en);
    EXPECT_EQ(heading(sheet), L("Chi tiết dọn máy"));
    EXPECT_EQ(sheet->windowTitle(), L("Chi tiết dọn máy"));
    EXPECT_EQ(detail->total()->text(), L("Đã chọn %@", fmtGB(state.junkModel().selectedBytes())));
    EXPECT_EQ(static_cast<CapsuleButton*>(sheet->button(QStringLiteral("done")))->title(), L("Xong"));
    const ListItem* caches = detail->listModel()->find(rawValue(JunkKind::caches));
    ASSERT_NE(caches, nullptr);
    EXPECT_TRUE(caches->title.startsWith(title(JunkKind::caches))) << caches->title.toStdString();
    const ListItem* noBackups =
        detail->listModel()->find(QStringLiteral("note:") + rawValue(JunkKind::iosBackup) + u'0');
    ASSERT_NE(noBackups, nullptr);
    EXPECT_EQ(noBackups->title, L("Không có bản sao lưu iPhone trên máy."));
    EXPECT_EQ(vietnameseTexts(sheet), QStringList());
    renderAndSave(sheet, QStringLiteral("language-switch-clean-detail"));

    const QString blob = home.root() + QStringLiteral("/Library/Caches/com.example.browser");
    ASSERT_TRUE(detail->listModel()->find(blob));
    detail->listModel()->setTicked(blob, false);
    settle();
    EXPECT_EQ(window.findChildren<Sheet*>().size(), 1);
    sheet->finish(QStringLiteral("done"));
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(state.showDetail());
    EXPECT_EQ(window.findChildren<Sheet*>().size(), 0);

    // The camera sheet: title, count and buttons; the camera is left as it is.
    state.go(Screen::valuation);
    settle();
    state.valuation()->setShowCamera(true);
    settle();
    sheet = Sheet::openOver(&window, QStringLiteral("camera"));
    ASSERT_NE(sheet, nullptr);
    auto* camera = qobject_cast<CameraSheet*>(sheet->content());
    ASSERT_NE(camera, nullptr);
    switchTo(AppLang::vi);
    EXPECT_EQ(heading(sheet), QStringLiteral("Chụp ảnh bằng camera"));
    EXPECT_EQ(camera->captureButton()->title(), QStringLiteral("Chụp"));
    EXPECT_EQ(camera->doneButton()->title(), QStringLiteral("Xong"));
    EXPECT_TRUE(camera->countLabel()->text().startsWith(QStringLiteral("Ảnh chỉ lưu trên máy này")));
    state.valuation()->setRepairNote(QStringLiteral("thay pin"));
    settle();
    EXPECT_EQ(window.findChildren<Sheet*>().size(), 1);
    sheet->finish(QString());
    settle();
    EXPECT_FALSE(state.valuation()->showCamera());
    useLook(false, false);
}
