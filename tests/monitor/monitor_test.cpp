/*
 * Drives Monitor against a fake machine: Machine writes /proc and /sys files into a scratch
 * folder, Clock supplies the time, and FakeSensors stands in for the temperature and fan reader.
 * Each tick reads the processor, memory and network counters and turns the change since the
 * previous tick into a load or a rate, so the first tick only sets baselines. The sensor read runs
 * apart from the tick and is published later, so tests wait until sensorBusy is false before
 * checking temperature or fan figures.
 */
#include "foundation/formatting.h"
#include "monitor/monitor.h"

#include "fake_sensors.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// A machine's /proc and /sys as files under a scratch folder, changed between ticks.
struct Machine {
    // Owns the scratch folder; each writer below overwrites its file in place, so a test changes
    // the machine between ticks by calling them again.
    TempTree t;

    QString root() const { return t.root(); }
    // Writes the aggregate cpu line with the five given counters followed by zeros; a cpu0 line
    // and an intr line follow it with fixed figures.
    void stat(std::uint64_t user, std::uint64_t nice, std::uint64_t system, std::uint64_t idle,
              std::uint64_t iowait = 0) const
    {
        t.write(QStringLiteral("proc/stat"),
                QStringLiteral("cpu  %1 %2 %3 %4 %5 0 0 0 0 0\ncpu0 1 2 3 4 5 0 0 0 0 0\nintr 1 2 3\n")
                    .arg(user)
                    .arg(nice)
                    .arg(system)
                    .arg(idle)
                    .arg(iowait)
                    .toLatin1());
    }
    // kB figures as /proc/meminfo gives them.
    void mem(std::uint64_t total, std::uint64_t anon, std::uint64_t shmem = 0, std::uint64_t unreclaim = 0,
             std::uint64_t zswap = 0) const
    {
        t.write(QStringLiteral("proc/meminfo"),
                QStringLiteral("MemTotal: %1 kB\nMemFree: 1 kB\nAnonPages: %2 kB\nShmem: %3 kB\n"
                               "SUnreclaim: %4 kB\nKernelStack: 0 kB\nPageTables: 0 kB\nZswap: %5 kB\n")
                    .arg(total)
                    .arg(anon)
                    .arg(shmem)
                    .arg(unreclaim)
                    .arg(zswap)
                    .toLatin1());
    }
    // Only hardware interfaces get a device folder; lo and docker0 are written without one and are
    // not counted.
    void nic(const QString& name, std::uint64_t rx, std::uint64_t tx, bool hardware = true) const
    {
        const QString dir = QStringLiteral("sys/class/net/") + name;
        t.write(dir + QStringLiteral("/statistics/rx_bytes"), QByteArray::number(rx) + '\n');
        t.write(dir + QStringLiteral("/statistics/tx_bytes"), QByteArray::number(tx) + '\n');
        if (hardware)
            t.mkdir(dir + QStringLiteral("/device"));
    }
    void dropNic(const QString& name) const
    {
        // Removing the folder makes the interface vanish between ticks.
        QDir(t.path(QStringLiteral("sys/class/net/") + name)).removeRecursively();
    }
    void battery(const QString& name, const QByteArray& uevent) const
    {
        t.write(QStringLiteral("sys/class/power_supply/%1/uevent").arg(name), uevent);
    }
    void dropBattery(const QString& name) const
    {
        QDir(t.path(QStringLiteral("sys/class/power_supply/") + name)).removeRecursively();
    }
};

// A settable time in seconds, starting at 1000, that tests move forward between ticks. fn captures
// this, so the Clock has to outlive the Monitor it is given to.
struct Clock {
    double now = 1000;
    std::function<double()> fn()
    {
        return [this] { return now; };
    }
};

// One tick, then wait until its sensor read has been published.
void tickAndSettle(Monitor& m)
{
    m.tick();
    // Polls until the tick's sensor read is no longer in flight; on a timeout the ASSERT ends only
    // this helper.
    ASSERT_TRUE(waitUntil([&] { return !m.sensorBusy(); }));
}

std::shared_ptr<FakeSensors> fakeSensors()
{
    return std::make_shared<FakeSensors>();
}

} // namespace

TEST(Monitor, BeforeAndAfterTheFirstTick)
{
    Machine pc;
    pc.stat(100, 0, 50, 850);
    pc.mem(1'000'000, 200'000, 50'000, 10'000, 40'000);
    pc.nic(QStringLiteral("eth0"), 1000, 2000);
    pc.nic(QStringLiteral("wlan0"), 5'000'000, 100);
    pc.nic(QStringLiteral("lo"), 9'000'000'000, 9'000'000'000, false);
    pc.battery(QStringLiteral("BAT0"), "POWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_STATUS=Discharging\n"
                                       "POWER_SUPPLY_ENERGY_NOW=30000000\nPOWER_SUPPLY_ENERGY_FULL=40000000\n"
                                       "POWER_SUPPLY_POWER_NOW=9000000\n");
    pc.t.write(QStringLiteral("sys/class/hwmon/hwmon0/name"), "coretemp\n");
    pc.t.write(QStringLiteral("sys/class/hwmon/hwmon0/temp1_label"), "Package id 0\n");
    pc.t.write(QStringLiteral("sys/class/hwmon/hwmon0/temp1_input"), "61500\n");
    pc.t.write(QStringLiteral("sys/class/hwmon/hwmon1/name"), "dell_smm\n");
    pc.t.write(QStringLiteral("sys/class/hwmon/hwmon1/fan1_input"), "2400\n");

    Monitor m(Monitor::Sources{pc.root(), {}, {}, {}});
    // A MemTotal of 1,000,000 kB is about 0.95 GiB, which rounds up to 1 GiB.
    EXPECT_EQ(m.ramTotal(), 1ull << 30); // installed: MemTotal up to a whole GiB, read at creation
    EXPECT_EQ(m.ramUsed(), 0u);
    EXPECT_EQ(m.tempSource(), QString());
    EXPECT_FALSE(m.batteryPercent());
    EXPECT_EQ(m.ssdTotal(), 0);
    EXPECT_EQ(m.menuTitle(), QStringLiteral("CPU 0%"));

    tickAndSettle(m);
    EXPECT_EQ(m.tickCount(), 1);
    EXPECT_EQ(m.cpu(), 0.0); // a baseline only
    EXPECT_TRUE(m.cpuHistory().isEmpty());
    EXPECT_EQ(m.netDown(), 0.0);
    EXPECT_EQ(m.netUp(), 0.0);
    EXPECT_TRUE(m.downHistory().isEmpty());
    EXPECT_TRUE(m.upHistory().isEmpty());
    EXPECT_EQ(m.netIface(), QStringLiteral("wlan0")); // loopback is never counted

    // App memory is AnonPages plus Shmem, 200,000 + 50,000 = 250,000 kB.
    EXPECT_EQ(m.ramApp(), 250'000u * 1024);
    EXPECT_EQ(m.ramWired(), 10'000u * 1024);
    EXPECT_EQ(m.ramCompressed(), 40'000u * 1024);
    // Used memory is app + wired + compressed, 250,000 + 10,000 + 40,000 = 300,000 kB, given in
    // bytes.
    EXPECT_EQ(m.ramUsed(), 300'000u * 1024);
    EXPECT_EQ(m.ramHistory(), QList<double>{300'000.0 * 1024 / kGiB}); // a share of the installed memory

    // temp1_input holds millidegrees, so 61500 reads as 61.5 °C, and the source is the hwmon name
    // and label.
    EXPECT_EQ(m.tempC(), 61.5);
    EXPECT_EQ(m.tempSource(), QStringLiteral("coretemp Package id 0"));
    EXPECT_EQ(m.tempHistory(), QList<double>{61.5});
    EXPECT_EQ(m.fanRPM(), 2400);
    // ENERGY_NOW over ENERGY_FULL gives 30,000,000 / 40,000,000 = 75 %.
    EXPECT_EQ(m.batteryPercent(), 75);
    EXPECT_FALSE(m.batteryCharging());
    EXPECT_EQ(m.batteryMinutesLeft(), 200); // 30 Wh at 9 W
    EXPECT_GT(m.ssdTotal(), 0);
    EXPECT_LE(m.ssdFree(), m.ssdTotal());
    // The title rounds 61.5 to 62.
    EXPECT_EQ(m.menuTitle(), QStringLiteral("CPU 0% · 62°"));
}

TEST(Monitor, SecondTickGivesRates)
{
    Machine pc;
    Clock clock;
    pc.stat(100, 5, 50, 850);
    pc.mem(1000, 100);
    pc.nic(QStringLiteral("eth0"), 1000, 2000);
    pc.nic(QStringLiteral("wlan0"), 50'000, 100);
    Monitor m(Monitor::Sources{pc.root(), {}, fakeSensors(), clock.fn()});
    tickAndSettle(m);

    // The changes are user 30, nice 0, system 10 and idle 60, so 40 busy of 100 gives 0.4.
    pc.stat(130, 5, 60, 910); // 40 busy of 100
    pc.nic(QStringLiteral("eth0"), 5000, 3000);
    pc.nic(QStringLiteral("wlan0"), 66'000, 100);
    clock.now += 2;
    tickAndSettle(m);
    EXPECT_DOUBLE_EQ(m.cpu(), 0.4);
    EXPECT_EQ(m.cpuHistory(), QList<double>{0.4});
    EXPECT_DOUBLE_EQ(m.netDown(), 10'000); // (4000 + 16000) / 2 s
    // Only eth0 sent more: 1000 bytes over 2 s is 500.
    EXPECT_DOUBLE_EQ(m.netUp(), 500);
    EXPECT_EQ(m.downHistory(), QList<double>{10'000});
    EXPECT_EQ(m.upHistory(), QList<double>{500});
    EXPECT_EQ(m.ramHistory().size(), 2);

    // A quicker second sample counts as 0.1 s; nothing moved leaves the load as it was.
    pc.nic(QStringLiteral("eth0"), 5100, 3000);
    // 0.01 s is raised to 0.1 s, so eth0's 100 new bytes read as 1000 B/s.
    clock.now += 0.01;
    tickAndSettle(m);
    EXPECT_DOUBLE_EQ(m.netDown(), 1000);
    // The processor counters did not move, so the load stays at 0.4 and no entry is pushed, while
    // the network history still grows.
    EXPECT_DOUBLE_EQ(m.cpu(), 0.4);
    EXPECT_EQ(m.cpuHistory().size(), 1);
    EXPECT_EQ(m.downHistory().size(), 2);
}

TEST(Monitor, CountersThatWrapAppearOrVanish)
{
    Machine pc;
    Clock clock;
    pc.stat(1, 0, 1, 1);
    // Both counters start just under 2^32.
    pc.nic(QStringLiteral("eth0"), 4'294'967'000, 4'294'966'000);
    Monitor m(Monitor::Sources{pc.root(), {}, fakeSensors(), clock.fn()});
    m.tick();

    struct Step {
        const char* what;
        std::function<void()> change;
        double down;
        double up;
        const char* iface;
    };
    const Step steps[] = {
        {"a 32-bit counter wraps; a new interface brings its old total",
         [&] {
             // eth0 rx falling from near 2^32 to 500 counts as nothing and becomes the new
             // baseline. tx adds 200 bytes over 2 s, which is 100 B/s. usb0's first totals are
             // only a baseline.
             pc.nic(QStringLiteral("eth0"), 500, 4'294'966'200);
             pc.nic(QStringLiteral("usb0"), 1'000'000'000'000, 7);
         },
         0, 100, "usb0"},
        {"both grow from their new baselines",
         [&] {
             // eth0 rx adds 2000 and usb0 rx adds 6000, so 8000 bytes over 2 s is 4000; only eth0
             // tx moves, by 200.
             pc.nic(QStringLiteral("eth0"), 2500, 4'294'966'400);
             pc.nic(QStringLiteral("usb0"), 1'000'000'006'000, 7);
         },
         4000, 100, "usb0"},
        {"one vanishes",
         [&] {
             // With usb0 gone, only eth0's rx gain of 1000 counts, which is 500 B/s.
             pc.dropNic(QStringLiteral("usb0"));
             pc.nic(QStringLiteral("eth0"), 3500, 4'294'966'400);
         },
         500, 0, "eth0"},
        {"the counters are reset when the link restarts", [&] { pc.nic(QStringLiteral("eth0"), 10, 20); }, 0,
         0, "eth0"},
        {"only virtual interfaces are left",
         [&] {
             // Neither lo nor docker0 has a device folder, so no interface is named and both rates
             // are 0.
             pc.dropNic(QStringLiteral("eth0"));
             pc.nic(QStringLiteral("lo"), 5, 5, false);
             pc.nic(QStringLiteral("docker0"), 9'000'000, 9'000'000, false);
         },
         0, 0, ""},
    };
    for (const Step& s : steps) {
        s.change();
        clock.now += 2;
        m.tick();
        EXPECT_DOUBLE_EQ(m.netDown(), s.down) << s.what;
        EXPECT_DOUBLE_EQ(m.netUp(), s.up) << s.what;
        EXPECT_EQ(m.netIface(), QString::fromLatin1(s.iface)) << s.what;
    }
    // Every step after the baseline tick pushed a network entry, including steps with zero rates.
    EXPECT_EQ(m.downHistory().size(), qsizetype(std::size(steps)));
    // Lets the last sensor read finish before the monitor is destroyed.
    ASSERT_TRUE(waitUntil([&] { return !m.sensorBusy(); }));
}

TEST(Monitor, ProcessorCountersThatGoBack)
{
    Machine pc;
    pc.stat(100, 0, 100, 800);
    Monitor m(Monitor::Sources{pc.root(), {}, fakeSensors(), {}});
    m.tick();
    struct {
        const char* what;
        std::uint64_t user, system, idle;
        double cpu;
        qsizetype history;
    } steps[] = {
        {"user time went back: that state adds nothing", 90, 130, 850, 30.0 / 80.0, 1},
        {"everything went back: nothing to measure, the load stays", 10, 10, 10, 30.0 / 80.0, 1},
        {"counting on from the new baseline", 10, 10, 20, 0.0, 2},
        {"idle went back: never above 1", 40, 10, 0, 1.0, 3},
    };
    // Step one: user falls by 10 and adds 0, system rises 30 and idle 50, so 30 busy of 80. Step
    // two: every counter fell, the total change is 0, and the load and history stay. Step three:
    // from the new baseline only idle rises, by 10, giving 0. Step four: user rises 30 and the
    // fallen idle counts as 0, so 30 of 30 gives 1.
    for (const auto& s : steps) {
        pc.stat(s.user, 0, s.system, s.idle);
        m.tick();
        EXPECT_DOUBLE_EQ(m.cpu(), s.cpu) << s.what;
        EXPECT_EQ(m.cpuHistory().size(), s.history) << s.what;
    }
    ASSERT_TRUE(waitUntil([&] { return !m.sensorBusy(); }));
}

TEST(Monitor, MissingSourcesChangeNothing)
{
    Machine pc;
    // The volume path names a folder that does not exist, so the disk size stays 0.
    Monitor m(Monitor::Sources{pc.root(), pc.t.path(QStringLiteral("no-volume")), {}, {}});
    // There is no meminfo at creation, so the installed total is 0.
    EXPECT_EQ(m.ramTotal(), 0u);
    for (int i = 0; i < 3; ++i)
        tickAndSettle(m);
    EXPECT_EQ(m.cpu(), 0.0);
    EXPECT_TRUE(m.cpuHistory().isEmpty());
    EXPECT_EQ(m.ramUsed(), 0u);
    EXPECT_TRUE(m.ramHistory().isEmpty());
    EXPECT_EQ(m.netIface(), QString());
    EXPECT_TRUE(m.downHistory().isEmpty());
    EXPECT_FALSE(m.tempC());
    EXPECT_TRUE(m.tempHistory().isEmpty());
    EXPECT_EQ(m.tempSource(), QString());
    EXPECT_FALSE(m.fanRPM());
    EXPECT_FALSE(m.batteryPercent());
    EXPECT_EQ(m.ssdTotal(), 0);

    // Memory shows up later (the total was unknown at creation: the share is taken of 1 byte).
    pc.mem(1000, 1);
    tickAndSettle(m);
    // AnonPages of 1 kB is 1024 bytes.
    EXPECT_EQ(m.ramUsed(), 1024u);
    EXPECT_EQ(m.ramHistory(), QList<double>{1024.0});
}

TEST(Monitor, HistoriesKeepTheLast150)
{
    Machine pc;
    pc.mem(1'000'000, 0);
    Monitor m(Monitor::Sources{pc.root(), {}, fakeSensors(), {}});
    // Ticks historyLength + 1 times with AnonPages from 0 to 150 kB; memory is pushed from the
    // first tick on, so the oldest of these entries is dropped.
    for (int i = 0; i <= Monitor::historyLength; ++i) {
        pc.mem(1'000'000, i);
        m.tick();
    }
    ASSERT_EQ(m.ramHistory().size(), Monitor::historyLength);
    EXPECT_DOUBLE_EQ(m.ramHistory().front(), 1024.0 / kGiB); // the value of tick 0 is gone
    EXPECT_DOUBLE_EQ(m.ramHistory().back(), 150.0 * 1024 / kGiB);
    EXPECT_TRUE(m.cpuHistory().isEmpty()); // no processor figures: nothing pushed
    ASSERT_TRUE(waitUntil([&] { return !m.sensorBusy(); }));
}

TEST(Monitor, BatteryEveryFifthTick)
{
    Machine pc;
    const QByteArray half =
        "POWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_STATUS=Charging\nPOWER_SUPPLY_CAPACITY=50\n";
    pc.battery(QStringLiteral("BAT0"), half);
    // A battery with device scope is not used, so its 3 % is never shown.
    pc.battery(QStringLiteral("hid-mouse-battery"), "POWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_SCOPE=Device\n"
                                                    "POWER_SUPPLY_CAPACITY=3\n");
    Monitor m(Monitor::Sources{pc.root(), {}, fakeSensors(), {}});
    tickAndSettle(m);
    EXPECT_EQ(m.batteryPercent(), 50);
    EXPECT_TRUE(m.batteryCharging());
    EXPECT_FALSE(m.batteryMinutesLeft());

    pc.battery(QStringLiteral("BAT0"), "POWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_STATUS=Discharging\n"
                                       "POWER_SUPPLY_CAPACITY=80\nPOWER_SUPPLY_TIME_TO_EMPTY_NOW=3600\n");
    // Ticks 1 to 4 do not read the battery, so the old 50 stays until tick 5 reads it again.
    for (int tick = 1; tick < 5; ++tick) {
        tickAndSettle(m);
        EXPECT_EQ(m.batteryPercent(), 50) << tick;
    }
    tickAndSettle(m); // tick 5
    EXPECT_EQ(m.batteryPercent(), 80);
    EXPECT_FALSE(m.batteryCharging());
    // TIME_TO_EMPTY_NOW of 3600 s gives 60 minutes.
    EXPECT_EQ(m.batteryMinutesLeft(), 60);

    // The battery is taken out: only the peripheral's is left. The charge is unknown; the other
    // two figures stay as they were.
    pc.dropBattery(QStringLiteral("BAT0"));
    // Tick 10 is the next battery read, and it finds only the device-scope battery.
    for (int tick = 6; tick <= 10; ++tick)
        tickAndSettle(m);
    EXPECT_FALSE(m.batteryPercent());
    EXPECT_EQ(m.batteryMinutesLeft(), 60);
}

TEST(Monitor, TemperatureFromTheSensorQueue)
{
    Machine pc;
    pc.stat(1, 0, 0, 7);
    auto hw = fakeSensors();
    // The fake SMC reports the key TC0E, which becomes the source SMC TC0E.
    hw->smc = {{"TC0E", 60.5}};
    hw->fan = 1850;
    Monitor m(Monitor::Sources{pc.root(), {}, hw, {}});
    QList<std::optional<double>> seenByHook;
    m.setOnTick([&] { seenByHook.append(m.tempC()); });

    tickAndSettle(m);
    EXPECT_EQ(m.tempC(), 60.5);
    EXPECT_EQ(m.tempSource(), QStringLiteral("SMC TC0E"));
    EXPECT_EQ(m.fanRPM(), 1850);

    pc.stat(2, 0, 0, 14); // 1 busy of 8
    hw->smc = {};
    // A fan reading of 20000 is not published, and an empty SMC gives no temperature.
    hw->fan = 20000;
    tickAndSettle(m);
    // 1 busy of 8 is 12.5 %, shown as 13 %.
    EXPECT_EQ(m.menuTitle(), QStringLiteral("CPU 13%"));
    EXPECT_FALSE(m.tempC());
    EXPECT_FALSE(m.fanRPM());
    EXPECT_EQ(m.tempHistory(), QList<double>{60.5}); // a read with nothing adds nothing

    hw->smc = {{"TC0E", 60.5}};
    tickAndSettle(m);
    EXPECT_EQ(m.menuTitle(), QStringLiteral("CPU 13% · 61°"));
    EXPECT_EQ(m.tempHistory(), (QList<double>{60.5, 60.5}));
    // The hook runs inside the tick, before that tick's read comes back.
    ASSERT_EQ(seenByHook.size(), 3);
    EXPECT_EQ(seenByHook[0], std::nullopt);
    EXPECT_EQ(seenByHook[1], 60.5);
    EXPECT_EQ(seenByHook[2], std::nullopt);
}

TEST(Monitor, OneSensorReadAtATime)
{
    Machine pc;
    // The fake read blocks on this semaphore until it is released, which keeps the first read in
    // flight.
    QSemaphore gate;
    auto hw = fakeSensors();
    hw->gate = &gate;
    hw->fan = 1000;
    {
        Monitor m(Monitor::Sources{pc.root(), {}, hw, {}});
        m.tick();
        EXPECT_TRUE(m.sensorBusy());
        m.tick();
        m.tick();
        // Ticks still count while a read is busy.
        EXPECT_EQ(m.tickCount(), 3);
        gate.release();
        ASSERT_TRUE(waitUntil([&] { return !m.sensorBusy(); }));
        EXPECT_EQ(hw->reads.load(), 1); // ticks 1 and 2 skipped the read
        EXPECT_EQ(m.fanRPM(), 1000);

        // The monitor goes away with a read in flight: the late result is dropped.
        m.tick();
        EXPECT_TRUE(m.sensorBusy());
    }
    // The second read is let finish only after the monitor is gone, and processEvents then runs
    // any queued events with no monitor left.
    gate.release();
    EXPECT_TRUE(waitUntil([&] { return hw->reads.load() == 2; }));
    QCoreApplication::processEvents();
}

TEST(Monitor, StartTicksAtOnceThenOnTheTimer)
{
    Machine pc;
    Monitor m(Monitor::Sources{pc.root(), {}, fakeSensors(), {}});
    int hooks = 0;
    m.setOnTick([&] {
        ++hooks;
        EXPECT_EQ(m.tickCount(), hooks); // the count is raised before the hook
    });
    // A 0.02 s interval; start ticks once straight away, so the count is 1 before any timer fires.
    m.start(0.02);
    EXPECT_EQ(m.tickCount(), 1);
    EXPECT_TRUE(waitUntil([&] { return m.tickCount() >= 4; }));
    m.start(10); // replaces the timer: one tick now, the next in 10 s
    const int after = m.tickCount();
    // 100 ms with events processed is far short of 10 s, so the count must not move.
    QThread::msleep(100);
    QCoreApplication::processEvents();
    EXPECT_EQ(m.tickCount(), after);
    EXPECT_TRUE(waitUntil([&] { return !m.sensorBusy(); }));
}
