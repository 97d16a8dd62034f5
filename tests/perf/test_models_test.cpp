/*
 * Drives SpeedTestModel and RAMTestModel against fake engines, an in-memory store and clocks the
 * test sets, then checks what each model runs, records and says. Each fixture builds its model
 * from an Env of callbacks that capture the fixture, so when a test changes a fake field or a
 * clock value, the next call sees it. Engines run off the main thread, so the tests poll with
 * waitUntil until running() drops before reading the model's message, last result and store. The
 * speed model's pause is measured on the uptime callback, so a test moves it forward by adding
 * seconds to the fixture's uptime.
 */
#include "perf/ram_test_model.h"
#include "perf/speed_test_model.h"

#include "foundation/formatting.h"
#include "foundation/job.h"
#include "foundation/lang.h"
#include "platform/user_defaults.h"
#include "test_support.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A speed engine that answers what the test says, after optional reports; with hold set it first
// waits (bounded) for the cancel flag.
struct FakeSpeedEngine {
    // A successful run with these default figures is recorded as 1000 MB/s write and 2000 MB/s
    // read.
    SpeedResult answer = SpeedFigures{1000, 2000};
    // Handed to the progress callback in order before the answer, so a test can check the order in
    // which the model passes them on.
    QList<SpeedProgress> reports;
    // Atomics because the engine lambda runs on a worker thread while the test thread sets and
    // reads these.
    std::atomic<bool> hold{false};
    std::atomic<int> calls{0};
    std::atomic<int> lastSize{0};
    // These three are written by the worker and read by the tests only after waitUntil has seen
    // the run end.
    std::optional<std::int64_t> lastFreeOverride;
    QString lastDir;
    CancelFlagPtr lastCancel;

    SpeedTestModel::Run run()
    {
        // The lambda captures this, so the engine must outlive every model built from run().
        return [this](int sizeGB, const QString& dir, std::optional<std::int64_t> freeOverride,
                      const CancelFlagPtr& cancel, const SpeedEngine::Progress& progress) -> SpeedResult {
            ++calls;
            lastSize = sizeGB;
            lastDir = dir;
            lastFreeOverride = freeOverride;
            lastCancel = cancel;
            for (const SpeedProgress& p : reports)
                progress(p);
            // With hold set, the run ends only when its cancel flag is set or ten seconds pass,
            // and it always answers cancelled, so a test can watch a model that is still running.
            if (hold) {
                const auto until = std::chrono::steady_clock::now() + 10s;
                while (!cancel->isSet() && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(1ms);
                return SpeedTestError{SpeedTestError::Kind::cancelled, 0, 0, {}};
            }
            return answer;
        };
    }
};

struct SpeedFixture {
    FakeSpeedEngine engine;
    MemoryDefaults store;
    // Seconds on the steady clock that the pause is measured against; now is only the wall clock
    // that dates records.
    double uptime = 5000;
    QDateTime now = QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);
    std::unique_ptr<SpeedTestModel> model;

    SpeedFixture() { remake(); }
    // Builds a fresh model over the same store and engine, so a test can check what a new model
    // reads back from stored history.
    void remake()
    {
        model = std::make_unique<SpeedTestModel>(SpeedTestModel::Env{engine.run(), [this] { return uptime; },
                                                                     [this] { return now; }, &store,
                                                                     QStringLiteral("/scratch/speed")});
    }
    // Starts a test and waits until it has ended.
    bool runOnce()
    {
        // A refused start neither calls the engine nor sets running. Checking both also covers a
        // start that is running whose worker has not yet counted the call.
        const int before = engine.calls;
        model->start();
        if (engine.calls == before && !model->running())
            return false;
        return waitUntil([&] { return !model->running(); });
    }
};

} // namespace

TEST(SpeedTestModel, SuccessIsRecordedAndStartsThePause)
{
    SpeedFixture f;
    EXPECT_EQ(f.model->sizeGB(), 2);
    // Before any start, prog is the empty progress and there is no last result.
    EXPECT_EQ(f.model->prog(), SpeedProgress{});
    EXPECT_FALSE(f.model->last());
    f.model->setSizeGB(5);
    f.engine.reports = {{1, 0.5, 900}, {2, 1.0, 1800}};

    QList<SpeedProgress> seen;
    QObject::connect(f.model.get(), &Observable::changed, [&] { seen.append(f.model->prog()); });
    // start sets the progress to phase 1 at zero before the engine reports anything, which is why
    // seen begins with {1, 0, 0}; the run's end resets it to the empty progress.
    f.model->start();
    EXPECT_TRUE(f.model->running());
    EXPECT_EQ(f.model->prog(), (SpeedProgress{1, 0, 0}));
    ASSERT_TRUE(waitUntil([&] { return !f.model->running(); }));

    // The reports arrive in order, then the end.
    EXPECT_EQ(seen, (QList<SpeedProgress>{{1, 0, 0}, {1, 0.5, 900}, {2, 1.0, 1800}, {}}));
    EXPECT_EQ(f.engine.lastSize, 5);
    EXPECT_EQ(f.engine.lastDir, QStringLiteral("/scratch/speed"));
    // No free-space override was set, so the engine is given nullopt.
    EXPECT_EQ(f.engine.lastFreeOverride, std::nullopt);
    EXPECT_TRUE(f.model->message().isEmpty());
    ASSERT_TRUE(f.model->last());
    const PerfRecord r = *f.model->last();
    EXPECT_EQ(r.kind, QStringLiteral("ssd"));
    EXPECT_EQ(r.date, f.now);
    EXPECT_EQ(r.writeMBs, 1000);
    EXPECT_EQ(r.readMBs, 2000);
    EXPECT_EQ(r.sizeGB, 5);
    // A speed record leaves the RAM fields at zero.
    EXPECT_EQ(r.errors + r.passes, 0);
    EXPECT_EQ(r.testedGB + r.writeGBs + r.readGBs + r.seconds, 0);
    EXPECT_EQ(PerfStore::all(f.store), QList<PerfRecord>{r});

    // 30.5 s later: refused, wait 90 (whole part of 89.5, plus 1).
    f.uptime += 30.5;
    EXPECT_FALSE(f.runOnce());
    EXPECT_EQ(f.model->message(),
              L("Vừa đo xong — nghỉ khoảng %@ giây rồi đo lại để ổ không phải ghi liên tục.", 90));
    // The wall clock set back an hour changes nothing; 120 s on the steady clock end the pause.
    f.now = f.now.addSecs(-3600);
    // 30.5 + 89.5 = 120 s since the first run on the uptime clock.
    f.uptime += 89.5;
    EXPECT_TRUE(f.runOnce());
    EXPECT_EQ(f.engine.calls, 2);

    // A new model starts from the stored history, without a pause.
    f.remake();
    EXPECT_EQ(f.model->last(), PerfStore::lastSSD(f.store));
    // The pause lives in the model, not in the store: the new model runs at once at the same
    // uptime.
    EXPECT_TRUE(f.runOnce());
}

TEST(SpeedTestModel, FailuresSayWhyAndStartNoPause)
{
    // The reason in our words, in the language the line is read in; the system's text only for an
    // error we have no words for.
    struct {
        // Each case gives the engine's error and the message expected in Vietnamese and in
        // English.
        SpeedTestError error;
        const char* vi;
        const char* en;
    } cases[] = {
        {{SpeedTestError::Kind::unsafeFolder, 0, 0, 0, QStringLiteral("/tmp/speed")},
         "Lỗi đọc/ghi: Thư mục tạm không an toàn (/tmp/speed) — chưa tạo file thử nào.",
         "Read/write error: The temporary folder is not safe (/tmp/speed) — no test file was made."},
        // Nothing was made and nothing is unsafe: the folder that refused is named.
        {{SpeedTestError::Kind::notWritable, 0, 0, EACCES, QStringLiteral("/tmp/ro")},
         "Không ghi được vào thư mục tạm /tmp/ro: không có quyền ghi vào đây — chưa tạo file thử nào.",
         "Could not write in the temporary folder /tmp/ro: no permission to write there — no test file was "
         "made."},
        {{SpeedTestError::Kind::notWritable, 0, 0, EROFS, QStringLiteral("/tmp")},
         "Không ghi được vào thư mục tạm /tmp: ổ đĩa chỉ cho đọc — chưa tạo file thử nào.",
         "Could not write in the temporary folder /tmp: the drive is read-only — no test file was made."},
        {{SpeedTestError::Kind::io, 0, 0, EIO},
         "Lỗi đọc/ghi: ổ đĩa gặp lỗi khi đọc hoặc ghi — file tạm đã được xoá.",
         "Read/write error: the drive failed to read or write — the temporary file was deleted."},
        {{SpeedTestError::Kind::io, 0, 0, ENOSPC},
         "Lỗi đọc/ghi: ổ đĩa đã đầy — file tạm đã được xoá.",
         "Read/write error: the drive is full — the temporary file was deleted."},
        {{SpeedTestError::Kind::io, 0, 0, EEXIST},
         "Lỗi đọc/ghi: đã có file hoặc thư mục trùng tên — file tạm đã được xoá.",
         "Read/write error: a file or folder of that name exists — the temporary file was deleted."},
        {{SpeedTestError::Kind::cancelled, 0, 0, 0},
         "Đã huỷ — file tạm đã được xoá.",
         "Cancelled — the temporary file was deleted."},
    };
    // A fresh fixture per case, so no earlier record, pause or message leaks in.
    for (const auto& c : cases) {
        SpeedFixture f;
        f.engine.answer = c.error;
        ASSERT_TRUE(f.runOnce());
        // Switching Lang changes message() for the same failure, so one run checks both languages.
        Lang::setEn(true);
        EXPECT_EQ(f.model->message(), u8(c.en));
        Lang::setEn(false);
        EXPECT_EQ(f.model->message(), u8(c.vi));
        EXPECT_FALSE(f.model->last());
        EXPECT_TRUE(PerfStore::all(f.store).isEmpty());
        // A success right after the failure is let through and empties the message.
        f.engine.answer = SpeedFigures{1, 2};
        EXPECT_TRUE(f.runOnce()) << "no pause after a failure";
        EXPECT_TRUE(f.model->message().isEmpty());
    }

    SpeedFixture f;
    // For notEnoughSpace the first number is shown as the free space and the second as the need:
    // 5,000,000,000 free against 12,147,483,648 needed.
    f.engine.answer = SpeedTestError{SpeedTestError::Kind::notEnoughSpace, 5'000'000'000, 12'147'483'648, {}};
    ASSERT_TRUE(f.runOnce());
    const QString m = f.model->message();
    EXPECT_TRUE(m.startsWith(QStringLiteral("Không đủ chỗ trống thật: cần ít nhất ")));
    // The message must contain both sizes exactly as fmtBytes formats them; comparing their
    // positions checks the order.
    const qsizetype need = m.indexOf(fmtBytes(12'147'483'648));
    const qsizetype free = m.indexOf(fmtBytes(5'000'000'000));
    EXPECT_GE(need, 0);
    EXPECT_GT(free, need) << "need first, free second";
}

TEST(SpeedTestModel, GuardsBeforeATestStarts)
{
    SpeedFixture f;
    // Cleaning comes before the pause.
    ASSERT_TRUE(f.runOnce());
    bool cleaning = true;
    // While otherWork returns true, start is refused before the pause is checked, and the engine
    // is not called.
    f.model->otherWork = [&] { return cleaning; };
    f.model->start();
    EXPECT_EQ(f.model->message(), L("Đang dọn máy — đợi dọn xong rồi đo nhé."));
    EXPECT_EQ(f.engine.calls, 1);
    cleaning = false;
    // 119.9 s after the first run leaves 0.1 s, shown as 1: whole part 0, plus 1.
    f.uptime += 119.9;
    f.model->start();
    EXPECT_EQ(f.model->message(),
              L("Vừa đo xong — nghỉ khoảng %@ giây rồi đo lại để ổ không phải ghi liên tục.", 1));

    // A second start while one runs does nothing; each test gets a flag of its own.
    f.uptime += 1;
    f.engine.hold = true;
    f.model->start();
    ASSERT_TRUE(f.model->running());
    // The running test's flag; the refused second start below must leave it in place.
    const CancelFlagPtr first = f.model->cancel();
    // Waiting for the call means the engine is inside its hold loop, polling this flag.
    ASSERT_TRUE(waitUntil([&] { return f.engine.calls == 2; }));
    f.model->start();
    EXPECT_EQ(f.model->cancel(), first);
    EXPECT_TRUE(f.model->message().isEmpty());
    // Setting the flag ends the held loop, which answers cancelled.
    first->set();
    ASSERT_TRUE(waitUntil([&] { return !f.model->running(); }));
    EXPECT_EQ(f.model->message(), L("Đã huỷ — file tạm đã được xoá."));
    EXPECT_EQ(f.engine.calls, 2);

    f.engine.hold = false;
    EXPECT_TRUE(f.runOnce());
    EXPECT_NE(f.engine.lastCancel, first);
    EXPECT_FALSE(f.engine.lastCancel->isSet()) << "an old test's flag never stops a new one";
}

TEST(SpeedTestModel, ThePauseRefusalGoesWhenThePauseEnds)
{
    SpeedFixture f;
    ASSERT_TRUE(f.runOnce());
    // 0.2 s of pause is left, and the fake uptime does not move on its own, so the refusal must
    // outlast the real wait below.
    f.uptime += 119.8;
    f.model->start();
    ASSERT_FALSE(f.model->message().isEmpty());
    QTest::qWait(50);
    EXPECT_FALSE(f.model->message().isEmpty()) << "still within the pause";
    Lang::setEn(true); // a switch of language remakes it
    EXPECT_TRUE(f.model->message().startsWith(QStringLiteral("Just measured")))
        << f.model->message().toStdString();
    Lang::setEn(false);
    // Now 120.1 s: the model notices the end without another start and clears the refusal.
    f.uptime += 0.3;
    EXPECT_TRUE(waitUntil([&] { return f.model->message().isEmpty(); }));

    // Any other message stays.
    f.model->otherWork = [] { return true; };
    f.model->start();
    f.uptime += 1000;
    QTest::qWait(300);
    EXPECT_EQ(f.model->message(), L("Đang dọn máy — đợi dọn xong rồi đo nhé."));
}

TEST(SpeedTestModel, TheQuitCancelsTheTestAndWaitsForIt)
{
    SpeedFixture f;
    f.engine.hold = true;
    f.model->start();
    ASSERT_TRUE(waitUntil([&] { return f.engine.calls == 1; }));
    // The held test counts as one job that a drain waits for.
    EXPECT_EQ(Jobs::draining(), 1);
    // The quit's drain cancels the running test through the flag the engine polls.
    EXPECT_TRUE(Jobs::drain(10s));
    EXPECT_EQ(Jobs::draining(), 0);
    ASSERT_TRUE(waitUntil([&] { return !f.model->running(); }));
    EXPECT_EQ(f.model->message(), L("Đã huỷ — file tạm đã được xoá."));

    // The screen's cancel button reaches the same run.
    f.uptime += 1000;
    f.model->start();
    ASSERT_TRUE(waitUntil([&] { return f.engine.calls == 2; }));
    // cancel() gives the flag the engine polls, and setting it ends the run without any drain.
    f.model->cancel()->set();
    ASSERT_TRUE(waitUntil([&] { return !f.model->running(); }));
    EXPECT_EQ(Jobs::draining(), 0);

    // A model that goes while its test runs stops it; nothing arrives afterwards.
    SpeedFixture g;
    g.engine.hold = true;
    g.model->start();
    ASSERT_TRUE(waitUntil([&] { return g.engine.calls == 1; }));
    g.model.reset();
    // Lets queued events run, so a late report to the destroyed model would surface here.
    QTest::qWait(20);
}

namespace {

// State the RAM env callbacks read; answer and reports are set before start and read on the
// worker.
struct FakeRAM {
    RAMResult answer;
    QList<RAMProgress> reports;
    std::atomic<int> calls{0};
    std::atomic<int> lastPasses{0};
    std::atomic<std::uint64_t> lastBudget{0};
    std::atomic<int> reads{0};
    // 20,000,000,000 available gives the 8 GiB budget under the default cap, as the Budget test
    // shows.
    std::uint64_t available = 20'000'000'000;
    // 1 is a pressure the model accepts; the guards test shows that 2 is refused.
    int pressure = 1;
    RAMInfo reading;
};

struct RAMFixture {
    FakeRAM fake;
    MemoryDefaults store;
    QDateTime now = QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);
    std::unique_ptr<RAMTestModel> model;

    RAMFixture()
    {
        RAMTestModel::Env env;
        // This run ignores its cancel flag, so a RAM run here cannot be held.
        env.run = [this](int passes, std::uint64_t budget, const CancelFlagPtr&,
                         const RAMEngine::Progress& progress) {
            ++fake.calls;
            fake.lastPasses = passes;
            fake.lastBudget = budget;
            for (const RAMProgress& p : fake.reports)
                progress(p);
            return fake.answer;
        };
        env.read = [this] {
            ++fake.reads;
            return fake.reading;
        };
        env.available = [this] { return fake.available; };
        env.pressure = [this] { return fake.pressure; };
        // 16 GiB, the total that info() reports before any read.
        env.totalBytes = 16ULL << 30;
        env.now = [this] { return now; };
        env.store = &store;
        model = std::make_unique<RAMTestModel>(env);
    }
    // A finished run refreshes the memory facts on the blocking pool, reading `fake`: let that read
    // end before the fake changes or goes away.
    ~RAMFixture()
    {
        model.reset();
        Jobs::pool()->waitForDone(5000);
    }
    bool runOnce()
    {
        const int before = fake.calls;
        model->start();
        // A refused RAM start leaves running false at once.
        if (!model->running())
            return false;
        // Waiting on the call count as well makes sure the engine really ran for this start.
        return waitUntil([&] { return !model->running() && fake.calls == before + 1; });
    }
};

// Field order as the tests read it back: 2 errors, tested bytes, 11.5 GB/s write, 12.5 GB/s read,
// 3.25 s, passes, stopped for pressure, cancelled.
RAMResult ramResult(int passes, std::uint64_t tested, bool pressure = false, bool cancelled = false)
{
    return RAMResult{2, tested, 11.5, 12.5, 3.25, passes, pressure, cancelled};
}

} // namespace

TEST(RAMTestModel, Budget)
{
    const std::uint64_t cap = RAMTestModel::kDefaultCap;
    // Consistent with half of the available bytes rounded down to whole 256 MiB steps: 5e9 / 2 =
    // 2.5e9, which holds 9 steps, so 9 × 268,435,456 = 2,415,919,104.
    EXPECT_EQ(RAMTestModel::budget(5'000'000'000, cap), 2'415'919'104u);
    // Half of 20e9 is 10e9, above the default cap, so the result is 8 GiB.
    EXPECT_EQ(RAMTestModel::budget(20'000'000'000, cap), 8'589'934'592u);
    // Half of 500,000,000 is under one 256 MiB step, so there is no budget.
    EXPECT_EQ(RAMTestModel::budget(500'000'000, cap), 0u);
    EXPECT_EQ(RAMTestModel::budget(3ULL << 30, cap), 3ULL << 29);
    // A smaller cap wins over half of the available bytes.
    EXPECT_EQ(RAMTestModel::budget(20'000'000'000, 512ULL << 20), 512ULL << 20);
}

TEST(RAMTestModel, GuardsBeforeATestStarts)
{
    RAMFixture f;
    EXPECT_EQ(f.model->info().totalBytes, 16ULL << 30);
    EXPECT_EQ(f.model->info().pressure, 1);
    EXPECT_EQ(f.model->passes(), 1);

    // Under pressure: refused, with the fresh pressure and available bytes shown.
    f.fake.pressure = 2;
    f.fake.available = 7'000'000'000;
    EXPECT_FALSE(f.runOnce());
    EXPECT_EQ(f.model->message(), L("Máy đang thiếu RAM — đóng bớt ứng dụng rồi thử lại."));
    EXPECT_EQ(f.model->info().pressure, 2);
    EXPECT_EQ(f.model->info().availableBytes, 7'000'000'000u);

    // Too little memory: no test and no message.
    f.fake.pressure = 1;
    // Half of this rounds to a zero budget, which refuses without a message and never calls the
    // engine.
    f.fake.available = 500'000'000;
    EXPECT_FALSE(f.runOnce());
    EXPECT_TRUE(f.model->message().isEmpty());
    EXPECT_EQ(f.model->info().availableBytes, 500'000'000u);
    EXPECT_EQ(f.fake.calls, 0);

    // Passes are held to what the card offers.
    f.model->setPasses(7);
    EXPECT_EQ(f.model->passes(), 3);
    f.model->setPasses(0);
    EXPECT_EQ(f.model->passes(), 1);
}

TEST(RAMTestModel, WhatIsRecorded)
{
    // 3 GiB in bytes, so testedGB comes out as exactly 3.0.
    const std::uint64_t three = 3'221'225'472;
    struct {
        const char* name;
        RAMResult result;
        bool recorded;
    } cases[] = {
        {"complete", ramResult(2, three), true},
        {"stopped for pressure after two passes", ramResult(2, three, true), true},
        {"stopped before a whole pass", ramResult(0, three, true), false},
        {"cancelled", ramResult(1, three, false, true), false},
        {"nothing could be claimed", ramResult(2, 0), false},
    };
    for (const auto& c : cases) {
        // A fresh fixture per case keeps the store empty before each run.
        RAMFixture f;
        f.model->setPasses(2);
        f.fake.answer = c.result;
        // The constructor never gives this value, so seeing it in info() proves the read after the
        // run happened.
        f.fake.reading.totalBytes = 1;
        ASSERT_TRUE(f.runOnce()) << c.name;
        EXPECT_EQ(f.fake.lastPasses, 2) << c.name;
        EXPECT_EQ(f.fake.lastBudget, 8'589'934'592u) << c.name;
        EXPECT_EQ(f.model->result(), c.result) << c.name << ": always shown";
        // Recorded only with at least one whole pass, no cancel and some bytes tested; a pressure
        // stop after whole passes still counts.
        EXPECT_EQ(f.model->last().has_value(), c.recorded) << c.name;
        EXPECT_EQ(PerfStore::all(f.store).size(), c.recorded ? 1 : 0) << c.name;
        if (c.recorded) {
            const PerfRecord& r = *f.model->last();
            EXPECT_EQ(r.kind, QStringLiteral("ram"));
            EXPECT_EQ(r.date, f.now);
            EXPECT_DOUBLE_EQ(r.testedGB, 3.0);
            EXPECT_EQ(r.passes, c.result.passes);
            EXPECT_EQ(r.errors, 2);
            EXPECT_EQ(r.writeGBs, 11.5);
            EXPECT_EQ(r.readGBs, 12.5);
            EXPECT_EQ(r.seconds, 3.25);
            // A RAM record leaves the SSD fields at zero.
            EXPECT_EQ(r.writeMBs + r.readMBs + r.sizeGB, 0);
        }
        // The facts are read again after every test.
        ASSERT_TRUE(waitUntil([&] { return f.model->info().totalBytes == 1; })) << c.name;
    }
}

TEST(RAMTestModel, ProgressAndRefresh)
{
    RAMFixture f;
    f.fake.answer = ramResult(1, 1ULL << 30);
    f.fake.reports = {{0, 0, 0, 0, 0.25}, {1, 2, 0.5, 0, 1.0}};
    QList<RAMProgress> seen;
    QObject::connect(f.model.get(), &Observable::changed, [&] { seen.append(f.model->prog()); });
    ASSERT_TRUE(f.runOnce());
    // The first change resets the progress to empty at start. Only the first three are checked,
    // because the run's end and the fact refresh can add more.
    EXPECT_EQ(seen.mid(0, 3), (QList<RAMProgress>{{}, {0, 0, 0, 0, 0.25}, {1, 2, 0.5, 0, 1.0}}));

    // Lets the fact read after the run finish before the reading changes, so the refresh below is
    // the one that sees DDR4.
    Jobs::pool()->waitForDone(5000);
    f.fake.reading.type = QStringLiteral("DDR4");
    f.fake.reading.pressure = 4;
    // refresh reads on the pool, so info() changes only when that read comes back.
    f.model->refresh();
    ASSERT_TRUE(waitUntil([&] { return f.model->info().type == QStringLiteral("DDR4"); }));
    EXPECT_EQ(f.model->info().pressure, 4);
}
