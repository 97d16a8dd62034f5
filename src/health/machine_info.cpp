/*
 * Builds the display texts for the machine facts: the masked serial, the macOS version text, the
 * Mac-or-not test and the names used when a scan read none. isMacModel parses the identifier with
 * the battery catalog's splitter, and marketingName and placeholderName rest on that test.
 */
#include "health/machine_info.h"

#include "foundation/clean_org.h"
#include "foundation/lang.h"
#include "foundation/text_tools.h"
#include "health/model_catalogs.h"

QString MachineInfo::maskSerial(const QString& serial)
{
    if (serial.isEmpty())
        return QStringLiteral("—");
    // charCount counts characters as the user sees them, so a 7-character serial is shown whole,
    // while a 12-character "C02XK1ABCDEF" becomes "C02•••••CDEF".
    if (charCount(serial) < 8)
        return serial;
    return firstChars(serial, 3) + QStringLiteral("•••••") + lastChars(serial, 4);
}

QString MachineInfo::macOSText(int major, int minor, int patch)
{
    QString text = QStringLiteral("macOS %1.%2").arg(major).arg(minor);
    // A patch of 0 drops the third part: (14, 5, 0) gives "macOS 14.5", and (14, 5, 1) gives
    // "macOS 14.5.1".
    if (patch >= 1)
        text += u'.' + QString::number(patch);
    return text;
}

bool MachineInfo::isMacModel(const QString& modelIdentifier)
{
    static const QStringList families = {
        QStringLiteral("Mac"),        QStringLiteral("MacBook"), QStringLiteral("MacBookAir"),
        QStringLiteral("MacBookPro"), QStringLiteral("Macmini"), QStringLiteral("MacPro"),
        QStringLiteral("iMac"),       QStringLiteral("iMacPro"), QStringLiteral("Xserve"),
    };
    const std::optional<ModelSplit> split = BatteryCatalog::split(modelIdentifier);
    // Both conditions must hold: the split must succeed (a family followed by exactly two
    // numbers), and the family must be in the list. "MacBookPro18,3" passes, while "MacBookPro"
    // alone fails the split.
    return split && families.contains(split->family);
}

QString MachineInfo::marketingName() const
{
    return givenName.isEmpty() ? placeholderName(modelIdentifier) : givenName;
}

QString MachineInfo::placeholderName(const QString& modelIdentifier)
{
    return isMacModel(modelIdentifier) ? QStringLiteral("Mac") : L("Máy tính");
}

QString MachineInfo::systemName(const SystemVersion& version)
{
    // A positive macOS major marks a macOS system; any other system shows its own name after
    // cleanOrg.
    if (version.macOSMajor > 0)
        return macOSText(version.macOSMajor, version.minor, version.patch);
    return cleanOrg(version.name);
}

QString MachineInfo::systemLabel()
{
    return L("Hệ điều hành");
}
