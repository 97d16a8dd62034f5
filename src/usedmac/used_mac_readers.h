#pragma once

#include "platform/capture_devices.h"
#include "security/lock_status.h"
#include "security/security_status.h"
#include "usedmac/power_probe.h"
#include "usedmac/wireless_reading.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Everything the inspection reads of the machine; system() reads the running one, tests hand in
// fakes.
struct UsedMacReaders {
    // Blocking, run on background threads.
    std::function<LockStatus(const std::optional<QString>& activationRaw)> lock;
    std::function<SecurityStatus(bool mdmSigns, const QString& home)> security;
    std::function<BluetoothReading()> bluetooth;
    // Fast registry and file reads, run on the main thread and on background threads alike.
    std::function<QStringList()> usb;
    std::function<AdapterReading()> adapter;
    std::function<WifiReading()> wifi;
    // Main thread: asks for the capture devices and answers through done, now or in a later turn,
    // unless context is gone.
    std::function<void(QObject* context, std::function<void(CapturePresence)> done)> capture;
    // The live CPU temperature; none without a sensor.
    std::function<std::optional<double>()> temperature;
    std::function<QDateTime()> now;
    QString home;

    // Under root ("/" on a running machine). Lock and security cannot be read on this system:
    // their readings say so (Activation Lock unknown, MDM unreadable, every setting unknown).
    static UsedMacReaders system(const QString& root = QStringLiteral("/"));
};
