/*
 * Finds the applesmc hardware-monitoring chip and reads a controller key from it. Keys shaped
 * F<digit>Ac map to fan inputs; any other key is matched against the chip's temperature labels.
 */
#include "platform/apple_smc.h"

std::optional<HwmonChip> findAppleSmc(const QString& root)
{
    const QList<HwmonChip> chips = readHwmonChips(root);
    for (const HwmonChip& chip : chips) {
        if (chip.name == u"applesmc")
            return chip;
    }
    return std::nullopt;
}

std::optional<int> smcFanIndex(const QString& key)
{
    // The key must be exactly four characters long: "F1Ac" gives 1, while "F10A" and "f1Ac" give
    // nothing.
    if (key.size() != 4 || key[0] != u'F' || key[1] < u'0' || key[1] > u'9' ||
        QStringView(key).sliced(2) != u"Ac")
        return std::nullopt;
    return key[1].digitValue();
}

std::optional<double> readSmcKey(const HwmonChip& chip, const QString& key)
{
    if (const auto fan = smcFanIndex(key)) {
        // fanN counts from 1.
        for (const HwmonInput& f : chip.fans) {
            // Key index 0 matches fan1, so "F0Ac" reads fan1.
            if (f.index == *fan + 1)
                return readRpm(f.input);
        }
        return std::nullopt;
    }
    for (const HwmonInput& t : chip.temps) {
        if (t.label == key)
            return readCelsius(t.input);
    }
    return std::nullopt;
}
