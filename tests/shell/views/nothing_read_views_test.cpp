// The screens of a machine where nothing could be read, drawn in both looks and languages: no
// good colour and no number where the reading is unknown.

#include "test_support.h"
#include "views_support.h"

#include "clean/views/care_view.h"
#include "home/views/home_view.h"
#include "kit/theme.h"
#include "kit/views/big_ring.h"
#include "kit/views/page_header.h"
#include "kit/views/pill.h"
#include "kit/views/scroller.h"
#include "kit/views/segmented.h"
#include "kit/views/stat_tile.h"
#include "kit/views/status_row.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_label.h"
#include "report/views/report_card.h"
#include "report/views/report_export.h"
#include "report/views/report_screen.h"
#include "security/lock_model.h"
#include "security/security_model.h"
#include "security/views/advisor_view.h"
#include "security/views/lock_view.h"
#include "security/views/security_view.h"
#include "shell/sidebar_rules.h"
#include "shell/views/popover_view.h"
#include "shell/views/root_view.h"
#include "shell/views/share_image.h"
#include "tools/tools_model.h"
#include "tools/views/uninstall_view.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// A virtual machine: a volume, no battery, no S.M.A.R.T. log, no model the tables know.
HealthReport unreadReport()
{
    HealthReport r = HealthReport::placeholder(QDateTime(QDate(2026, 3, 9), QTime(9, 5)));
    r.machine.chip = u8("Intel(R) Xeon(R) CPU");
    r.machine.memory = u8("8 GB");
    r.machine.system = u8("Debian GNU/Linux 12 (bookworm)");
    r.ssd.totalBytes = 64'000'000'000;
    r.ssd.freeBytes = 20'000'000'000;
    return r;
}

// Neither tool could start: the enrolment tool is missing, no setting was read; there is no
// configuration folder, only the hosts file.
LockStatus unreadLock()
{
    LockStatus s;
    s.mdmLaunchError = ENOENT;
    s.sig.hostsRead = true;
    return s;
}

SecurityStatus unreadSecurity()
{
    SecurityStatus s;
    s.macOS = u8("Debian GNU/Linux 12 (bookworm)");
    s.readAt = QDateTime(QDate(2026, 3, 9), QTime(9, 5));
    return s;
}

// The models over the machine's report; scanned: its first scan has ended, else the state still
// holds the launch placeholder.
struct Models {
    explicit Models(bool scanned)
        : state(
              unreadReport(), nullptr, Cleaner{JunkLayout::forMacHome(QStringLiteral("/home/someone")), true},
              [] { return unreadReport(); }, defaults)
    {
        Lang::setEn(english);
        state.lock()->setStatus(unreadLock());
        state.security()->setStatus(unreadSecurity());
        if (scanned)
            scanOnce(state);
    }
    bool english = Lang::en();
    MemoryDefaults defaults;
    AppState state;
    Prefs prefs{defaults, nullptr, nullptr};
    ScreenRegistry pages = programPages();
    HealthWatch watch{defaults};
    ScreenContext context = screenContext(state, prefs, defaults, watch, pages);
};

// Pixels drawn in the colour of a good verdict, light or dark.
int goodPixels(const QImage& image)
{
    const QColor good[] = {Theme::green(), Theme::green2()};
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            for (const QColor& g : good)
                n += std::abs(c.red() - g.red()) + std::abs(c.green() - g.green()) +
                                 std::abs(c.blue() - g.blue()) <
                             24
                         ? 1
                         : 0;
        }
    return n;
}

// The part of a picture of root, drawn at scale 2, that one of its widgets covers: it has no pixel
// of a good verdict's colour.
void expectNothingGood(const QImage& whole, QWidget* root, QWidget* w, const QString& what)
{
    ASSERT_NE(w, nullptr) << what.toStdString();
    const QImage part = whole.copy(QRect(w->mapTo(root, QPoint(0, 0)) * 2, w->size() * 2));
    EXPECT_FALSE(part.isNull()) << what.toStdString();
    EXPECT_EQ(goodPixels(part), 0) << what.toStdString();
}

bool hasDigit(const QString& text)
{
    return text.contains(QRegularExpression(QStringLiteral("\\d")));
}

// Runs check on the main window at every size once in each look: light and dark, Vietnamese and
// English, over models whose first scan has ended unless told. check gets the models, the window and
// the look's and size's name.
template <typename Check> void inEveryLook(Check check, bool scanned = true)
{
    for (const WindowSize& size : kSizes)
        for (const Look& look : kLooks) {
            useLook(look.dark, look.english);
            Models m(scanned);
            RootView root(m.context);
            root.resize(size.width, size.height);
            root.show();
            check(m, root, look.name() + QLatin1Char('-') + size.name());
        }
    useLook(false, false);
}

// Shows screen in root, draws the window for review and finds the screen's view.
template <typename View> View* shown(Models& m, RootView& root, Screen screen, const QString& name)
{
    m.state.go(screen);
    settle();
    renderAndSave(&root, name);
    QWidget* view = root.screenView();
    if (auto* self = qobject_cast<View*>(view))
        return self;
    return view->findChild<View*>();
}

} // namespace

TEST(NothingReadScreens, TheCertificateAndItsExportsShowADashWithTheReason)
{
    inEveryLook([](Models& m, RootView& root, const QString& look) {
        const QString name = QStringLiteral("nothing-read-certificate-") + look;
        auto* card = shown<ReportCard>(m, root, Screen::report, name);
        ASSERT_NE(card, nullptr);
        ASSERT_FALSE(card->tiles().isEmpty());
        EXPECT_EQ(card->tiles().first().value->text(), u8("—"));
        const QImage cardImage = renderImage(card, name + QStringLiteral("-card"));
        for (const ReportCard::TileView& t : card->tiles()) {
            EXPECT_FALSE(hasDigit(t.value->text())) << t.value->text().toStdString();
            expectNothingGood(cardImage, card, t.box, name + QStringLiteral(" tile ") + t.label->text());
        }
        EXPECT_EQ(card->unreadNote()->text(),
                  HealthReport::unreadScoreText(m.state.report().battery.present));
        EXPECT_TRUE(card->unreadNote()->isVisibleTo(card));

        // The list of what the certificate holds says the same of the drive and the overall score.
        auto* screen = qobject_cast<ReportScreen*>(root.screenView());
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->contentItems().size(), 4);
        QWidget* content = scrollContent(screen);
        ASSERT_NE(content, nullptr);
        const QImage contents = renderImage(content, name + QStringLiteral("-contents"));
        for (int i : {2, 3}) {
            const QString what = name + QStringLiteral(" contents ") + screen->contentItems()[i]->text();
            EXPECT_FALSE(screen->contentPills()[i]->isVisibleTo(screen)) << what.toStdString();
            EXPECT_TRUE(screen->contentNotes()[i]->isVisibleTo(screen)) << what.toStdString();
            EXPECT_EQ(screen->contentNotes()[i]->text(), L("Không đọc được")) << what.toStdString();
            // The whole line, across the card: its number, its name, the note and no pill.
            QWidget* card = screen->contentItems()[i]->parentWidget();
            const QRect line =
                screen->contentItems()[i]->geometry().united(screen->contentNotes()[i]->geometry());
            const QRect across(card->mapTo(content, QPoint(0, line.top())),
                               QSize(card->width(), line.height()));
            EXPECT_EQ(goodPixels(contents.copy(QRect(across.topLeft() * 2, across.size() * 2))), 0)
                << what.toStdString();
        }
        EXPECT_TRUE(clippedTexts(&root).isEmpty()) << clippedTexts(&root).join(u'\n').toStdString();

        // The exported page carries the same dash, and saving it still works.
        const ReportCardModel model = Exporter::reportModel(m.state.report(), m.defaults);
        const std::unique_ptr<QWidget> page = Exporter::reportView(model);
        auto* exported = page->findChild<ReportCard*>();
        ASSERT_NE(exported, nullptr);
        EXPECT_EQ(exported->tiles().first().value->text(), u8("—"));
        const QImage pageImage = renderImage(page.get(), name + QStringLiteral("-exported"));
        expectNothingGood(pageImage, page.get(), exported->tiles().first().box,
                          name + QStringLiteral(" exported"));
        TempTree desktop;
        const QString saved = Exporter::savePNGToDesktop(m.state.report(), model, desktop.root()).text();
        EXPECT_FALSE(saved.isEmpty());
        EXPECT_EQ(QDir(desktop.root()).entryList(QDir::Files).size(), 1) << saved.toStdString();

        // No share image of a score that nothing was read for.
        TempTree shareFolder;
        EXPECT_EQ(ShareImage::save(m.state.report(), shareFolder.root(), {}).text(),
                  HealthReport::unreadScoreText(m.state.report().battery.present));
        EXPECT_TRUE(QDir(shareFolder.root()).entryList(QDir::Files).isEmpty());
    });
}

TEST(NothingReadScreens, SecurityLockAndAdvisorClaimNothing)
{
    inEveryLook([](Models& m, RootView& root, const QString& look) {
        QString name = QStringLiteral("nothing-read-security-") + look;
        auto* security = shown<SecurityView>(m, root, Screen::security, name);
        ASSERT_NE(security, nullptr);
        EXPECT_EQ(security->headline()->text(), L("Không đọc được SIP và Gatekeeper"));
        QWidget* content = scrollContent(security);
        ASSERT_NE(content, nullptr);
        QImage whole = renderImage(content, name + QStringLiteral("-whole"));
        expectNothingGood(whole, content, security->verdictIcon(), name + QStringLiteral(" verdict"));
        // Each row's value and mark (its symbol is in the screen's own green).
        for (StatusRow* row : security->protectionRows() + security->accountRows()) {
            const QString value = row->valueLabel()->text();
            expectNothingGood(whole, content, row->valueLabel(), name + u' ' + value);
            if (row->levelSymbol()->isVisibleTo(row))
                expectNothingGood(whole, content, row->levelSymbol(),
                                  name + QStringLiteral(" mark ") + value);
        }
        // No "!" for a verdict that could not be made.
        EXPECT_FALSE(SidebarFigures::read(m.state).securityWarn);

        name = QStringLiteral("nothing-read-lock-") + look;
        auto* lock = shown<LockView>(m, root, Screen::lock, name);
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(lock->mdmHeadline()->text(), L("Không đọc được"));
        content = scrollContent(lock);
        ASSERT_NE(content, nullptr);
        whole = renderImage(content, name + QStringLiteral("-whole"));
        expectNothingGood(whole, content, lock->mdmHeadline(), name + QStringLiteral(" headline"));
        expectNothingGood(whole, content, lock->activationValue(), name + QStringLiteral(" activation"));
        // The record, the activation flags and the pre-login trace: their folder does not exist here.
        for (int row : {1, 2, 4}) {
            EXPECT_EQ(lock->evidenceValues().at(row)->text(), L("Không đọc được")) << row;
            expectNothingGood(whole, content, lock->evidenceRows().at(row),
                              name + QStringLiteral(" evidence ") + QString::number(row));
        }
        const QString errnoText = QString::fromLocal8Bit(std::strerror(ENOENT));
        for (const TextLabel* label : lock->findChildren<TextLabel*>())
            EXPECT_FALSE(label->text().contains(errnoText)) << label->text().toStdString();

        auto* advisor =
            shown<AdvisorView>(m, root, Screen::advisor, QStringLiteral("nothing-read-advisor-") + look);
        ASSERT_NE(advisor, nullptr);
        EXPECT_FALSE(advisor->knownModelShown());
        const QString text = advisor->unknownText()->text();
        EXPECT_FALSE(text.contains(u8("—"))) << text.toStdString();
        EXPECT_TRUE(text.contains(u8("Debian GNU/Linux 12 (bookworm)"))) << text.toStdString();
        for (const TextLabel* label : advisor->header()->findChildren<TextLabel*>())
            EXPECT_FALSE(label->text().contains(u8("—"))) << label->text().toStdString();
    });
}

TEST(NothingReadScreens, BeforeTheFirstScanEndsTheRingsHoldNoScore)
{
    // The state still shows its launch placeholder: no scan has ended.
    const auto expectEmpty = [](QWidget* root, BigRing* ring, const QString& name) {
        ASSERT_NE(ring, nullptr) << name.toStdString();
        EXPECT_EQ(ring->value(), 0) << name.toStdString();
        EXPECT_EQ(ring->shownValue(), 0) << name.toStdString();
        for (const TextLabel* label : ring->findChildren<TextLabel*>())
            EXPECT_FALSE(hasDigit(QString(label->text()).remove(QStringLiteral("/ 100"))))
                << name.toStdString() << ' ' << label->text().toStdString();
        expectNothingGood(renderImage(root, name), root, ring, name + QStringLiteral(" ring"));
    };
    inEveryLook(
        [&](Models& m, RootView& root, const QString& look) {
            ASSERT_TRUE(m.state.reportIsPlaceholder());
            const QString name = QStringLiteral("first-launch-home-") + look;
            auto* home = shown<HomeView>(m, root, Screen::home, name);
            ASSERT_NE(home, nullptr);
            expectEmpty(&root, home->findChild<BigRing*>(), name);
            EXPECT_EQ(home->captionLabel()->text(), L("Đang đọc…"));

            PopoverView popover(m.state, nullptr, m.defaults, {});
            popover.show();
            settleDrawing(&popover);
            expectEmpty(&popover, popover.findChild<BigRing*>(),
                        QStringLiteral("first-launch-popover-") + look);
        },
        false);
}

TEST(NothingReadScreens, WithoutALastUseNoScreenCountsUnusedApplications)
{
    // Two applications listed; as on Linux, neither has a last-used date.
    const auto app = [](const char* name) {
        AppEntry a;
        a.url = QStringLiteral("/home/someone/Applications/%1.app").arg(QString::fromLatin1(name));
        a.name = QString::fromLatin1(name);
        a.bundleId = QStringLiteral("dev.sample.") + QString::fromLatin1(name).toLower();
        return a;
    };
    inEveryLook([&](Models& m, RootView& root, const QString& look) {
        ToolsModel& tools = *m.state.tools();
        tools.setAppList(QList<AppEntry>{app("Editor"), app("Player")});
        EXPECT_EQ(tools.unusedAppCount(), std::nullopt);

        auto* home = shown<HomeView>(m, root, Screen::home, QStringLiteral("no-last-use-home-") + look);
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(home->tiles()[2]->valueLabel()->text(), u8("—"));
        EXPECT_EQ(SidebarRules::badge(Screen::uninstall, SidebarFigures::read(m.state)), std::nullopt);

        PopoverView popover(m.state, nullptr, m.defaults, {});
        EXPECT_EQ(popover.statusRows()[2].label->text(), L("App không dùng >90 ngày"));
        EXPECT_EQ(popover.statusRows()[2].value->text(), u8("—"));

        CareView care(m.state.navigation(), m.state.junkModel(), tools, m.state.health());
        care.refresh();
        EXPECT_EQ(care.resultTitle(3)->text(), L("Ứng dụng không mở hơn 90 ngày"));
        EXPECT_EQ(care.resultValue(3)->text(), L("Chưa rõ lần dùng"));
        EXPECT_EQ(care.doneTile(1)->valueLabel()->text(), u8("—"));

        const QString name = QStringLiteral("no-last-use-uninstall-") + look;
        auto* uninstall = shown<UninstallView>(m, root, Screen::uninstall, name);
        ASSERT_NE(uninstall, nullptr);
        EXPECT_EQ(uninstall->header()->subLabel()->text(),
                  L("%@ ứng dụng · chưa rõ lần dùng · gỡ sạch cả file đi kèm", 2));
        uninstall->filter()->segment(1)->click();
        settle();
        renderAndSave(&root, name + QStringLiteral("-filtered"));
        EXPECT_TRUE(uninstall->emptyList()->isVisible());
        EXPECT_EQ(uninstall->emptyList()->text(),
                  L("Không đọc được lần dùng cuối của ứng dụng nào, nên chưa rõ app nào lâu không dùng."));
        EXPECT_TRUE(clippedTexts(&root).isEmpty()) << clippedTexts(&root).join(u'\n').toStdString();
    });
}
