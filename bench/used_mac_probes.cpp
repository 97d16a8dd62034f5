// The ports and wireless steps read on the main thread every 2 s: refreshPorts (USB devices and the
// power adapter) on a generated tree of 30 USB devices and three power supplies, and the Wi‑Fi
// reading on a tree with a wired and a wireless interface. Each must stay well under 1 ms. The
// *_thisMachine cases read the running machine.
#include "usedmac/power_probe.h"
#include "usedmac/usb_probe.h"
#include "usedmac/used_mac_model.h"
#include "usedmac/wifi_probe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Creates the parent folders first: section(u'/', 0, -2) drops the last segment, so
// ".../usb1/product" gives ".../usb1". The text gets a trailing newline, as sysfs values have. If
// the open fails, nothing is written and no error is reported.
void put(const QString& path, const QByteArray& text)
{
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text + '\n');
}

// A laptop with a dock: 30 USB devices behind two buses (with their root hubs and interfaces),
// a battery, a mains adapter and a USB-C power delivery port.
QString fixture()
{
    // Static, so the tree lives until the program exits and all the fixture benchmarks share it.
    // The lambda runs only once, on the first call.
    static QTemporaryDir d;
    static const bool built = [] {
        // Paths copy the sysfs layout under the temporary root, so probes given this root read the
        // fixture instead of the machine.
        const QString usb = d.path() + QStringLiteral("/sys/bus/usb/devices/");
        // Each bus has a root hub entry and an interface entry named "N-0:1.0".
        for (int bus = 1; bus <= 2; ++bus) {
            put(usb + QStringLiteral("usb%1/product").arg(bus), "xHCI Host Controller");
            put(usb + QStringLiteral("%1-0:1.0/bInterfaceClass").arg(bus), "09");
        }
        for (int i = 0; i < 30; ++i) {
            // Bus 1 + i % 2, port 1 + i / 10, sub-port i % 10. For i = 13 this gives "2-2.3", and
            // for i = 29 it gives "2-3.9". All 30 names differ.
            const QString entry = QStringLiteral("%1-%2.%3").arg(1 + i % 2).arg(1 + i / 10).arg(i % 10);
            // Names repeat every 12 devices, so several devices share a name. All of them also
            // share the same vendor and product ids.
            put(usb + entry + QStringLiteral("/product"), QStringLiteral("Device %1").arg(i % 12).toUtf8());
            put(usb + entry + QStringLiteral("/idVendor"), "05ac");
            put(usb + entry + QStringLiteral("/idProduct"), "0250");
            put(usb + entry + QStringLiteral(":1.0/bInterfaceClass"), "03");
        }
        // Three supplies, each as one uevent file of KEY=VALUE lines.
        const QString ps = d.path() + QStringLiteral("/sys/class/power_supply/");
        put(ps + QStringLiteral("BAT0/uevent"),
            "POWER_SUPPLY_NAME=BAT0\nPOWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_STATUS=Charging\n"
            "POWER_SUPPLY_PRESENT=1\nPOWER_SUPPLY_CAPACITY=81\nPOWER_SUPPLY_ENERGY_FULL=50000000");
        put(ps + QStringLiteral("AC/uevent"),
            "POWER_SUPPLY_NAME=AC\nPOWER_SUPPLY_TYPE=Mains\nPOWER_SUPPLY_ONLINE=1");
        put(ps + QStringLiteral("ucsi-source-psy-USBC000:001/uevent"),
            "POWER_SUPPLY_NAME=ucsi-source-psy-USBC000:001\nPOWER_SUPPLY_TYPE=USB\nPOWER_SUPPLY_ONLINE=2\n"
            "POWER_SUPPLY_VOLTAGE_NOW=20000000\nPOWER_SUPPLY_CURRENT_MAX=3250000");
        // Three interfaces. Only wlp2s0 has an operstate, a wireless folder and rfkill switches.
        const QString net = d.path() + QStringLiteral("/sys/class/net/");
        put(net + QStringLiteral("enp3s0/flags"), "0x1003");
        put(net + QStringLiteral("lo/flags"), "0x9");
        put(net + QStringLiteral("wlp2s0/flags"), "0x1003");
        put(net + QStringLiteral("wlp2s0/operstate"), "up");
        QDir().mkpath(net + QStringLiteral("wlp2s0/wireless"));
        put(net + QStringLiteral("wlp2s0/phy80211/rfkill1/soft"), "0");
        put(net + QStringLiteral("wlp2s0/phy80211/rfkill1/hard"), "0");
        return true;
    }();
    // Only the lambda's side effect matters; this silences the unused-variable warning.
    Q_UNUSED(built);
    return d.path();
}

void portsOn(benchmark::State& state, const QString& root)
{
    // One refresh before the loop keeps the first read out of the timing. The counter then reports
    // how many devices the last refresh found.
    UsedMacModel model(UsedMacReaders::system(root));
    model.refreshPorts();
    for (auto _ : state)
        model.refreshPorts();
    state.counters["devices"] = static_cast<double>(model.usbNow().size());
}

void usbOn(benchmark::State& state, const QString& root)
{
    // DoNotOptimize keeps the result from being discarded, so every round really reads the tree.
    for (auto _ : state)
        benchmark::DoNotOptimize(UsbProbe::devices(root));
}

void adapterOn(benchmark::State& state, const QString& root)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PowerProbe::adapter(root));
}

void wifiOn(benchmark::State& state, const QString& root)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(WifiProbe::read(root));
}

void refreshPorts_fixture(benchmark::State& state)
{
    portsOn(state, fixture());
}
void usb_fixture(benchmark::State& state)
{
    usbOn(state, fixture());
}
void adapter_fixture(benchmark::State& state)
{
    adapterOn(state, fixture());
}
// "/" reads the running machine's own tree, so the figures depend on its hardware.
void refreshPorts_thisMachine(benchmark::State& state)
{
    portsOn(state, QStringLiteral("/"));
}
void wifi_fixture(benchmark::State& state)
{
    wifiOn(state, fixture());
}
void wifi_thisMachine(benchmark::State& state)
{
    wifiOn(state, QStringLiteral("/"));
}

BENCHMARK(refreshPorts_fixture)->Unit(benchmark::kMicrosecond);
BENCHMARK(usb_fixture)->Unit(benchmark::kMicrosecond);
BENCHMARK(adapter_fixture)->Unit(benchmark::kMicrosecond);
BENCHMARK(refreshPorts_thisMachine)->Unit(benchmark::kMicrosecond);
BENCHMARK(wifi_fixture)->Unit(benchmark::kMicrosecond);
BENCHMARK(wifi_thisMachine)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // No widgets are made, so a core application is enough.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
