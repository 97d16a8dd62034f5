/*
 * Checks HistoryView and BatteryPlusCards against real models, then renders the history screen and
 * the battery cards in every look and size. history() produces the JSON content of a history file,
 * Models writes it into a TempTree and builds an AppState that reads that path plus a
 * ScreenContext over it, and laptopBattery() gives a battery past its rated cycles. Each test
 * shows a widget, lets settle() process pending events, then inspects children through the views'
 * accessors. Render cases save an image and require no clipped, overlapping or, in English,
 * Vietnamese texts, then restore the default look.
 */
#include "test_support.h"
#include "views_support.h"

#include "kit/views/bar.h"
#include "kit/views/card.h"
#include "kit/views/green_button.h"
#include "kit/views/mini_switch.h"
#include "kit/views/pill.h"
#include "kit/views/rows.h"
#include "kit/views/text_label.h"
#include "kit/views/zalo_card.h"
#include "monitor/history_store.h"
#include "monitor/views/battery_plus_cards.h"
#include "monitor/views/history_chart_card.h"
#include "monitor/views/history_view.h"
#include "shell/views/root_view.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTest>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// n daily samples ending today; health falls slowly, wear creeps up; the first is a demonstration
// row when asked.
QByteArray history(int n, bool battery, bool demo)
{
    // Sample i is dated n - 1 - i days before today, so the last one is today; integer division
    // makes each figure step rather than drift, e.g. score loses a point every 40 samples, so a
    // 365-sample year ends at 95 - 364 / 40 = 86.
    QJsonArray array;
    const QDateTime today = QDateTime::currentDateTime();
    for (int i = 0; i < n; ++i) {
        const QDateTime when = today.addDays(i - n + 1);
        QJsonObject o{{u8("day"), HistoryStore::dayOf(when)},
                      {u8("ts"), double(when.toSecsSinceEpoch())},
                      {u8("score"), 95 - i / 40},
                      {u8("ssdFreePct"), 60 - i / 10},
                      {u8("ssdUsedPct"), 2 + i / 30},
                      {u8("dataWrittenTB"), 1.5 + i * 0.02}};
        // Leaving out the battery fields gives the render test's desktop case.
        if (battery) {
            o.insert(u8("batteryHealth"), 100 - i / 25);
            o.insert(u8("cycles"), 100 + i);
        }
        // Only the oldest sample carries the sample flag.
        if (demo && i == 0)
            o.insert(u8("sample"), true);
        array.append(o);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// The models, with a state whose history is read from the given file contents.
struct Models {
    explicit Models(const QByteArray& file)
        : path(tree.write(u8("history.json"), file)),
          state(
              HealthReport::placeholder(), nullptr, m.state.cleaner(),
              [] { return HealthReport::placeholder(); }, m.defaults, path)
    {
    }
    // Members are built in declaration order: tree before path so the file exists, m before state,
    // which takes its cleaner and defaults, and context last since it reads state and m;
    // reordering these fields would hand them unbuilt members.
    TempTree tree;
    ViewModels m;
    QString path;
    AppState state;
    ScreenContext context = screenContext(state, m.prefs, m.defaults, m.watch, m.pages);
};

BatteryInfo laptopBattery()
{
    // A battery at 1850 of 1000 rated cycles with a condition text, for which the tests expect the
    // maintenance verdict and shop card; the long adapter name checks clipping at the tab width.
    BatteryInfo b;
    b.present = true;
    b.cycleCount = 1850;
    b.ratedCycles = 1000;
    b.appleCondition = u8("Service Recommended");
    b.adapterWatts = 140;
    b.adapterName = u8("140W USB-C Power Adapter with a long name");
    b.adapterVolts = 28.0;
    b.adapterAmps = 4.99;
    return b;
}

} // namespace

TEST(HistoryView, ShowsWhatTheStoreHolds)
{
    useLook(false, false);
    // An empty array: the empty card replaces the charts and the subtitle counts zero days.
    Models empty("[]");
    HistoryView view(*empty.state.history());
    view.show();
    settle();
    EXPECT_TRUE(view.emptyCard()->isVisible());
    EXPECT_FALSE(view.leftChart()->isVisible());
    EXPECT_FALSE(view.samplePill()->isVisible());
    EXPECT_EQ(view.figures().subtitle,
              u8("0 ngày dữ liệu · lưu tối đa 1 mẫu/ngày trên máy này, không gửi đi đâu"));

    // One sample: dots, the newest values, the forecast asks for more days.
    Models one(history(1, true, false));
    HistoryView single(*one.state.history());
    single.show();
    settle();
    EXPECT_FALSE(single.emptyCard()->isVisible());
    EXPECT_EQ(single.leftChart()->dots()->count(), 1);
    // history(1, ...) gives batteryHealth 100 - 0 / 25 = 100, hence the 100% label.
    EXPECT_EQ(single.leftChart()->latestLabel()->text(), u8("100%"));
    EXPECT_EQ(single.leftChart()->ruleLine()->count(), 2);
    EXPECT_EQ(single.leftChart()->yAxis()->min(), 60);
    EXPECT_EQ(single.rightChart()->titleLabel()->text(), u8("SSD đã hao mòn"));
    // With one day recorded the forecast asks for at least 14, and the trend text stays hidden.
    EXPECT_EQ(single.forecastText()->text(),
              u8("Mới có 1 ngày dữ liệu — cần ít nhất 14 ngày để dự báo pin."));
    EXPECT_FALSE(single.trendText()->isVisible());
    EXPECT_EQ(single.newestRows()->count(), 5);

    // A new day recorded: the screen follows the store in place.
    HealthReport r = HealthReport::placeholder();
    r.ssd.totalBytes = 1'000'000'000'000;
    r.ssd.freeBytes = 500'000'000'000;
    // A report dated tomorrow is a new day for recordIfNeeded; the view built above must show it
    // after settle() without being recreated.
    one.state.history()->recordIfNeeded(r, QDateTime::currentDateTime().addDays(1));
    settle();
    EXPECT_EQ(single.figures().days, 2);
    EXPECT_EQ(single.leftChart()->line()->count(), 1); // the new day has no battery figure
    EXPECT_EQ(single.rightChart()->line()->count(), 1);
}

TEST(BatteryPlusCards, TheSwitchIsTheAlertSwitch)
{
    useLook(false, false);
    ViewModels m;
    ASSERT_TRUE(m.watch.notify());
    int chats = 0;
    // The callback counts presses of the shop card's button.
    BatteryPlusCards cards(laptopBattery(), m.watch, [&chats] { ++chats; });
    cards.show();
    settle();
    EXPECT_EQ(cards.cycleSubLabel()->text(), u8("/ 1.000 lần — định mức Apple cho đời máy này"));
    EXPECT_TRUE(cards.cycleBar()->isVisible());
    EXPECT_EQ(cards.verdictLabel()->text(), u8("Nên bảo dưỡng"));
    EXPECT_EQ(cards.shopCard()->textLabel()->text(),
              u8("Pin đã tới lúc thay. Nhắn Quenmart kèm kết quả này để được hẹn lịch."));
    cards.shopCard()->button()->click();
    EXPECT_EQ(chats, 1);

    // The switch writes into m.watch and its store, and a change made on the watch comes back into
    // the switch.
    cards.notifySwitch()->click();
    EXPECT_FALSE(m.watch.notify());
    // Kept over a restart: a new watch over the same store reads it.
    EXPECT_FALSE(HealthWatch(m.defaults).notify());
    m.watch.setNotify(true); // from the settings window
    settle();
    EXPECT_TRUE(cards.notifySwitch()->isOn());

    // An empty BatteryInfo: no bar, a dash for cycles and the not-plugged text for watts.
    cards.setBattery(BatteryInfo{});
    EXPECT_FALSE(cards.cycleBar()->isVisible());
    EXPECT_EQ(cards.cyclesLabel()->text(), u8("—"));
    EXPECT_EQ(cards.wattsLabel()->text(), u8("Không cắm"));

    // As the battery tab makes them: they follow the state's report.
    HealthReport laptop = HealthReport::placeholder();
    laptop.battery = laptopBattery();
    // The health scan returns the laptop while the starting report is the placeholder, so the
    // cards begin with a dash.
    AppState state(
        HealthReport::placeholder(), nullptr, m.state.cleaner(), [laptop] { return laptop; }, m.defaults);
    const ScreenContext context = screenContext(state, m.prefs, m.defaults, m.watch, m.pages);
    const std::unique_ptr<BatteryPlusCards> followed(makeBatteryPlusCards(context));
    EXPECT_EQ(followed->cyclesLabel()->text(), u8("—"));
    bool done = false;
    // rescanHealth calls back once finished; qWaitFor processes events until then or for at most
    // ten seconds.
    state.rescanHealth([&done] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, 10000));
    settle();
    EXPECT_EQ(followed->cyclesLabel()->text(), u8("1850"));
}

TEST(Render, HistoryScreenAtTheMinimumSize)
{
    struct Case {
        const char* name;
        QByteArray file;
    };
    const std::vector<Case> cases = {{"empty", "[]"},
                                     {"one", history(1, true, false)},
                                     {"year", history(365, true, true)},
                                     {"desktop", history(40, false, false)}};
    for (const WindowSize& size : kSizes) {
        for (const Look& look : kLooks) {
            useLook(look.dark, look.english);
            for (const Case& c : cases) {
                // Fresh models per case, so no history or screen state carries over.
                Models models(c.file);
                RootView root(models.context);
                root.resize(size.width, size.height);
                root.show();
                // go switches the root to the history screen, whose view is then fetched for the
                // text checks.
                models.state.go(Screen::history);
                settle();
                auto* view = qobject_cast<HistoryView*>(root.screenView());
                ASSERT_NE(view, nullptr);
                const QString name = u8("history-%1-%2-%3").arg(look.name(), u8(c.name), size.name());
                renderAndSave(&root, name);
                const std::string what = name.toStdString();
                // What is in view is not cut (the newest sample's last row may be scrolled away).
                QStringList cut = clippedTexts(&root);
                // Only reports of text outside its container are dropped; any other clipping still
                // fails.
                cut.removeIf([&](const QString& line) { return line.contains(u8("outside its container")); });
                EXPECT_EQ(cut, QStringList()) << what;
                if (look.english) {
                    EXPECT_EQ(vietnameseTexts(view), QStringList()) << what;
                }
                // At the same width with room for all of it, nothing is cut or overlaps.
                root.resize(size.width, std::max(size.height, 1000));
                settle();
                EXPECT_EQ(clippedTexts(&root), QStringList()) << what;
                EXPECT_EQ(overlappingTexts(view), QStringList()) << what;
            }
        }
    }
    // Restores the default look so later tests start from it.
    useLook(false, false);
}

TEST(Render, BatteryCardsAtTheTabWidth)
{
    for (const Look& look : kLooks) {
        useLook(look.dark, look.english);
        for (const bool full : {true, false}) {
            ViewModels m;
            QWidget host;
            auto* box = new QVBoxLayout(&host);
            box->setContentsMargins(0, 0, 0, 0);
            // full picks the laptop battery, otherwise an empty one; the chat callback is left
            // empty.
            box->addWidget(new BatteryPlusCards(full ? laptopBattery() : BatteryInfo{}, m.watch, {}));
            // The battery tab's content width at the minimum window size.
            host.resize(700, std::max(host.heightForWidth(700), host.sizeHint().height()));
            host.show();
            settle();
            const QString name = u8("battery-cards-%1-%2").arg(look.name(), full ? u8("full") : u8("bare"));
            renderAndSave(&host, name);
            const std::string what = name.toStdString();
            EXPECT_EQ(clippedTexts(&host), QStringList()) << what;
            EXPECT_EQ(overlappingTexts(&host), QStringList()) << what;
            if (look.english) {
                EXPECT_EQ(vietnameseTexts(&host), QStringList()) << what;
            }
        }
    }
    useLook(false, false);
}
