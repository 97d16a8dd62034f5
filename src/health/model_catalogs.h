#pragma once

#include "foundation/enum_text.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

// How a part of a Mac can be upgraded; the raw texts are stable keys.
enum class Upg { user, service, module, soldered };

constexpr std::array<EnumText<Upg>, 4> enumTexts(Upg)
{
    return {{{Upg::user, "user"},
             {Upg::service, "service"},
             {Upg::module, "module"},
             {Upg::soldered, "soldered"}}};
}

// The description for the user, in the interface language.
QString text(Upg upg);

struct UpgradeInfo {
    Upg ram = Upg::soldered;
    Upg ssd = Upg::soldered;
    QString maxOS;
    int maxOSMajor = 0;
    bool appleSilicon = false;
};

// A model identifier split into its family and two version numbers.
struct ModelSplit {
    QString family;
    std::int64_t major = 0;
    std::int64_t minor = 0;
};

namespace BatteryCatalog {

std::optional<ModelSplit> split(const QString& model);
// The charge cycles the battery of the model's family and generation is rated for.
std::optional<std::int64_t> ratedCycles(const QString& model);

} // namespace BatteryCatalog

namespace UpgradeCatalog {

struct IntelUpgrade {
    Upg ram = Upg::soldered;
    Upg ssd = Upg::soldered;
    QString maxOS;
};

struct IntelRow {
    QStringList identifiers;
    IntelUpgrade upgrade;
};

// The built-in collections, each made once on first use.
const QList<IntelRow>& intelRows();
const QHash<QString, IntelUpgrade>& intel();
const QSet<QString>& moduleSSD();
const QSet<QString>& appleSiliconOld();

// The major version number in a macOS name ("macOS Big Sur 11" -> 11, any "10." -> 10, else 0).
int os(const QString& macOS);
std::optional<UpgradeInfo> lookup(const QString& model);

} // namespace UpgradeCatalog
