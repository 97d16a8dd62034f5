/*
 * Holds a fixed reference of each Mac model's factory battery (energy in Wh, nominal voltage, year
 * and display name) and turns a spec into a capacity in mAh. rows() builds the list once, in a
 * function-local static. table() builds a hash from rows() on its first call, keyed by every
 * identifier of every row. find() looks an NFC-normalised identifier up in that hash. The lists
 * are immutable after construction, and callers only ever get const references or copies.
 */
#include "health/battery_model_table.h"

#include "foundation/text_tools.h"

namespace BatteryModels {

const QList<Row>& rows()
{
    // The lambda runs only on the first call; later calls return the same list, so the returned
    // reference stays valid for the program's life.
    static const QList<Row> all = [] {
        QList<Row> r;
        // Every identifier in a row shares that row's one spec, and the name is converted from
        // UTF-8 once, here.
        const auto add = [&r](QStringList ids, double wh, double volts, int year, const char* name) {
            r.append(Row{std::move(ids), BatterySpec{wh, volts, year, QString::fromUtf8(name)}});
        };
        add({"MacBook8,1"}, 39.71, 7.56, 2015, "MacBook (Retina, 12-inch, 2015)");
        add({"MacBook9,1"}, 41.4, 7.56, 2016, "MacBook (Retina, 12-inch, 2016)");
        add({"MacBook10,1"}, 41.4, 7.56, 2017, "MacBook (Retina, 12-inch, 2017)");
        add({"MacBookAir7,1"}, 38, 7.6, 2015, "MacBook Air (11-inch, 2015)");
        add({"MacBookAir7,2"}, 54, 7.6, 2015, "MacBook Air (13-inch, 2015/2017)");
        add({"MacBookAir8,1"}, 50.3, 11.4, 2018, "MacBook Air (Retina, 13-inch, 2018)");
        add({"MacBookAir8,2"}, 50.3, 11.4, 2019, "MacBook Air (Retina, 13-inch, 2019)");
        add({"MacBookAir9,1"}, 49.9, 11.4, 2020, "MacBook Air (Retina, 13-inch, 2020)");
        add({"MacBookAir10,1"}, 49.9, 11.4, 2020, "MacBook Air (M1, 2020)");
        add({"Mac14,2"}, 52.6, 11.4, 2022, "MacBook Air (M2, 2022)");
        add({"Mac14,15"}, 66.5, 11.4, 2023, "MacBook Air (15-inch, M2, 2023)");
        add({"Mac15,12"}, 52.6, 11.4, 2024, "MacBook Air (13-inch, M3, 2024)");
        add({"Mac15,13"}, 66.5, 11.4, 2024, "MacBook Air (15-inch, M3, 2024)");
        add({"Mac16,12"}, 53.8, 11.4, 2025, "MacBook Air (13-inch, M4, 2025)");
        add({"Mac16,13"}, 66.5, 11.4, 2025, "MacBook Air (15-inch, M4, 2025)");
        add({"Mac17,3"}, 53.8, 11.4, 2026, "MacBook Air (13-inch, M5)");
        add({"Mac17,4"}, 66.5, 11.4, 2026, "MacBook Air (15-inch, M5)");
        // Some rows carry two or three identifiers for one battery; for example, both 15-inch Mid
        // 2015 identifiers map to 99.5 Wh at 11.36 V.
        add({"MacBookPro11,4", "MacBookPro11,5"}, 99.5, 11.36, 2015,
            "MacBook Pro (Retina, 15-inch, Mid 2015)");
        add({"MacBookPro12,1"}, 74.9, 11.42, 2015, "MacBook Pro (Retina, 13-inch, Early 2015)");
        add({"MacBookPro13,1"}, 54.5, 11.41, 2016, "MacBook Pro (13-inch, 2016, 2 TB3)");
        add({"MacBookPro13,2"}, 49.2, 11.41, 2016, "MacBook Pro (13-inch, 2016, 4 TB3)");
        add({"MacBookPro13,3"}, 76, 11.4, 2016, "MacBook Pro (15-inch, 2016)");
        add({"MacBookPro14,1"}, 54.5, 11.41, 2017, "MacBook Pro (13-inch, 2017, 2 TB3)");
        add({"MacBookPro14,2"}, 49.2, 11.41, 2017, "MacBook Pro (13-inch, 2017, 4 TB3)");
        add({"MacBookPro14,3"}, 76, 11.4, 2017, "MacBook Pro (15-inch, 2017)");
        // Rows are not kept in identifier order (15,3 is listed before 15,2). table() does not
        // depend on that order, but callers of rows() see the rows as listed.
        add({"MacBookPro15,1"}, 83.6, 11.4, 2018, "MacBook Pro (15-inch, 2018/2019)");
        add({"MacBookPro15,3"}, 83.6, 11.4, 2019, "MacBook Pro (15-inch, 2019, Vega)");
        add({"MacBookPro15,2"}, 58, 11.4, 2018, "MacBook Pro (13-inch, 2018/2019, 4 TB3)");
        add({"MacBookPro15,4"}, 58.2, 11.41, 2019, "MacBook Pro (13-inch, 2019, 2 TB3)");
        add({"MacBookPro16,1", "MacBookPro16,4"}, 99.8, 11.36, 2019, "MacBook Pro (16-inch, 2019)");
        add({"MacBookPro16,2"}, 58, 11.4, 2020, "MacBook Pro (13-inch, 2020, 4 TB3)");
        add({"MacBookPro16,3"}, 58.2, 11.41, 2020, "MacBook Pro (13-inch, 2020, 2 TB3)");
        add({"MacBookPro17,1"}, 58.2, 11.41, 2020, "MacBook Pro (13-inch, M1, 2020)");
        add({"MacBookPro18,3", "MacBookPro18,4"}, 70, 11.47, 2021, "MacBook Pro (14-inch, 2021)");
        add({"MacBookPro18,1", "MacBookPro18,2"}, 100, 11.45, 2021, "MacBook Pro (16-inch, 2021)");
        add({"Mac14,7"}, 58.2, 11.41, 2022, "MacBook Pro (13-inch, M2, 2022)");
        add({"Mac14,5", "Mac14,9"}, 70, 11.47, 2023, "MacBook Pro (14-inch, 2023)");
        add({"Mac14,6", "Mac14,10"}, 100, 11.45, 2023, "MacBook Pro (16-inch, 2023)");
        add({"Mac15,3"}, 70, 11.47, 2023, "MacBook Pro (14-inch, M3, Nov 2023)");
        add({"Mac15,6", "Mac15,8", "Mac15,10"}, 72.4, 11.47, 2023,
            "MacBook Pro (14-inch, M3 Pro/Max, Nov 2023)");
        add({"Mac15,7", "Mac15,9", "Mac15,11"}, 100, 11.45, 2023, "MacBook Pro (16-inch, Nov 2023)");
        add({"Mac16,1"}, 72.4, 11.47, 2024, "MacBook Pro (14-inch, M4, 2024)");
        add({"Mac16,6", "Mac16,8"}, 72.4, 11.47, 2024, "MacBook Pro (14-inch, M4 Pro/Max, 2024)");
        add({"Mac16,5", "Mac16,7"}, 100, 11.45, 2024, "MacBook Pro (16-inch, 2024)");
        add({"Mac17,2"}, 72.4, 11.47, 2025, "MacBook Pro (14-inch, M5)");
        add({"Mac17,7", "Mac17,9"}, 72.4, 11.47, 2026, "MacBook Pro (14-inch, M5 Pro/Max)");
        add({"Mac17,6", "Mac17,8"}, 100, 11.45, 2026, "MacBook Pro (16-inch, M5 Pro/Max)");
        return r;
    }();
    return all;
}

const QHash<QString, BatterySpec>& table()
{
    // The hash is built from rows(), so the two cannot disagree. If an identifier appeared in two
    // rows, QHash::insert would keep the later row's spec.
    static const QHash<QString, BatterySpec> byModel = [] {
        QHash<QString, BatterySpec> t;
        for (const Row& row : rows()) {
            for (const QString& id : row.identifiers)
                t.insert(id, row.spec);
        }
        return t;
    }();
    return byModel;
}

std::optional<BatterySpec> find(const QString& model)
{
    const auto& t = table();
    // The key is normalised to NFC before lookup, so a decomposed input still matches. The match
    // stays case-sensitive.
    const auto it = t.constFind(nfc(model));
    if (it == t.cend())
        return std::nullopt;
    // The caller gets a copy of the spec, independent of the static table.
    return *it;
}

std::int64_t factoryMAh(const BatterySpec& spec)
{
    // Wh × 1000 ÷ V gives mAh. For example, 49.9 Wh at 11.4 V is 4377.19…, which gives 4377, and
    // 99.5 Wh at 11.36 V is 8758.80…, which gives 8759. volts must be non-zero; every row in the
    // table has a positive value.
    return roundHalfAway(spec.wh * 1000.0 / spec.volts);
}

} // namespace BatteryModels
