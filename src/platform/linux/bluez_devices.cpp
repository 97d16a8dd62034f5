/*
 * Builds a Bluetooth report shaped as a property-list dictionary from BlueZ's object tree.
 * managedObjects fetches every object path with its interfaces and properties in one blocking
 * GetManagedObjects call on the system bus. report(objects) takes the first adapter and sorts
 * paired devices into connected and not connected, under SPBluetoothDataType. The argument-less
 * report chains the two, and it gives nothing when the bus, a well-shaped reply or an adapter is
 * missing.
 */
#include "platform/bluez_devices.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QVariant>

namespace BluezDevices {

namespace {

const QString kAdapter = QStringLiteral("org.bluez.Adapter1");
const QString kDevice = QStringLiteral("org.bluez.Device1");

// An absent key and a non-boolean value both give nullopt. This is why callers compare against
// true, so that unset counts as no.
std::optional<bool> flag(const QVariantMap& props, const char* key)
{
    const QVariant v = props.value(QString::fromLatin1(key));
    if (v.typeId() != QMetaType::Bool)
        return std::nullopt;
    return v.toBool();
}

QString text(const QVariantMap& props, const char* key)
{
    const QVariant v = props.value(QString::fromLatin1(key));
    // A non-string value reads as empty, which deviceName treats like a missing name.
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

// What a device is called: its alias, its name, its address, else the last part of its path.
QString deviceName(const QString& path, const QVariantMap& props)
{
    for (const char* key : {"Alias", "Name", "Address"}) {
        QString t = text(props, key).trimmed();
        if (!t.isEmpty())
            return t;
    }
    // With nothing usable in the properties, the text after the last slash of the object path is
    // used.
    return path.section(u'/', -1);
}

} // namespace

std::optional<PlistValue> report(const ManagedObjects& objects)
{
    const QVariantMap* adapter = nullptr;
    PlistValue::Array connected;
    PlistValue::Array notConnected;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        // Only the first object in iteration order that carries the adapter interface is used.
        // Devices are still collected from every object.
        if (!adapter && it->contains(kAdapter))
            adapter = &*it->find(kAdapter);
        const auto device = it->find(kDevice);
        // A device whose Paired property is missing or not boolean is left out, just like an
        // unpaired one.
        if (device == it->cend() || flag(*device, "Paired") != true)
            continue;
        PlistValue::Dict facts;
        const QString address = text(*device, "Address");
        if (!address.isEmpty())
            facts.insert(QStringLiteral("device_address"), address);
        // Each entry is a one-key dictionary from the display name to its facts. Two devices with
        // the same name therefore stay separate entries.
        const PlistValue entry(PlistValue::Dict{{deviceName(it.key(), *device), PlistValue(facts)}});
        (flag(*device, "Connected") == true ? connected : notConnected).append(entry);
    }
    // Any devices gathered are dropped when no object had the adapter interface.
    if (!adapter)
        return std::nullopt;

    // A missing or non-boolean Powered property reports as attrib_off.
    PlistValue::Dict controller{{QStringLiteral("controller_state"), flag(*adapter, "Powered") == true
                                                                         ? QStringLiteral("attrib_on")
                                                                         : QStringLiteral("attrib_off")}};
    const QString address = text(*adapter, "Address");
    if (!address.isEmpty())
        controller.insert(QStringLiteral("controller_address"), address);
    PlistValue::Dict entry{{QStringLiteral("controller_properties"), PlistValue(controller)}};
    // An empty list is left out rather than written as an empty array.
    if (!connected.isEmpty())
        entry.insert(QStringLiteral("device_connected"), connected);
    if (!notConnected.isEmpty())
        entry.insert(QStringLiteral("device_not_connected"), notConnected);
    return PlistValue(PlistValue::Dict{{QStringLiteral("SPBluetoothDataType"), PlistValue::Array{entry}}});
}

std::optional<ManagedObjects> managedObjects(int timeoutMs)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), QStringLiteral("/"),
                                                       QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                                       QStringLiteral("GetManagedObjects"));
    call.setAutoStartService(false); // reading must not start the service
    // This blocks the calling thread for up to timeoutMs.
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    // An error reply, a timeout or a reply without exactly one argument all give nothing.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return std::nullopt;
    const QVariant first = reply.arguments().first();
    if (first.userType() != qMetaTypeId<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument arg = first.value<QDBusArgument>();
    // Only a reply of exactly the object manager's shape is taken apart.
    if (arg.currentSignature() != u"a{oa{sa{sv}}}")
        return std::nullopt;

    ManagedObjects objects;
    // The nested loops follow the signature: an outer map from object path to an inner map from
    // interface name to its property map. Every begin call is paired with its end call.
    arg.beginMap();
    while (!arg.atEnd()) {
        QDBusObjectPath path;
        QMap<QString, QVariantMap> interfaces;
        arg.beginMapEntry();
        arg >> path;
        arg.beginMap();
        while (!arg.atEnd()) {
            QString name;
            QVariantMap props;
            arg.beginMapEntry();
            arg >> name >> props;
            arg.endMapEntry();
            interfaces.insert(name, props);
        }
        arg.endMap();
        arg.endMapEntry();
        objects.insert(path.path(), interfaces);
    }
    arg.endMap();
    return objects;
}

std::optional<PlistValue> report()
{
    const std::optional<ManagedObjects> objects = managedObjects();
    if (!objects)
        return std::nullopt;
    return report(*objects);
}

} // namespace BluezDevices
