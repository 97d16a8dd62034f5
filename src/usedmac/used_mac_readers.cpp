/*
 * Builds the reader set for a machine under root. Each probe lambda captures root by value, so the
 * readers stay valid after the caller's string is gone.
 */
#include "usedmac/used_mac_readers.h"

#include "usedmac/bluetooth_probe.h"
#include "usedmac/usb_probe.h"
#include "usedmac/wifi_probe.h"

#include <QDir>
#include <QPointer>
#include <QTimer>

UsedMacReaders UsedMacReaders::system(const QString& root)
{
    UsedMacReaders r;
    r.lock = [](const std::optional<QString>&) { return LockStatus{}; };
    r.security = [](bool mdmSigns, const QString&) {
        SecurityStatus s;
        s.mdmSigns = mdmSigns;
        return s;
    };
    r.bluetooth = [root] { return BluetoothProbe::read(runTool, root); };
    r.usb = [root] { return UsbProbe::devices(root); };
    r.adapter = [root] { return PowerProbe::adapter(root); };
    r.wifi = [root] { return WifiProbe::read(root); };
    r.capture = [](QObject* context, std::function<void(CapturePresence)> done) {
        // A zero-delay single shot answers on a later event-loop turn, and Qt drops the call if
        // context is destroyed first.
        QTimer::singleShot(0, context, [done = std::move(done)] { done(readCapturePresence()); });
    };
    r.temperature = [] { return std::optional<double>(); };
    r.now = [] { return QDateTime::currentDateTime(); };
    r.home = QDir::homePath();
    return r;
}
