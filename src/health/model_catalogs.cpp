/*
 * Holds the built-in model knowledge of the health report: the user text for each upgrade kind,
 * the rated battery cycles per Mac family and generation, and which parts of a model can be
 * upgraded along with its last supported macOS. split is the shared parser, and both ratedCycles
 * and lookup go through it. The Intel table is written as rows of identifier groups and flattened
 * once into a hash keyed by single identifier. lookup tries that hash first and falls back to
 * rules for Apple silicon.
 */
#include "health/model_catalogs.h"

#include "foundation/lang.h"
#include "foundation/text_tools.h"

#include <climits>

QString text(Upg upg)
{
    // Upg::soldered breaks out of the switch, so the soldered text is also what any value outside
    // the four enumerators returns.
    switch (upg) {
    case Upg::user:
        return L("thay/nâng được, dễ (khe cắm)");
    case Upg::service:
        return L("thay/nâng được — phải tháo máy, nên làm tại cửa hàng");
    case Upg::module:
        return L("thay được bằng module riêng của Apple (cần linh kiện tương thích)");
    case Upg::soldered:
        break;
    }
    return L("gắn liền trên bo mạch, không nâng được");
}

namespace BatteryCatalog {

std::optional<ModelSplit> split(const QString& model)
{
    // NFC normalisation makes the composed and decomposed forms of the same identifier split and
    // match alike.
    const QString id = nfc(model);
    const QList<uint> cps = id.toUcs4();
    qsizetype firstNumber = -1;
    // The loop walks code points but counts UTF-16 units, because the position is later used with
    // mid and left, which index by code units. A character that needs surrogates counts 2.
    qsizetype units = 0; // code units before the code point at index i
    for (qsizetype i = 0; i < cps.size(); ++i) {
        // QChar::isNumber accepts any Unicode number, not only ASCII digits.
        if (QChar::isNumber(cps[i])) {
            firstNumber = units;
            break;
        }
        units += QChar::requiresSurrogates(cps[i]) ? 2 : 1;
    }
    // An identifier with no numeric character at all, such as "iMacPro", has no split.
    if (firstNumber < 0)
        return std::nullopt;
    QList<std::int64_t> numbers;
    // Trace: "MacBookPro18,3" gives family "MacBookPro" and the pieces "18" and "3". Empty pieces
    // are skipped and pieces parseDecimal rejects are dropped, so "iMac20" (one number) and
    // "Mac14,2,1" (three numbers) fail the count check below.
    const QStringList pieces = id.mid(firstNumber).split(u',', Qt::SkipEmptyParts);
    for (const QString& piece : pieces) {
        if (const auto n = parseDecimal(piece))
            numbers.append(*n);
    }
    if (numbers.size() != 2)
        return std::nullopt;
    return ModelSplit{id.left(firstNumber), numbers[0], numbers[1]};
}

std::optional<std::int64_t> ratedCycles(const QString& model)
{
    const std::optional<ModelSplit> s = split(model);
    if (!s)
        return std::nullopt;
    // For MacBook: below 5 gives 300, 5,1 gives 500, any other 5,x gives 300, and 6 and up gives
    // 1000.
    if (s->family == u"MacBook") {
        if (s->major < 5)
            return 300;
        if (s->major == 5)
            return s->minor == 1 ? 500 : 300;
        return 1000;
    }
    // For MacBookPro: below 5 gives 300, only 5,1 gives 500, and every other model, including 5,2,
    // gives 1000.
    if (s->family == u"MacBookPro") {
        if (s->major < 5)
            return 300;
        if (s->major == 5 && s->minor == 1)
            return 500;
        return 1000;
    }
    if (s->family == u"MacBookAir") {
        if (s->major == 1)
            return 300;
        // MacBookAir2,x gets no rating; 1,x gives 300, and 3 and up give 1000.
        if (s->major == 2)
            return std::nullopt;
        return 1000;
    }
    // Every identifier of the bare Mac family is rated 1000; other families, such as iMac or
    // Macmini, get no rating.
    if (s->family == u"Mac")
        return 1000;
    return std::nullopt;
}

} // namespace BatteryCatalog

namespace UpgradeCatalog {

const QList<IntelRow>& intelRows()
{
    // The immediately invoked lambda runs once, on the first call; C++ makes the initialisation of
    // a static local thread-safe.
    static const QList<IntelRow> all = [] {
        QList<IntelRow> r;
        // put takes the identifier list by value and moves it into the row; the rows keep the
        // order in which they are written here.
        const auto put = [&r](QStringList ids, Upg ram, Upg ssd, const char* maxOS) {
            r.append(IntelRow{std::move(ids), IntelUpgrade{ram, ssd, QString::fromUtf8(maxOS)}});
        };
        using enum Upg;
        put({"MacBookAir3,1", "MacBookAir3,2", "MacBookAir4,1", "MacBookAir4,2"}, soldered, service,
            "macOS High Sierra 10.13");
        put({"MacBookAir5,1", "MacBookAir5,2"}, soldered, service, "macOS Catalina 10.15");
        put({"MacBookAir6,1", "MacBookAir6,2"}, soldered, service, "macOS Big Sur 11");
        put({"MacBookAir7,1", "MacBookAir7,2"}, soldered, service, "macOS Monterey 12");
        put({"MacBookAir8,1", "MacBookAir8,2"}, soldered, soldered, "macOS Sonoma 14");
        put({"MacBookAir9,1"}, soldered, soldered, "macOS Sequoia 15");
        put({"MacBookPro8,1", "MacBookPro8,2", "MacBookPro8,3"}, service, service, "macOS High Sierra 10.13");
        put({"MacBookPro9,1", "MacBookPro9,2"}, service, service, "macOS Catalina 10.15");
        put({"MacBookPro10,1", "MacBookPro10,2"}, soldered, service, "macOS Catalina 10.15");
        put({"MacBookPro11,1", "MacBookPro11,2", "MacBookPro11,3"}, soldered, service, "macOS Big Sur 11");
        put({"MacBookPro11,4", "MacBookPro11,5", "MacBookPro12,1", "MacBookPro13,1"}, soldered, service,
            "macOS Monterey 12");
        put({"MacBookPro13,2", "MacBookPro13,3"}, soldered, soldered, "macOS Monterey 12");
        put({"MacBookPro14,1"}, soldered, service, "macOS Ventura 13");
        put({"MacBookPro14,2", "MacBookPro14,3"}, soldered, soldered, "macOS Ventura 13");
        put({"MacBookPro15,1", "MacBookPro15,2", "MacBookPro15,3", "MacBookPro15,4", "MacBookPro16,3"},
            soldered, soldered, "macOS Sequoia 15");
        put({"MacBookPro16,1", "MacBookPro16,2", "MacBookPro16,4"}, soldered, soldered, "macOS Tahoe 26");
        put({"MacBook7,1"}, service, service, "macOS High Sierra 10.13");
        put({"MacBook8,1"}, soldered, soldered, "macOS Big Sur 11");
        put({"MacBook9,1"}, soldered, soldered, "macOS Monterey 12");
        put({"MacBook10,1"}, soldered, soldered, "macOS Ventura 13");
        put({"Macmini6,1", "Macmini6,2"}, service, service, "macOS Catalina 10.15");
        put({"Macmini7,1"}, soldered, service, "macOS Monterey 12");
        put({"Macmini8,1"}, service, soldered, "macOS Sequoia 15");
        put({"iMac13,1", "iMac14,1", "iMac14,3"}, service, service, "macOS Catalina 10.15");
        put({"iMac13,2", "iMac14,2"}, user, service, "macOS Catalina 10.15");
        put({"iMac14,4"}, soldered, service, "macOS Big Sur 11");
        put({"iMac15,1"}, user, service, "macOS Big Sur 11");
        put({"iMac16,1", "iMac16,2"}, soldered, service, "macOS Monterey 12");
        put({"iMac17,1"}, user, service, "macOS Monterey 12");
        put({"iMac18,1", "iMac18,2"}, service, service, "macOS Ventura 13");
        put({"iMac18,3"}, user, service, "macOS Ventura 13");
        put({"iMac19,2"}, service, service, "macOS Sequoia 15");
        put({"iMac19,1"}, user, service, "macOS Sequoia 15");
        put({"iMac20,1", "iMac20,2"}, user, soldered, "macOS Tahoe 26");
        put({"iMacPro1,1"}, service, module, "macOS Sequoia 15");
        put({"MacPro5,1"}, user, user, "macOS Mojave 10.14");
        put({"MacPro6,1"}, user, service, "macOS Monterey 12");
        put({"MacPro7,1"}, user, module, "macOS Tahoe 26");
        return r;
    }();
    return all;
}

const QHash<QString, IntelUpgrade>& intel()
{
    // Flattens the rows into one entry per identifier; insert replaces an existing key, so an
    // identifier listed in two rows would keep the later row.
    static const QHash<QString, IntelUpgrade> byModel = [] {
        QHash<QString, IntelUpgrade> t;
        for (const IntelRow& row : intelRows()) {
            for (const QString& id : row.identifiers)
                t.insert(id, row.upgrade);
        }
        return t;
    }();
    return byModel;
}

const QSet<QString>& moduleSSD()
{
    static const QSet<QString> ids = {
        QStringLiteral("Mac13,1"),  QStringLiteral("Mac13,2"),  QStringLiteral("Mac14,13"),
        QStringLiteral("Mac14,14"), QStringLiteral("Mac14,8"),  QStringLiteral("Mac15,14"),
        QStringLiteral("Mac16,9"),  QStringLiteral("Mac16,10"), QStringLiteral("Mac16,11"),
    };
    return ids;
}

const QSet<QString>& appleSiliconOld()
{
    static const QSet<QString> ids = {
        QStringLiteral("MacBookAir10,1"), QStringLiteral("MacBookPro17,1"), QStringLiteral("MacBookPro18,1"),
        QStringLiteral("MacBookPro18,2"), QStringLiteral("MacBookPro18,3"), QStringLiteral("MacBookPro18,4"),
        QStringLiteral("Macmini9,1"),     QStringLiteral("iMac21,1"),       QStringLiteral("iMac21,2"),
    };
    return ids;
}

int os(const QString& macOS)
{
    // Any name containing "10." is taken as a 10.x release, so "macOS Catalina 10.15" gives 10
    // without parsing its last word.
    if (macOS.contains(u"10."))
        return 10;
    const QStringList pieces = macOS.split(u' ', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return 0;
    // Otherwise the last space-separated word is the number: "macOS Sequoia 15" gives 15. A last
    // word that is not a decimal, or that does not fit an int, gives 0.
    const auto n = parseDecimal(pieces.last());
    if (!n || *n > INT_MAX || *n < INT_MIN)
        return 0;
    return static_cast<int>(*n);
}

std::optional<UpgradeInfo> lookup(const QString& model)
{
    const QString id = nfc(model);
    const auto& table = intel();
    // An exact hit in the Intel table wins, and its major version comes from the stored OS name
    // through os.
    if (const auto it = table.constFind(id); it != table.cend())
        return UpgradeInfo{it->ram, it->ssd, it->maxOS, os(it->maxOS), false};
    const std::optional<ModelSplit> s = BatteryCatalog::split(id);
    // Otherwise the model counts as Apple silicon when it is one of the older listed identifiers
    // or a bare Mac identifier from major 13 up, such as "Mac14,2". RAM is then soldered, the SSD
    // is a module only for identifiers in moduleSSD, and the OS text is a localised template with
    // the major fixed at 26.
    if (appleSiliconOld().contains(id) || (s && s->family == u"Mac" && s->major >= 13)) {
        return UpgradeInfo{Upg::soldered, moduleSSD().contains(id) ? Upg::module : Upg::soldered,
                           L("%@ và các bản mới hơn", "macOS Tahoe 26"), 26, true};
    }
    // Anything else gets no upgrade info, including an identifier that will not split and an Intel
    // model missing from the table.
    return std::nullopt;
}

} // namespace UpgradeCatalog
