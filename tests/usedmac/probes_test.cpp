/*
 * Tests the hardware probes against fake system folders built in a TempTree and against scripted
 * tool runs. Covers USB listing and new-device detection, charger texts, Bluetooth state from a
 * profiler report or from the system's adapter folders, Wi-Fi state of the first wireless network
 * interface, and camera and microphone presence. Every probe takes a root folder, so each case
 * builds only the files it needs. ToolRunner lambdas return fixed ToolResults instead of running a
 * program, and some of them also assert how they were called.
 */
#include "platform/capture_devices.h"
#include "platform/system_reports.h"
#include "usedmac/bluetooth_probe.h"
#include "usedmac/power_probe.h"
#include "usedmac/usb_probe.h"
#include "usedmac/wifi_probe.h"

#include "foundation/lang.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// A USB device folder with its attribute files (none when product and ids are all null).
void usbDevice(const TempTree& t, const QString& entry, const QByteArray& product,
               const char* vendor = "05ac", const char* model = "0250")
{
    // Paths are relative to the tree's root, laid out like the system device folders the probe
    // reads under its root.
    const QString dir = QStringLiteral("sys/bus/usb/devices/") + entry;
    t.mkdir(dir);
    // A null product writes no file at all, while an empty or blank one still writes one; each
    // value ends in a newline as the system's attribute files do.
    if (!product.isNull())
        t.write(dir + QStringLiteral("/product"), product + '\n');
    if (vendor)
        t.write(dir + QStringLiteral("/idVendor"), QByteArray(vendor) + '\n');
    if (model)
        t.write(dir + QStringLiteral("/idProduct"), QByteArray(model) + '\n');
}

ToolRunner recorded(const QString& fixture, int code = 0)
{
    const QString out = QString::fromUtf8(readAll(fixturePath(fixture)));
    // The runner asserts the exact tool path, arguments and 20-second time-out, then returns the
    // recorded text with the chosen exit code.
    return [out, code](const QString& path, const QStringList& args, double timeout) {
        EXPECT_EQ(path, QStringLiteral("/usr/sbin/system_profiler"));
        EXPECT_EQ(args, (QStringList{QStringLiteral("SPBluetoothDataType"), QStringLiteral("-json")}));
        EXPECT_EQ(timeout, 20);
        return ToolResult{code, out, {}};
    };
}

// Exit code -1 and no output, used for a tool that could not be run at all.
const ToolRunner noTool = [](const QString&, const QStringList&, double) { return ToolResult{-1, {}, {}}; };

using BS = BluetoothReading::State;
using WS = WifiReading::State;

} // namespace

TEST(UsbProbe, ReadsDevicesOnlyFromTheBus)
{
    TempTree t;
    // Neither this root hub nor the hub's interface folder appears in the expected list.
    usbDevice(t, QStringLiteral("usb1"), "xHCI Host Controller", "1d6b", "0002"); // a root hub
    usbDevice(t, QStringLiteral("1-1"), "USB2.0 Hub");
    usbDevice(t, QStringLiteral("1-1:1.0"), QByteArray(), nullptr, nullptr); // the hub's interface
    usbDevice(t, QStringLiteral("1-1.1"), "Magic Keyboard");
    usbDevice(t, QStringLiteral("1-1.2"), "Ultra USB 3.0");
    usbDevice(t, QStringLiteral("1-1.3"), "Ultra USB 3.0");
    // With no product name, the device is listed by its vendor and product ids as
    // "vendor:product".
    usbDevice(t, QStringLiteral("2-1"), QByteArray(), "046d", "c52b");   // no product name
    // The two bytes that are not valid UTF-8 each become U+FFFD in the listed name.
    usbDevice(t, QStringLiteral("2-2"), QByteArray("Th\xff\xfe Disk"));  // not UTF-8
    usbDevice(t, QStringLiteral("2-3"), QByteArray(), nullptr, nullptr); // gone while read
    // A product name of only spaces falls back to the ids, like a missing one.
    usbDevice(t, QStringLiteral("2-4"), "   ", "0781", "5581");          // a blank product

    // The list is sorted, so ids come before names, and both identical "Ultra USB 3.0" devices are
    // kept.
    EXPECT_EQ(UsbProbe::devices(t.root()),
              (QStringList{QStringLiteral("046d:c52b"), QStringLiteral("0781:5581"),
                           QStringLiteral("Magic Keyboard"), QStringLiteral("Th\uFFFD\uFFFD Disk"),
                           QStringLiteral("USB2.0 Hub"), QStringLiteral("Ultra USB 3.0"),
                           QStringLiteral("Ultra USB 3.0")}));

    // A root with no device folder gives an empty list rather than a failure.
    EXPECT_TRUE(UsbProbe::devices(t.path(QStringLiteral("nothing-here"))).isEmpty());
}

TEST(UsbProbe, TheHostsOwnDevicesAreNotListed)
{
    const QStringList raw = {QStringLiteral("USB3.0 Hub Simulation"),
                             QStringLiteral("Root Hub"),
                             QStringLiteral("Apple T2 Controller"),
                             QStringLiteral("iBridge ROOT HUB"),
                             QStringLiteral("zebra"),
                             QStringLiteral("Hub"),
                             QStringLiteral("Apple Internal Keyboard")};
    // The host's own hubs and controllers shown here are dropped; a plain "Hub" stays, and the
    // rest come back sorted.
    EXPECT_EQ(UsbProbe::listed(raw), (QStringList{QStringLiteral("Apple Internal Keyboard"),
                                                  QStringLiteral("Hub"), QStringLiteral("zebra")}));
}

TEST(UsbProbe, NewDevicesAreAMultisetDifference)
{
    const QString k = QStringLiteral("Keyboard");
    const QString d = QStringLiteral("Disk");
    struct Case {
        const char* name;
        QStringList baseline;
        QStringList now;
        QStringList fresh;
    };
    // Each baseline entry cancels one equal entry in the current list. So {k, k} against {k, k, k,
    // d} leaves {k, d}, and unplugged devices never show up as anything.
    const Case cases[] = {
        {"a third keyboard and a disk", {k, k}, {k, k, k, d}, {k, d}},
        {"empty baseline: everything is new", {}, {d, k}, {d, k}},
        {"unplugged and plugged back", {k, d}, {d, k}, {}},
        {"one of two unplugged", {k, k}, {k}, {}},
        {"nothing now", {k}, {}, {}},
    };
    // SCOPED_TRACE puts the case name on any failure inside the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UsbProbe::newDevices(c.baseline, c.now), c.fresh);
    }
}

TEST(PowerProbe, AdapterTexts)
{
    // Selects the non-English texts for the expectations; it is set back at the end so later tests
    // start from the same language.
    Lang::setEn(false);
    struct Case {
        const char* name;
        std::optional<PlistValue> details;
        QString text;
    };
    // Only an integer Watts adds the " · N W" suffix; a real, a text value or no Watts at all give
    // the plain charging text.
    const Case cases[] = {
        {"no adapter", std::nullopt,
         QStringLiteral("Không thấy bộ sạc (máy để bàn không dùng sạc, hoặc chưa cắm).")},
        {"96 W", PlistValue(PlistValue::Dict{{QStringLiteral("Watts"), 96}}),
         QStringLiteral("Đang nhận sạc · 96 W")},
        {"watts as a real", PlistValue(PlistValue::Dict{{QStringLiteral("Watts"), 60.5}}),
         QStringLiteral("Đang nhận sạc")},
        {"watts as text", PlistValue(PlistValue::Dict{{QStringLiteral("Watts"), "96"}}),
         QStringLiteral("Đang nhận sạc")},
        {"only a name", PlistValue(PlistValue::Dict{{QStringLiteral("Name"), "USB-C"}}),
         QStringLiteral("Đang nhận sạc")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PowerProbe::fromDetails(c.details).text(), c.text);
    }
    // adapterText reads the adapter from a recorded system folder, which yields 65 W.
    EXPECT_EQ(PowerProbe::adapterText(fixturePath(QStringLiteral("linux/xps_nvme"))),
              QStringLiteral("Đang nhận sạc · 65 W"));
    Lang::setEn(true);
    // With English selected, the same missing adapter reads in English.
    EXPECT_EQ(PowerProbe::fromDetails(std::nullopt).text(),
              QStringLiteral("No charger found (a desktop computer uses none, or it is not plugged in)."));
    Lang::setEn(false);
}

TEST(BluetoothProbe, RecordedProfilerReports)
{
    struct Case {
        const char* name;
        ToolRunner run;
        BluetoothReading reading;
    };
    // Exit code -2 with cut-off output: a run stopped by the time-out is unreadable even though
    // some text came back.
    const ToolRunner timedOut = [](const QString&, const QStringList&, double) {
        return ToolResult{
            -2,
            QString::fromUtf8(readAll(fixturePath(QStringLiteral("profiler/bluetooth_cut_off.txt")))),
            {}};
    };
    const auto json = [](const char* text) {
        return [t = QString::fromUtf8(text)](const QString&, const QStringList&, double) {
            return ToolResult{0, t, {}};
        };
    };
    // Unreadable covers any report without an object at the top or without a usable
    // SPBluetoothDataType entry. Once controller_properties is an object, a missing or non-text
    // state reads as off. A device_connected that is not a list counts no connections.
    const Case cases[] = {
        {"on, two connected",
         recorded(QStringLiteral("profiler/bluetooth_on_two_connected.json")),
         {BS::on, 2}},
        {"on, none connected",
         recorded(QStringLiteral("profiler/bluetooth_on_none_connected.json")),
         {BS::on, 0}},
        {"off", recorded(QStringLiteral("profiler/bluetooth_off.json")), {BS::off, 0}},
        {"exit code ignored", recorded(QStringLiteral("profiler/bluetooth_off.json"), 1), {BS::off, 0}},
        {"cut off by the time-out", timedOut, {BS::unreadable, 0}},
        {"no tool", noTool, {BS::unreadable, 0}},
        {"no report", json(R"({"SPUSBDataType": []})"), {BS::unreadable, 0}},
        {"empty report", json(R"({"SPBluetoothDataType": []})"), {BS::unreadable, 0}},
        {"entry not an object", json(R"({"SPBluetoothDataType": ["on"]})"), {BS::unreadable, 0}},
        {"controller properties not an object",
         json(R"({"SPBluetoothDataType": [{"controller_properties": ["attrib_on"]}]})"),
         {BS::unreadable, 0}},
        {"no state", json(R"({"SPBluetoothDataType": [{"controller_properties": {}}]})"), {BS::off, 0}},
        {"state of another kind",
         json(R"({"SPBluetoothDataType": [{"controller_properties": {"controller_state": 1}}]})"),
         {BS::off, 0}},
        {"connections not a list",
         json(R"({"SPBluetoothDataType": [{"controller_properties": {"controller_state": "attrib_on"},)"
              R"("device_connected": {"a": {}}}]})"),
         {BS::on, 0}},
        {"a list at the top", json(R"([{"SPBluetoothDataType": []}])"), {BS::unreadable, 0}},
    };
    // An empty tree gives the system-folder route nothing to find, so each reading here comes from
    // the runner alone.
    TempTree empty;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BluetoothProbe::read(c.run, empty.root()), c.reading);
    }
}

TEST(BluetoothProbe, ThisSystemsAdaptersAsAProfilerReport)
{
    struct Case {
        const char* name;
        std::function<void(const TempTree&)> build;
        BluetoothReading reading;
    };
    // Builds sys/class/bluetooth/<name> and, when soft is given, an rfkill3 switch with its soft
    // and hard block files.
    const auto adapter = [](const char* name, const char* soft, const char* hard) {
        return [=](const TempTree& t) {
            const QString dir = QStringLiteral("sys/class/bluetooth/") + QString::fromLatin1(name);
            t.mkdir(dir);
            if (soft) {
                t.write(dir + QStringLiteral("/rfkill3/soft"), QByteArray(soft) + '\n');
                t.write(dir + QStringLiteral("/rfkill3/hard"), QByteArray(hard) + '\n');
            }
        };
    };
    // Adds more entries beside the adapter, such as "hci0:11", which count as that adapter's
    // connections.
    const auto plus = [](const std::function<void(const TempTree&)>& a,
                         std::initializer_list<const char*> entries) {
        QStringList names;
        for (const char* e : entries)
            names.append(QString::fromLatin1(e));
        return [a, names](const TempTree& t) {
            a(t);
            for (const QString& n : names)
                t.mkdir(QStringLiteral("sys/class/bluetooth/") + n);
        };
    };
    // A missing or empty class folder is unreadable, and an adapter with no rfkill switch counts
    // as on. A block by either software or hardware means off, whatever connections exist, and
    // hci1's entries do not count for hci0.
    const Case cases[] = {
        {"no adapter", [](const TempTree&) {}, {BS::unreadable, 0}},
        {"an empty class folder",
         [](const TempTree& t) { t.mkdir(QStringLiteral("sys/class/bluetooth")); },
         {BS::unreadable, 0}},
        {"unblocked, two connections", plus(adapter("hci0", "0", "0"), {"hci0:11", "hci0:12"}), {BS::on, 2}},
        {"no rfkill switch", adapter("hci0", nullptr, nullptr), {BS::on, 0}},
        {"blocked by software", plus(adapter("hci0", "1", "0"), {"hci0:11"}), {BS::off, 0}},
        {"blocked by a hardware key", adapter("hci0", "0", "1"), {BS::off, 0}},
        {"another adapter's connections", plus(adapter("hci0", "0", "0"), {"hci1", "hci1:64"}), {BS::on, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree t;
        c.build(t);
        // noTool fails every run, so these readings come from the system folders.
        EXPECT_EQ(BluetoothProbe::read(noTool, t.root()), c.reading);
    }

    // The stand-in report has the profiler's shape.
    TempTree t;
    plus(adapter("hci0", "0", "0"), {"hci0:11"})(t);
    // SystemReports::bluetooth turns the same folders into a report with the profiler's shape, so
    // both routes can share one parser.
    const auto report = SystemReports::bluetooth(t.root());
    ASSERT_TRUE(report);
    const PlistValue& entry = (*report)["SPBluetoothDataType"].array()->first();
    EXPECT_EQ(*entry["controller_properties"]["controller_state"].text(), QStringLiteral("attrib_on"));
    EXPECT_EQ(entry["device_connected"].array()->size(), 1);
}

TEST(WifiProbe, TheFirstWirelessInterface)
{
    struct Case {
        const char* name;
        std::function<void(const TempTree&)> build;
        WifiReading reading;
    };
    // Builds sys/class/net/<name> with an optional wireless folder, flags, operstate, and an
    // rfkill switch under phy80211.
    const auto iface = [](const char* name, bool wireless, const char* flags, const char* operstate,
                          const char* soft = nullptr, const char* hard = "0") {
        return [=](const TempTree& t) {
            const QString dir = QStringLiteral("sys/class/net/") + QString::fromLatin1(name);
            t.mkdir(dir);
            if (wireless)
                t.mkdir(dir + QStringLiteral("/wireless"));
            if (flags)
                t.write(dir + QStringLiteral("/flags"), QByteArray(flags) + '\n');
            if (operstate)
                t.write(dir + QStringLiteral("/operstate"), QByteArray(operstate) + '\n');
            if (soft) {
                t.write(dir + QStringLiteral("/phy80211/rfkill1/soft"), QByteArray(soft) + '\n');
                t.write(dir + QStringLiteral("/phy80211/rfkill1/hard"), QByteArray(hard) + '\n');
            }
        };
    };
    // Runs two builders into one tree, to place several interfaces side by side.
    const auto both = [](const std::function<void(const TempTree&)>& a,
                         const std::function<void(const TempTree&)>& b) {
        return [a, b](const TempTree& t) {
            a(t);
            b(t);
        };
    };
    // Bit 0x1 of flags (the interface-up bit) decides on or off, whatever operstate says. Without
    // flags, operstate decides: dormant is on, down is off. Any rfkill block means off. The
    // interface name is reported only when on, and wired interfaces are passed over.
    const Case cases[] = {
        {"no network folder", [](const TempTree&) {}, {WS::noCard, {}}},
        {"wired only",
         both(iface("lo", false, "0x9", "unknown"), iface("enp3s0", false, "0x1003", "up")),
         {WS::noCard, {}}},
        {"up and joined", iface("wlp2s0", true, "0x1003", "up", "0"), {WS::on, QStringLiteral("wlp2s0")}},
        {"up, not joined", iface("wlp2s0", true, "0x1003", "down", "0"), {WS::on, QStringLiteral("wlp2s0")}},
        {"down", iface("wlp2s0", true, "0x1002", "down", "0"), {WS::off, {}}},
        {"blocked by software", iface("wlp2s0", true, "0x1003", "up", "1"), {WS::off, {}}},
        {"blocked by a hardware key", iface("wlp2s0", true, "0x1003", "down", "0", "1"), {WS::off, {}}},
        {"no flags, dormant", iface("wlan0", true, nullptr, "dormant"), {WS::on, QStringLiteral("wlan0")}},
        {"no flags, down", iface("wlan0", true, nullptr, "down"), {WS::off, {}}},
        {"after a wired one",
         both(iface("enp3s0", false, "0x1003", "up"), iface("wlan0", true, "0x1003", "up")),
         {WS::on, QStringLiteral("wlan0")}},
        {"found by its radio only",
         [](const TempTree& t) {
             // There is no wireless folder here; the phy80211 entry alone marks the interface as
             // wireless.
             t.write(QStringLiteral("sys/class/net/wlx00c0/phy80211/name"), "phy1\n");
             t.write(QStringLiteral("sys/class/net/wlx00c0/flags"), "0x1003\n");
         },
         {WS::on, QStringLiteral("wlx00c0")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree t;
        c.build(t);
        EXPECT_EQ(WifiProbe::read(t.root()), c.reading);
    }
}

TEST(CaptureDevices, MonitorSourcesAreNoMicrophones)
{
    const QByteArray cam = "/dev/video0";
    const QByteArray mic = "alsa_input.pci-0000_00_1f.3.analog-stereo";
    const QByteArray monitor = "alsa_output.pci-0000_00_1f.3.analog-stereo.monitor";
    // The first argument lists cameras and the second audio sources. A source ending in ".monitor"
    // is not a microphone, but a real one later in the list still counts.
    EXPECT_EQ(capturePresence({}, {}), (CapturePresence{false, false}));
    EXPECT_EQ(capturePresence({cam}, {monitor}), (CapturePresence{true, false}));
    EXPECT_EQ(capturePresence({}, {monitor, mic}), (CapturePresence{false, true}));
}
