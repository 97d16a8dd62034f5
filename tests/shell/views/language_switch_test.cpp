// What the program made in one language reads in the other after a switch: the screens and the
// files drawn afterwards carry none of the earlier language's words.

#include "test_support.h"
#include "views_support.h"

#include "health/health_scanner.h"
#include "report/views/report_export.h"
#include "shell/views/root_view.h"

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
