/*
 * Renders AdvisorView, whose tiles cover memory, storage and macOS, both inside the main window
 * and on its own. The first test walks every window size, model scenario and look, saving images.
 * It requires that no text be clipped, overlap another, sit in a pill too narrow for it, or stay
 * Vietnamese in English. The other tests check what each tile says and that showing the view
 * without memory facts asks the RAMTestModel for a reading. Memory supplies that model with a fake
 * environment whose reads are counted.
 */
#include "test_support.h"
#include "views_support.h"

#include "kit/views/green_button.h"
#include "kit/views/page_header.h"
#include "kit/views/pill.h"
#include "kit/views/scroller.h"
#include "kit/views/text_label.h"
#include "kit/views/zalo_card.h"
#include "perf/ram_test_model.h"
#include "security/views/advisor_view.h"
#include "shell/views/root_view.h"
#include "shell/views/sidebar.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// Starts from the placeholder report and sets only model identifier, given name, memory text,
// macOS text and SSD size.
HealthReport reportOf(const QString& model, const QString& name, const QString& memory, std::int64_t ssd,
                      const QString& macOS)
{
    HealthReport r = HealthReport::placeholder();
    r.machine.modelIdentifier = model;
    r.machine.givenName = name;
    r.machine.memory = memory;
    r.machine.macOS = macOS;
    r.ssd.totalBytes = ssd;
    return r;
}

// A RAM model whose memory facts name `slots` slots, and that counts its readings. The count is
// shared with the reads: a read the model's screen queued may still run after the model is gone,
// and must not count for the next one built at the same place.
struct Memory {
    explicit Memory(int slots, bool typed)
    {
        RAMTestModel::Env env;
        // Each reading lists `slots` slots named DIMM0, DIMM1 and so on at 8 GB each, and names a
        // type only when `typed` is set.
        env.read = [reads = reads, slots, typed] {
            ++*reads;
            RAMInfo info;
            if (typed)
                info.type = QStringLiteral("DDR4");
            for (int i = 0; i < slots; ++i)
                info.slots.append(RAMSlot{QStringLiteral("DIMM%1").arg(i), QStringLiteral("8 GB")});
            return info;
        };
        // Fixed answers for the other readings, so only the slot facts vary between scenarios.
        env.available = [] { return std::uint64_t(0); };
        env.pressure = [] { return 1; };
        env.now = [] { return QDateTime::currentDateTimeUtc(); };
        // Members are built before the constructor body runs, so store and reads already exist
        // here even though they are declared below it.
        env.store = &store;
        model = std::make_unique<RAMTestModel>(env);
    }
    MemoryDefaults store;
    std::shared_ptr<std::atomic<int>> reads = std::make_shared<std::atomic<int>>(0);
    std::unique_ptr<RAMTestModel> model;
};

// slots also decides whether the facts name a memory type: any count above zero does.
struct Scenario {
    QString name;
    HealthReport report;
    int slots;
};

// Pills narrower than their text shrunk as far as it may.
QStringList cutPills(QWidget* root)
{
    QStringList out;
    for (Pill* p : root->findChildren<Pill*>())
        if (p->isVisibleTo(root) &&
            p->width() < (p->minScale() < 1 ? p->minimumSizeHint() : p->sizeHint()).width())
            out.append(p->text());
    return out;
}

} // namespace

TEST(AdvisorView, ThreeKindsOfModelKeepEveryText)
{
    // An Apple silicon model with no slots and an Intel model with two. Then an older Intel model
    // at its last macOS, and an unrecognised identifier with empty memory and macOS facts and an
    // SSD size of 0.
    const Scenario scenarios[] = {
        {QStringLiteral("apple-silicon"),
         reportOf(QStringLiteral("Mac14,2"), QStringLiteral("MacBook Air (M2, 2022)"),
                  QStringLiteral("16 GB"), 494'384'795'648, QStringLiteral("macOS 15.3.1")),
         0},
        {QStringLiteral("intel-slots"),
         reportOf(QStringLiteral("iMac20,1"), QStringLiteral("iMac (Retina 5K, 27 inch, 2020)"),
                  QStringLiteral("16 GB"), 512'110'190'592, QStringLiteral("macOS 14.7.2")),
         2},
        // An older Intel model at its last macOS: the longer pill beside the title.
        {QStringLiteral("intel-last"),
         reportOf(QStringLiteral("MacBookPro14,1"),
                  QStringLiteral("MacBook Pro (13-inch, 2017, Two Thunderbolt 3 ports)"),
                  QStringLiteral("8 GB"), 256'000'000'000, QStringLiteral("macOS 13.7.4")),
         0},
        {QStringLiteral("unknown"),
         reportOf(QStringLiteral("20L50001US"), QStringLiteral("Mac"), QString(), 0, QString()), 0},
    };
    for (const WindowSize& size : kSizes) {
        for (const Scenario& sc : scenarios) {
            for (const Look& look : kLooks) {
                useLook(look.dark, look.english);
                ViewModels m;
                // A fresh model for each pass, read once before the window appears, so the view
                // starts with facts already present.
                Memory memory(sc.slots, sc.slots > 0);
                memory.model->refresh();
                ASSERT_TRUE(QTest::qWaitFor([&] { return memory.reads->load() == 1; }, 5000));
                settle();
                // The rescan lambda returns the same report, so any later scan changes nothing.
                AppState state(
                    sc.report, nullptr, m.state.cleaner(), [r = sc.report] { return r; }, m.defaults);
                scanOnce(state);
                ScreenContext context = screenContext(state, m.prefs, m.defaults, m.watch, m.pages);
                // The factory captures memory by reference; root is declared after memory and so
                // is destroyed first.
                m.pages.addScreen(Screen::advisor, [&memory](const ScreenContext& c) {
                    return new AdvisorView(c.state.health(), *memory.model, c.openShopChat);
                });
                RootView root(context);
                root.resize(size.width, size.height);
                root.show();
                state.go(Screen::advisor);
                settle();
                ASSERT_EQ(root.builtScreen(), Screen::advisor);
                const QString name =
                    QStringLiteral("advisor-%1-%2-%3").arg(sc.name, look.name(), size.name());
                renderAndSave(&root, name);
                // The scrolled content is checked whole, beyond the part the window shows.
                QWidget* content = scrollContent(root.screenView());
                ASSERT_NE(content, nullptr);
                renderAndSave(content, name + QStringLiteral("-whole"));
                EXPECT_EQ(clippedTexts(content), QStringList()) << name.toStdString();
                EXPECT_EQ(overlappingTexts(content), QStringList()) << name.toStdString();
                EXPECT_EQ(cutPills(content), QStringList()) << name.toStdString();
                if (look.english) {
                    EXPECT_EQ(vietnameseTexts(content), QStringList()) << name.toStdString();
                }
            }
        }
    }
    useLook(false, false);
}

TEST(AdvisorView, WhatEachModelShows)
{
    useLook(false, false);
    ViewModels m;
    Memory memory(2, true);
    memory.model->refresh();
    // The read is counted on its thread before the facts reach the model: wait for the facts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return memory.model->info().type.has_value(); }, 5000));
    settle();

    const HealthReport iMac = reportOf(QStringLiteral("iMac20,1"), QStringLiteral("iMac"),
                                       QStringLiteral("16 GB"), 512'110'190'592, QString());
    // firstScanThen gives the iMac report on the first scan and the placeholder on the next, which
    // the second scanOnce below relies on.
    AppState intel(iMac, nullptr, m.state.cleaner(), firstScanThen(iMac, HealthReport::placeholder()),
                   m.defaults);
    scanOnce(intel);
    AdvisorView view(intel.health(), *memory.model);
    view.resize(760, 700);
    view.show();
    settle();
    EXPECT_EQ(memory.reads->load(), 1); // the facts name a type: no new reading
    ASSERT_TRUE(view.knownModelShown());
    EXPECT_EQ(view.header()->subLabel()->text(), QStringLiteral("iMac · iMac20,1"));
    EXPECT_EQ(view.tiles()[0]->pill()->text(), QStringLiteral("Được"));
    // The 16 GB comes from the report and the two slots come from the memory facts.
    EXPECT_EQ(view.tiles()[0]->extra()->text(), QStringLiteral("Đang có: 16 GB · 2 khe"));
    EXPECT_EQ(view.tiles()[1]->pill()->text(), QStringLiteral("Không"));
    EXPECT_EQ(view.tiles()[1]->detail()->text(), QStringLiteral("Hàn chết trên bo mạch."));
    // 512,110,190,592 bytes show as 512 GB, so sizes are counted in thousands, not 1024s, which
    // would give about 477.
    EXPECT_EQ(view.tiles()[1]->extra()->text(), QStringLiteral("Đang có: 512 GB"));
    EXPECT_EQ(view.tiles()[2]->pill()->text(), QStringLiteral("Bản mới nhất"));
    // No macOS here: the running system is named instead, never left blank.
    EXPECT_TRUE(view.tiles()[2]->detail()->text().startsWith(QStringLiteral("Đang chạy ")));
    EXPECT_NE(view.tiles()[2]->detail()->text(), QStringLiteral("Đang chạy "));
    EXPECT_TRUE(view.advice()->text().startsWith(QStringLiteral("Nâng RAM được; SSD gắn liền")));

    // A new report redraws in place: an empty identifier is unknown, and said so without a hole.
    scanOnce(intel);
    EXPECT_FALSE(view.knownModelShown());
    EXPECT_EQ(view.header()->subLabel()->text(), QStringLiteral("Mac"));
    EXPECT_TRUE(view.unknownText()->text().startsWith(QStringLiteral("Không đọc được đời máy.")));
    EXPECT_EQ(view.contactCard()->button()->title(), QStringLiteral("Nhắn Zalo Quenmart"));
}

TEST(AdvisorView, AppearingWithoutMemoryFactsAsksForThem)
{
    useLook(false, false);
    ViewModels m;
    // No slots and no type: the facts never name a type, so each appearance keeps asking.
    Memory memory(0, false);
    AdvisorView view(m.state.health(), *memory.model);
    view.resize(760, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return memory.reads->load() == 1; }, 5000));
    settle();
    // Still none: every appearance asks again.
    view.hide();
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return memory.reads->load() == 2; }, 5000));
}
