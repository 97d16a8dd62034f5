#include "clean/clean_log.h"
#include "clean/junk_model.h"
#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "junk_fixture.h"
#include "platform/user_defaults.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A Mac-layout home with a cache, a log, an old download and a Trash entry, a model on it whose
// questions are answered from a script and whose steady clock the test moves.
struct Home {
    MacHome h;
    MemoryDefaults defaults;
    JunkModel m{Cleaner{h.layout}, defaults};
    QList<JunkModel::Question> asked;
    QList<bool> answers;               // next answers; empty: yes
    std::function<void()> whileAsking; // runs inside the dialog
    std::int64_t clockMs = 1'000'000;
    bool speedTest = false;
    bool careShown = false;

    Home()
    {
        h.put(JunkKind::caches, QStringLiteral("app/blob"), QByteArray(40'000, 'c'));
        h.put(JunkKind::logs, QStringLiteral("app.log"), QByteArray(20'000, 'l'));
        const QString dl = h.put(JunkKind::downloads, QStringLiteral("setup.dmg"), QByteArray(30'000, 'd'));
        // A file made now arrived now: the model's clock runs 200 days ahead to make it old.
        setModified(dl, QDateTime::currentDateTime().addDays(200 - 120));
        h.put(JunkKind::trash, QStringLiteral("old.iso"), QByteArray(10'000, 't'));
        m.system().confirm = [this](const JunkModel::Question& q) {
            asked.append(q);
            if (whileAsking)
                whileAsking();
            return answers.isEmpty() ? true : answers.takeFirst();
        };
        m.system().now = [] { return QDateTime::currentDateTime().addDays(200); };
        m.system().monotonicMs = [this] { return clockMs; };
        m.system().speedTestRunning = [this] { return speedTest; };
        m.system().careShown = [this] { return careShown; };
        m.system().purgePauseMs = 0;
    }
    void scan()
    {
        bool done = false;
        m.scanJunk([&] { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }
    void clean(bool ask = true)
    {
        m.cleanSelected(ask);
        ASSERT_TRUE(waitUntil([&] { return !m.cleaning(); }));
    }
    QString path(JunkKind kind, const QString& name) const { return h.layout.root(kind).path + u'/' + name; }
};

std::int64_t sizeOf(const JunkModel& m, JunkKind kind)
{
    std::int64_t sum = 0;
    if (const JunkCategory* c = m.category(kind))
        for (const JunkItem& i : c->items)
            sum += i.size;
    return sum;
}

} // namespace

TEST(JunkModel, PicksFollowKindsExclusionsAndPickedDownloads)
{
    Home f;
    f.scan();
    const QString cache = f.path(JunkKind::caches, QStringLiteral("app"));
    const QString log = f.path(JunkKind::logs, QStringLiteral("app.log"));
    const QString dl = f.path(JunkKind::downloads, QStringLiteral("setup.dmg"));
    const QString trash = f.path(JunkKind::trash, QStringLiteral("old.iso"));
    struct Case {
        QSet<JunkKind> kinds;
        QSet<QString> excluded;
        QSet<QString> downloads;
        QStringList picks;
    } cases[] = {
        {{JunkKind::caches, JunkKind::logs}, {}, {}, {cache, log}},
        // Downloads and iPhone backups are never picked as a kind.
        {{JunkKind::caches, JunkKind::downloads, JunkKind::iosBackup}, {}, {}, {cache}},
        {{JunkKind::caches, JunkKind::logs}, {cache}, {}, {log}},
        {{}, {}, {dl}, {dl}},
        {{JunkKind::trash, JunkKind::logs}, {}, {dl}, {log, trash, dl}},
        {{}, {}, {QStringLiteral("/nowhere")}, {}},
    };
    for (const Case& c : cases) {
        f.m.setSelectedKinds(c.kinds);
        f.m.setExcludedItems(c.excluded);
        f.m.setPickedDownloads(c.downloads);
        QStringList got;
        for (const JunkPick& p : f.m.picks())
            got.append(p.item.url);
        EXPECT_EQ(got, c.picks);
    }
    EXPECT_EQ(f.m.cleanableDefault(), sizeOf(f.m, JunkKind::caches) + sizeOf(f.m, JunkKind::logs));
    EXPECT_EQ(f.m.totalJunk(),
              f.m.cleanableDefault() + sizeOf(f.m, JunkKind::downloads) + sizeOf(f.m, JunkKind::trash));
}

TEST(JunkModel, ScanTokensDropRepeatedCallsAndCancelledRuns)
{
    Home f;
    f.defaults.setValue(QStringLiteral("lastJunkBytes"), 777.0);
    JunkModel m{Cleaner{f.h.layout}, f.defaults};
    EXPECT_EQ(m.knownJunk(), 777); // the stored figure until a scan ends

    int first = 0;
    int second = 0;
    m.scanJunk([&] { ++first; });
    m.scanJunk([&] { ++second; });
    ASSERT_TRUE(waitUntil([&] { return !m.scanning(); }));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(m.junk().size(), 5);
    EXPECT_EQ(m.knownJunk(), m.cleanableDefault());
    EXPECT_EQ(CleanLog::lastJunk(f.defaults), m.cleanableDefault());
    EXPECT_TRUE(std::all_of(m.junkProgress().phases.cbegin(), m.junkProgress().phases.cend(),
                            [](const ScanPhase& p) { return p.finished; }));

    // A cancelled scan keeps the previous results; its late result changes nothing.
    m.setExcludedItems({f.path(JunkKind::caches, QStringLiteral("app"))});
    f.h.put(JunkKind::caches, QStringLiteral("new/blob"), QByteArray(5000, 'n'));
    int cancelledThen = 0;
    bool ended = true;
    m.scanJunk([&] { ++cancelledThen; });
    m.whenScanEnds([&](bool finished) { ended = finished; });
    m.cancelJunkScan();
    EXPECT_FALSE(m.scanning());
    EXPECT_FALSE(ended);
    EXPECT_EQ(m.lastMessage(), L("Đã huỷ quét. Chưa có gì bị xoá."));
    runEventsFor(300); // let the abandoned run end and deliver
    EXPECT_EQ(cancelledThen, 0);
    EXPECT_EQ(m.category(JunkKind::caches)->items.size(), 1);
    EXPECT_FALSE(m.excludedItems().isEmpty());

    // The next finished scan lists the new cache and empties the exclusions.
    f.m.setPickedDownloads(
        {f.path(JunkKind::downloads, QStringLiteral("setup.dmg")), QStringLiteral("/gone")});
    f.scan();
    EXPECT_EQ(f.m.pickedDownloads(), QSet<QString>{f.path(JunkKind::downloads, QStringLiteral("setup.dmg"))});
    bool done = false;
    m.scanJunk([&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(m.category(JunkKind::caches)->items.size(), 2);
    EXPECT_TRUE(m.excludedItems().isEmpty());
}

TEST(JunkModel, CleanAsksThenMovesAndReportsWhatHappened)
{
    Home f;
    f.scan();
    // Caches and logs: the plain question.
    f.clean();
    ASSERT_EQ(f.asked.size(), 1);
    EXPECT_FALSE(f.asked[0].critical);
    EXPECT_EQ(f.asked[0].button, L("Đưa vào Thùng rác"));
    EXPECT_EQ(f.asked[0].title, L("Dọn %@?", fmtGB(f.m.lastClean()->trashedBytes)));
    EXPECT_TRUE(
        f.asked[0].text.startsWith(L("%@ mục (%@) sẽ được đưa vào Thùng rác — khôi phục được bất cứ lúc "
                                     "nào trước khi làm rỗng Thùng rác.",
                                     2, fmtGB(f.m.lastClean()->trashedBytes))));
    ASSERT_TRUE(f.m.lastClean());
    EXPECT_EQ(f.m.lastClean()->trashedCount, 2);
    EXPECT_EQ(f.m.lastMessage(),
              L("Đã chuyển %@ (%@ mục) vào Thùng rác", fmtGB(f.m.lastClean()->trashedBytes), 2) +
                  QStringLiteral("."));
    EXPECT_EQ(f.m.weekCleaned(), f.m.lastClean()->trashedBytes);
    EXPECT_FALSE(exists(f.path(JunkKind::caches, QStringLiteral("app"))));
    // The clean's own rescan runs and no longer lists what moved.
    ASSERT_TRUE(waitUntil([&] { return !f.m.scanning(); }));
    EXPECT_TRUE(f.m.category(JunkKind::caches)->items.isEmpty());

    // A Trash pick and a download: the critical question with both paragraphs.
    f.m.setSelectedKinds({JunkKind::trash});
    f.m.setPickedDownloads({f.path(JunkKind::downloads, QStringLiteral("setup.dmg"))});
    f.clean();
    ASSERT_EQ(f.asked.size(), 2);
    EXPECT_TRUE(f.asked[1].critical);
    EXPECT_EQ(f.asked[1].button, L("Dọn và xoá vĩnh viễn"));
    EXPECT_TRUE(f.asked[1].text.contains(L(
        "\n\nTrong đó có %@ file tải về bạn đã tự chọn (dữ liệu cá nhân) — hãy chắc bạn không còn cần.", 1)));
    EXPECT_TRUE(f.asked[1].text.contains(QStringLiteral("⚠️")));
    EXPECT_GE(f.m.lastClean()->emptiedBytes, 10'000);
    EXPECT_TRUE(f.m.lastMessage().contains(
        L(" · xoá vĩnh viễn %@ trong Thùng rác", fmtGB(f.m.lastClean()->emptiedBytes))));
    EXPECT_TRUE(f.m.pickedDownloads().isEmpty());

    // Declined: nothing changes, no message.
    ASSERT_TRUE(waitUntil([&] { return !f.m.scanning(); }));
    f.h.put(JunkKind::logs, QStringLiteral("again.log"), QByteArray(9000, 'l'));
    f.scan();
    const QString before = f.m.lastMessage();
    f.answers = {false};
    f.m.setSelectedKinds({JunkKind::logs});
    f.m.cleanSelected(true);
    EXPECT_FALSE(f.m.cleaning());
    EXPECT_EQ(f.m.lastMessage(), before);
    EXPECT_TRUE(exists(f.path(JunkKind::logs, QStringLiteral("again.log"))));
}

TEST(JunkModel, GuardsHoldBeforeAndAfterTheDialog)
{
    Home f;
    f.scan();
    const QString speed = L("Đang đo tốc độ SSD — đợi đo xong rồi dọn nhé.");
    const QString stale = L("Kết quả quét đã cũ hơn 5 phút — hãy quét lại trước khi làm rỗng Thùng rác.");

    // Empty picks: silent.
    f.m.setSelectedKinds({});
    f.m.cleanSelected(true);
    EXPECT_TRUE(f.asked.isEmpty());
    EXPECT_TRUE(f.m.lastMessage().isEmpty());

    // A speed test before the dialog, and one that starts while the dialog is open.
    f.m.setSelectedKinds({JunkKind::logs});
    f.speedTest = true;
    f.m.cleanSelected(true);
    EXPECT_EQ(f.m.lastMessage(), speed);
    EXPECT_TRUE(f.asked.isEmpty());
    f.speedTest = false;
    f.whileAsking = [&] { f.speedTest = true; };
    f.m.cleanSelected(true);
    EXPECT_EQ(f.asked.size(), 1);
    EXPECT_FALSE(f.m.cleaning());
    EXPECT_EQ(f.m.lastMessage(), speed);
    f.speedTest = false;

    // Trash picks on a scan that ages past 5 minutes while the dialog is open; without Trash picks
    // the age does not matter.
    f.m.setSelectedKinds({JunkKind::trash});
    f.whileAsking = [&] { f.clockMs += 301'000; };
    f.m.cleanSelected(true);
    EXPECT_FALSE(f.m.cleaning());
    EXPECT_EQ(f.m.lastMessage(), stale);
    EXPECT_TRUE(exists(f.path(JunkKind::trash, QStringLiteral("old.iso"))));
    f.whileAsking = {};
    f.m.cleanSelected(true);
    EXPECT_EQ(f.m.lastMessage(), stale);

    // A second request while the dialog is open returns silently: one question, one clean.
    f.m.setSelectedKinds({JunkKind::logs});
    int nested = 0;
    f.whileAsking = [&] {
        ++nested;
        f.m.cleanSelected(true);
    };
    const int askedBefore = f.asked.size();
    f.clean();
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(f.asked.size(), askedBefore + 1);
    EXPECT_EQ(f.m.lastClean()->trashedCount, 1);
}

TEST(JunkModel, ARefusalWarnsAndGoesOnceANewScanFinishes)
{
    Home f;
    f.scan();
    f.m.setSelectedKinds({JunkKind::trash});
    f.clockMs += 301'000;
    f.m.cleanSelected(true);
    EXPECT_EQ(f.m.lastMessage(),
              L("Kết quả quét đã cũ hơn 5 phút — hãy quét lại trước khi làm rỗng Thùng rác."));
    EXPECT_TRUE(f.m.lastMessageRefuses());
    f.scan();
    EXPECT_TRUE(f.m.lastMessage().isEmpty());
    EXPECT_FALSE(f.m.lastMessageRefuses());

    // What a clean did is no refusal and stays through the scan the clean starts; a later scan
    // shows newer results, and the line goes with it.
    f.m.setSelectedKinds({JunkKind::logs});
    f.clean();
    const QString done = f.m.lastMessage();
    EXPECT_TRUE(done.startsWith(L("Đã chuyển %@ (%@ mục) vào Thùng rác", fmtGB(20'000), 1)))
        << done.toStdString();
    EXPECT_FALSE(f.m.lastMessageRefuses());
    ASSERT_TRUE(waitUntil([&] { return !f.m.scanning(); }));
    EXPECT_EQ(f.m.lastMessage(), done);
    f.scan();
    EXPECT_TRUE(f.m.lastMessage().isEmpty()) << f.m.lastMessage().toStdString();

    // A cancelled scan's line stays until a scan after it finishes.
    f.m.scanJunk();
    f.m.cancelJunkScan();
    EXPECT_EQ(f.m.lastMessage(), L("Đã huỷ quét. Chưa có gì bị xoá."));
    f.scan();
    EXPECT_TRUE(f.m.lastMessage().isEmpty());
}

TEST(JunkModel, MessagesReadInTheLanguageOfTheMomentTheyAreShown)
{
    Home f;
    Lang::setEn(false);
    f.scan();
    f.m.setSelectedKinds({JunkKind::logs});
    f.clean();
    ASSERT_TRUE(waitUntil([&] { return !f.m.scanning(); }));
    f.m.purgeLastClean();
    ASSERT_TRUE(waitUntil([&] { return !f.m.purgeMsg().isEmpty(); }));
    const QString vi = f.m.lastMessage();
    const QString viPurge = f.m.purgeMsg();
    Lang::setEn(true);
    EXPECT_EQ(f.m.lastMessage(), L("Đã chuyển %@ (%@ mục) vào Thùng rác", fmtGB(20'000), 1) + u'.');
    EXPECT_NE(f.m.lastMessage(), vi);
    EXPECT_TRUE(f.m.purgeMsg().startsWith(QStringLiteral("Deleted"))) << f.m.purgeMsg().toStdString();
    EXPECT_NE(f.m.purgeMsg(), viPurge);
    Lang::setEn(false);
}

TEST(JunkModel, QuickCleanScansFirstWaitsAndSharesOneWait)
{
    Home f;
    // Right after launch: scan, then ask once.
    f.m.quickClean();
    EXPECT_TRUE(f.m.scanning());
    f.m.quickClean(); // a second press shares the wait
    ASSERT_TRUE(waitUntil([&] { return f.m.lastClean().has_value() && !f.m.cleaning(); }));
    EXPECT_EQ(f.asked.size(), 1);
    EXPECT_EQ(f.m.selectedKinds(), (QSet<JunkKind>{JunkKind::caches, JunkKind::logs}));
    ASSERT_TRUE(waitUntil([&] { return !f.m.scanning(); }));

    // A scan 5 minutes old asks at once; 11 minutes old scans again first.
    f.h.put(JunkKind::logs, QStringLiteral("b.log"), QByteArray(7000, 'l'));
    f.scan();
    f.clockMs += 300'000;
    f.m.quickClean();
    EXPECT_FALSE(f.m.scanning());
    EXPECT_EQ(f.asked.size(), 2);
    ASSERT_TRUE(waitUntil([&] { return !f.m.cleaning() && !f.m.scanning(); }));
    f.clockMs += 660'000;
    f.m.quickClean();
    EXPECT_TRUE(f.m.scanning());
    EXPECT_EQ(f.asked.size(), 2);
    ASSERT_TRUE(waitUntil([&] { return !f.m.scanning(); }));

    // While a scan runs: the waiting message, then one question when it ends.
    ASSERT_TRUE(waitUntil([&] { return !f.m.cleaning() && !f.m.scanning(); }));
    const int asked = f.asked.size();
    f.m.scanJunk();
    f.m.quickClean();
    f.m.quickClean();
    EXPECT_EQ(f.m.lastMessage(), L("Đang quét… sẽ dọn ngay khi quét xong."));
    ASSERT_TRUE(waitUntil([&] { return !f.m.scanning(); }));
    EXPECT_LE(f.asked.size(), asked + 1);
}

TEST(JunkModel, PurgeTakesTheItemsOnceAndReportsTheTrashVolume)
{
    Home f;
    f.scan();
    f.clean();
    ASSERT_EQ(f.m.lastClean()->trashedIDs.size(), 2);
    const QString trashFiles = f.h.layout.trash.files;
    ASSERT_TRUE(waitUntil([&] { return !f.m.scanning(); }));

    f.m.purgeLastClean();
    EXPECT_TRUE(f.m.purging());
    EXPECT_TRUE(f.m.lastClean()->trashedIDs.isEmpty()); // taken at once
    const int asked = f.asked.size();
    f.m.purgeLastClean(); // nothing left to take
    EXPECT_EQ(f.asked.size(), asked);
    ASSERT_TRUE(waitUntil([&] { return !f.m.purging(); }));
    ASSERT_TRUE(f.m.freeAfterPurge());
    EXPECT_TRUE(f.m.purgeMsg().startsWith(
        L("Đã xoá vĩnh viễn %@ mục. Dung lượng trống: %@ → %@ (giải phóng thật %@).", 2, QStringLiteral("X"),
          QStringLiteral("X"), QStringLiteral("X"))
            .section(u'.', 0, 0)));
    EXPECT_EQ(entriesOf(trashFiles), QStringList{QStringLiteral("old.iso")});

    // A purge that a care run overtakes keeps its outcome to itself.
    f.h.put(JunkKind::logs, QStringLiteral("c.log"), QByteArray(9000, 'l'));
    f.scan();
    f.m.setSelectedKinds({JunkKind::logs});
    f.clean();
    ASSERT_TRUE(waitUntil([&] { return !f.m.scanning(); }));
    f.m.purgeLastClean();
    f.m.startCare();
    ASSERT_TRUE(waitUntil([&] { return !f.m.purging(); }));
    EXPECT_TRUE(f.m.purgeMsg().isEmpty());
    EXPECT_FALSE(f.m.freeAfterPurge());
}

TEST(JunkModel, CleanOnTheCareResultsMovesTheStageToDone)
{
    Home f;
    f.scan();
    f.m.startCare();
    f.m.showCareResults();
    f.clean(); // the care screen is not showing: the stage stays
    EXPECT_EQ(f.m.careStage(), CareStage::results);
    ASSERT_TRUE(waitUntil([&] { return !f.m.scanning(); }));
    f.h.put(JunkKind::logs, QStringLiteral("d.log"), QByteArray(9000, 'l'));
    f.scan();
    f.careShown = true;
    f.clean();
    EXPECT_EQ(f.m.careStage(), CareStage::done);
}
