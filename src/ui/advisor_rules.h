#pragma once

#include "foundation/ink.h"
#include "health/model_catalogs.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

struct HealthReport;
struct RAMInfo;

// What the upgrade advisor reads: the current report's machine, the installed memory's slots and
// the running system.
struct AdvisorFacts {
    QString modelIdentifier;
    QString marketingName;
    QString memory; // as the system reports it; may be empty
    QString system; // the running system's version: macOS, else the distribution's name
    std::int64_t ssdTotal = 0;
    int slots = 0; // memory slots known; 0 when the memory facts name none

    bool operator==(const AdvisorFacts&) const = default;

    static AdvisorFacts read(const HealthReport& report, const RAMInfo& memory);
};

// The advisor's texts and verdicts. Pure; texts in the interface language of the moment.
namespace AdvisorRules {

// One upgrade tile; pill and extra are optional.
struct Tile {
    QString icon;
    QString title;
    QString headline;
    QString detail;
    Level level = Level::ok;
    std::optional<QString> pill; // none: "Được" or "Không" by the level
    std::optional<QString> extra;

    // The pill's text as shown.
    QString pillText() const;
    bool operator==(const Tile&) const = default;
};

// "Marketing name · model identifier"; the name alone for an unknown identifier; not translated.
QString subtitle(const AdvisorFacts& facts);

Tile ramTile(const UpgradeInfo& info, const AdvisorFacts& facts);
Tile ssdTile(const UpgradeInfo& info, const AdvisorFacts& facts);
Tile macOSTile(const UpgradeInfo& info, const AdvisorFacts& facts);

// The one line of advice for the model.
QString advice(const UpgradeInfo& info);

// The unknown-model card's message: the identifier the table lacks, or that the model could not be
// read; then the running system when it is known.
QString unknownModelText(const AdvisorFacts& facts);

// The memory facts have not been read yet, or the machine names neither a type nor slots.
bool wantsMemoryFacts(const RAMInfo& memory);

} // namespace AdvisorRules
