/*
 * Tests LockModel and SecurityModel, two observable models that each run an injected reading
 * function away from the calling thread and publish its result. Each test gives the model a lambda
 * that holds shared state, so the test can keep the reading open, see its input and count its
 * runs. It then polls with waitUntil until loading() or reading() turns false. The tests check
 * four things: a refresh during a running reading starts nothing new, a directly stored status
 * does not end loading, marks and change signals follow the arriving result, and a result that
 * outlives its model is dropped.
 */
#include "security/lock_model.h"
#include "security/security_model.h"
#include "test_support.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

namespace {

// A reader that waits until the test lets it finish, and counts its runs.
struct Gate {
    // The reader blocks on acquire until open() releases a permit, so the test decides when each
    // reading finishes.
    QSemaphore release;
    // Atomic because the reader increments it on its own thread while the test thread polls it.
    std::atomic<int> runs{0};
    void open(int n = 1) { release.release(n); }
};

// Only mdm is set to yes; the tests expect this to read as a managed verdict and as an MDM sign.
LockStatus managedReading()
{
    LockStatus s;
    s.mdm = TriState::yes;
    return s;
}

// Fills a placeholder report with the given activation-lock text, so the test can tell which
// report's text reached the reader.
HealthReport reportWithLock(const QString& text)
{
    HealthReport r = HealthReport::placeholder();
    r.machine.activationLock = text;
    return r;
}

} // namespace

TEST(LockModel, OneReadingAtATimeThenItsResult)
{
    // Shared pointers, because the lambda is copied into the model and runs on the reading's
    // thread.
    auto gate = std::make_shared<Gate>();
    auto seen = std::make_shared<std::optional<QString>>();
    LockModel model([gate, seen](const std::optional<QString>& raw) {
        ++gate->runs;
        *seen = raw;
        gate->release.acquire();
        LockStatus s;
        s.activationRaw = raw;
        return s;
    });
    EXPECT_FALSE(model.status());
    EXPECT_FALSE(model.loading());

    model.refresh(reportWithLock(QStringLiteral("Enabled")));
    // Loading turns true as soon as refresh returns, before the reader has necessarily started.
    EXPECT_TRUE(model.loading());
    model.refresh(reportWithLock(QStringLiteral("other"))); // ignored while the first runs
    // Waiting for the first run to begin shows the reader took "Enabled" before the gate opens.
    ASSERT_TRUE(waitUntil([&] { return gate->runs.load() >= 1; }));
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return !model.loading(); }));
    // One run only: the refresh with "other" was dropped, not queued behind the first.
    EXPECT_EQ(gate->runs.load(), 1);
    EXPECT_EQ(*seen, QStringLiteral("Enabled"));
    ASSERT_TRUE(model.status());
    EXPECT_EQ(model.status()->activationRaw, QStringLiteral("Enabled"));
}

TEST(LockModel, ANewReadingClearsTheReportMarkAndKeepsTheSerialMark)
{
    auto gate = std::make_shared<Gate>();
    LockModel model([gate](const std::optional<QString>&) {
        gate->release.acquire();
        return LockStatus{};
    });
    model.setCopied();
    model.setReportCopied();
    // The spy is attached after both marks are set, so only changes made from here on are counted.
    QSignalSpy changes(&model, &Observable::changed);
    model.setReportCopied(); // already set: no change published
    EXPECT_EQ(changes.count(), 0);

    model.refresh(HealthReport::placeholder());
    // The refresh alone leaves the report mark; only the arriving result clears it, and the serial
    // mark survives that.
    EXPECT_TRUE(model.reportCopied()); // until the reading arrives
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return !model.loading(); }));
    EXPECT_FALSE(model.reportCopied());
    EXPECT_TRUE(model.copied());
}

TEST(LockModel, AReadingStoredDirectlyLeavesLoadingAndIsReplacedByTheLateOne)
{
    auto gate = std::make_shared<Gate>();
    LockModel model([gate](const std::optional<QString>&) {
        gate->release.acquire();
        return LockStatus{};
    });
    model.refresh(HealthReport::placeholder());
    model.setStatus(managedReading()); // the used-Mac inspection's own reading
    // The stored status is visible at once, but loading stays true because the launched reading is
    // still out.
    EXPECT_TRUE(model.loading());
    EXPECT_EQ(model.status()->verdict(), MDMVerdict::managed);
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return !model.loading(); }));
    // The reader's empty LockStatus reads as unreadable and overwrites the managed status stored
    // earlier.
    EXPECT_EQ(model.status()->verdict(), MDMVerdict::unreadable); // whichever arrives last stays
}

TEST(LockModel, AResultArrivingAfterTheModelIsGoneIsDropped)
{
    auto gate = std::make_shared<Gate>();
    // Set by the reader itself, so the test knows the reading ended after the model was destroyed.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    {
        LockModel model([gate, finished](const std::optional<QString>&) {
            gate->release.acquire();
            *finished = true;
            return LockStatus{};
        });
        // The model is destroyed at the end of this block while its reader is still blocked on the
        // gate.
        model.refresh(HealthReport::placeholder());
    }
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return finished->load(); }));
    QTest::qWait(20); // a delivery, were there one, would run now and crash
    SUCCEED();
}

TEST(SecurityModel, MdmSignsComeFromTheLockVerdict)
{
    struct Case {
        const char* name;
        std::optional<LockStatus> lock;
        bool want;
    };
    // DEP reads no and all three signal sources were read, yet this must still give no MDM sign.
    LockStatus clean;
    clean.dep = TriState::no;
    clean.sig.configRead = true;
    clean.sig.hostsRead = true;
    clean.sig.launchctlRead = true;
    LockStatus blocked;
    // A blocked enrolment host on its own counts as an MDM sign.
    blocked.sig.hostsBlocked = {QStringLiteral("albert.apple.com")};
    const Case cases[] = {
        {"no lock reading", std::nullopt, false},
        {"unreadable", LockStatus{}, false},
        {"clean", clean, false},
        {"managed", managedReading(), true},
        {"enrolment blocked", blocked, true},
    };
    for (const Case& c : cases) {
        auto got = std::make_shared<std::optional<bool>>();
        auto home = std::make_shared<QString>();
        // The reader records the flag and home path it received and returns SIP off, so the
        // resulting level shows which flag was passed.
        SecurityModel model(
            [got, home](bool mdmSigns, const QString& h) {
                *got = mdmSigns;
                *home = h;
                SecurityStatus s;
                s.mdmSigns = mdmSigns;
                s.sip = OnOff::off;
                return s;
            },
            QStringLiteral("/home/someone"));
        model.refresh(c.lock);
        ASSERT_TRUE(waitUntil([&] { return !model.reading(); })) << c.name;
        EXPECT_EQ(*got, c.want) << c.name;
        EXPECT_EQ(*home, QStringLiteral("/home/someone")) << c.name;
        ASSERT_TRUE(model.status()) << c.name;
        // With SIP off, a status with MDM signs is bad and one without is warn.
        EXPECT_EQ(model.status()->level(), c.want ? Level::bad : Level::warn) << c.name;
    }
}

TEST(SecurityModel, TwoRefreshesStartOneReading)
{
    auto gate = std::make_shared<Gate>();
    SecurityModel model(
        [gate](bool, const QString&) {
            ++gate->runs;
            gate->release.acquire();
            return SecurityStatus{};
        },
        QStringLiteral("/home/someone"));
    QSignalSpy changes(&model, &Observable::changed);
    model.refresh(std::nullopt);
    // Two refreshes back to back with different lock readings; only one reader run is expected.
    model.refresh(managedReading());
    EXPECT_TRUE(model.reading());
    EXPECT_FALSE(model.status());
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return !model.reading(); }));
    EXPECT_EQ(gate->runs.load(), 1);
    EXPECT_TRUE(model.status());
    // Two signals, not three: the second refresh published nothing.
    EXPECT_EQ(changes.count(), 2); // reading starts; status and reading change together

    // A reading written by the inspection's hook leaves the flag alone.
    model.refresh(std::nullopt);
    // Storing a status while a reading runs leaves reading() true until the launched run finishes;
    // the gate is opened below so it does not outlive the test.
    model.setStatus(SecurityStatus{});
    EXPECT_TRUE(model.reading());
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return !model.reading(); }));
}
