// The texts through which every screen presents a battery analysis.
#include "health/battery_analysis.h"
#include "health/battery_truth.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

using Int = std::int64_t;
using OptInt = std::optional<Int>;

// Every language except English gets a comma as the decimal separator, so 36.5 becomes 36,5.
QString oneDecimal(double x)
{
    QString s = fixedDecimals(x, 1);
    if (!Lang::en())
        s.replace(u'.', u',');
    return s;
}

QString percentOrDash(const OptInt& pct)
{
    return pct ? QString::number(*pct) + u'%' : kDash;
}

QString plainOrDash(const OptInt& n)
{
    return n ? QString::number(*n) : kDash;
}

QString textOrDash(const std::optional<QString>& t)
{
    return t ? *t : kDash;
}

QString joinedPlain(const QList<Int>& values)
{
    // An empty list shows a dash rather than an empty string.
    if (values.isEmpty())
        return kDash;
    QStringList parts;
    for (Int v : values)
        parts.append(QString::number(v));
    return parts.join(QStringLiteral(", "));
}

} // namespace

QString BatteryAnalysis::headline() const
{
    switch (verdict) {
    case BatteryVerdict::ok:
        // Only figures measured against the model's factory battery were matched.
        if (truePct)
            return L("Pin chuẩn — số liệu khớp");
        return L("Sức khoẻ pin %@ — chưa đối chiếu với pin chuẩn của đời máy", percentOrDash(reportedPct));
    case BatteryVerdict::replaced:
        // Without a readable manufacture date, the shorter replaced wording is used.
        if (mfgDate)
            return L("Pin có thể đã được thay (pin mới, sản xuất %@)", BatteryTruth::monthText(*mfgDate));
        return L("Pin có thể đã được thay");
    case BatteryVerdict::tampered:
        if (truePct)
            return L("⚠ Số liệu pin bất thường — có thể đã bị chỉnh, thực tế ~%@%", *truePct);
        return L("⚠ Số liệu pin bất thường — có thể đã bị chỉnh");
    case BatteryVerdict::worn:
        return L("Pin chai — nên thay");
    case BatteryVerdict::noData:
        break;
    }
    // noData falls through to here. The wording separates an installed battery with too few
    // figures from a machine with no battery.
    return facts.present ? L("Chưa đọc đủ số liệu pin") : L("Máy không có pin");
}

BatteryLevel BatteryAnalysis::level() const
{
    // Verdicts with a fixed level return it at once. ok and noData take their level from the
    // signals: any signal above info makes it warn; none, or only info signals, leaves info.
    switch (verdict) {
    case BatteryVerdict::replaced:
        return BatteryLevel::warn;
    case BatteryVerdict::tampered:
    case BatteryVerdict::worn:
        return BatteryLevel::bad;
    case BatteryVerdict::ok:
    case BatteryVerdict::noData:
        break;
    }
    const bool notInfo = std::any_of(signals.cbegin(), signals.cend(),
                                     [](const BatterySignal& s) { return s.level != BatteryLevel::info; });
    return notInfo ? BatteryLevel::warn : BatteryLevel::info;
}

QString BatteryAnalysis::shortLine() const
{
    if (!facts.present)
        return L("Không có pin");
    const QString reported = percentOrDash(reportedPct);
    // Without a true figure the line shows only the reported percentage, which may itself be a
    // dash.
    if (!truePct)
        return L("máy báo %@ (đời máy chưa có trong bảng chuẩn)", reported);
    return L("thực tế %@% (máy báo %@)", *truePct, reported);
}

QString BatteryAnalysis::alertLine() const
{
    QString line =
        L("Pin: %@", shortLine()) + QStringLiteral(" — ") + L("số liệu bất thường, có thể đã bị chỉnh");
    // Only the first matching signal, in this order, adds a hint, so a design-capacity hint
    // outranks the cycle hints.
    if (hasSignal(QStringLiteral("designLow")))
        line += u' ' + L("(dung lượng thiết kế thấp hơn chuẩn của đời máy)");
    else if (hasSignal(QStringLiteral("designMismatch")))
        line += u' ' + L("(hai số dung lượng thiết kế không khớp)");
    else if (hasSignal(QStringLiteral("cyclesReset")))
        line += u' ' + L("(bộ đếm lần sạc có dấu hiệu bị đặt lại)");
    else if (hasSignal(QStringLiteral("cyclesHealth")))
        line += u' ' + L("(sạc nhiều lần mà vẫn báo gần 100%)");
    return line + u'.';
}

std::optional<QString> BatteryAnalysis::ageText() const
{
    if (!ageMonths)
        return std::nullopt;
    // Under a year, only months are shown. For example, 27 months gives 2 years 3 months, and 12
    // gives 1 year 0 months.
    if (*ageMonths <= 11)
        return L("%@ tháng", *ageMonths);
    return L("%@ năm %@ tháng", *ageMonths / 12, *ageMonths % 12);
}

QString BatteryAnalysis::chargeText() const
{
    if (!facts.amperageMA)
        return kDash;
    const Int a = *facts.amperageMA;
    // Power is |mA × mV| ÷ 1,000,000, in watts, with the product formed in double; for example,
    // -2500 mA at 12000 mV gives 30.0 W.
    const QString power =
        facts.voltageMV
            ? oneDecimal(std::fabs(static_cast<double>(a) * static_cast<double>(*facts.voltageMV)) /
                         1'000'000.0) +
                  QStringLiteral(" W")
            : kDash;
    // Currents from -50 to 50 mA count as idle; 51 and above is charging, and -51 and below is
    // discharging.
    if (a >= 51)
        return L("Đang sạc %@ (%@ mA)", power, vnInt(a));
    if (a >= -50)
        return facts.external ? L("Cắm sạc, không sạc thêm (0 mA)") : L("Đang nghỉ (0 mA)");
    // The grouped magnitude without negating, which the smallest 64-bit value cannot survive.
    return L("Đang xả %@ (%@ mA)", power, vnInt(a).mid(1));
}

QList<TextRow> BatteryAnalysis::factRows() const
{
    QList<TextRow> rows;
    const OptInt factory = standardMAh();
    QString standard = L("Chưa có trong bảng");
    if (factory) {
        standard = vnInt(*factory) + QStringLiteral(" mAh");
        if (spec)
            standard += QStringLiteral(" (") + oneDecimal(spec->wh) + QStringLiteral(" Wh)");
    }
    rows.append({L("Dung lượng thiết kế chuẩn của đời máy"), standard});

    // The registry's top-level design capacity is preferred; the BatteryData one is used only when
    // the top-level one is missing.
    const OptInt design = facts.designIO ? facts.designIO : facts.designBD;
    rows.append(
        {L("Dung lượng thiết kế pin tự khai báo"), design ? vnInt(*design) + QStringLiteral(" mAh") : kDash});
    const OptInt real = facts.realMAh();
    rows.append({L("Dung lượng sạc đầy thực tế"), real ? vnInt(*real) + QStringLiteral(" mAh") : kDash});

    QString cycles = kDash;
    if (facts.cycles) {
        // The rated-cycles part appears only for a positive rating, so a rating of 0 shows just
        // the bare count.
        cycles = facts.designCycles && *facts.designCycles > 0
                     ? L("%@ / pin tự khai %@ lần", vnInt(*facts.cycles), vnInt(*facts.designCycles))
                     : vnInt(*facts.cycles);
    }
    rows.append({L("Số lần sạc"), cycles});

    QString made = L("Không đọc được");
    if (mfgDate) {
        made = BatteryTruth::monthText(*mfgDate);
        // The age is appended only when ageText has a value.
        if (const std::optional<QString> age = ageText())
            made += QStringLiteral(" · ") + L("tuổi %@", *age);
    }
    rows.append({L("Ngày sản xuất pin"), made});

    rows.append({L("Nhiệt độ pin"), facts.tempC ? oneDecimal(*facts.tempC) + QStringLiteral("°C") : kDash});

    QString cells = kDash;
    if (!facts.cellMV.isEmpty()) {
        QStringList parts;
        for (Int mv : facts.cellMV)
            parts.append(vnInt(mv));
        cells = parts.join(QStringLiteral(" · ")) + QStringLiteral(" mV");
    }
    rows.append({L("Điện áp cell"), cells});
    rows.append(
        {L("Nhà sản xuất pin"), facts.manufacturer ? BatteryTruth::makerName(*facts.manufacturer) : kDash});
    rows.append({L("Sạc hiện tại"), chargeText()});
    return rows;
}

QList<TextRow> BatteryAnalysis::techRows() const
{
    const BatteryFacts& f = facts;
    // A missing manufacture date prints as zeros in its tech row, not as a dash.
    const DateParts made = f.mfg.value_or(DateParts{});
    QStringList profiler;
    if (f.spMaxPct)
        profiler.append(QString::number(*f.spMaxPct) + u'%');
    if (f.condition)
        profiler.append(*f.condition);
    // These labels are fixed and not passed through L, so the technical table reads the same in
    // every language.
    return {
        {QStringLiteral("Model"), model.isEmpty() ? kDash : model},
        {QStringLiteral("DesignCapacity"), plainOrDash(f.designIO)},
        {QStringLiteral("BatteryData.DesignCapacity"), plainOrDash(f.designBD)},
        {QStringLiteral("AppleRawMaxCapacity"), plainOrDash(f.rawMax)},
        {QStringLiteral("NominalChargeCapacity"), plainOrDash(f.nominal)},
        {QStringLiteral("MaxCapacity"), plainOrDash(f.maxCapField)},
        {QStringLiteral("AppleRawCurrentCapacity"), plainOrDash(f.rawCurrent)},
        {QStringLiteral("Qmax"), joinedPlain(f.qmax)},
        {QStringLiteral("CycleCount"), plainOrDash(f.cycles)},
        {QStringLiteral("DesignCycleCount9C"), plainOrDash(f.designCycles)},
        {QStringLiteral("Voltage (mV)"), plainOrDash(f.voltageMV)},
        {QStringLiteral("Amperage (mA)"), plainOrDash(f.amperageMA)},
        {QStringLiteral("CellVoltage (mV)"), joinedPlain(f.cellMV)},
        {QStringLiteral("PermanentFailureStatus"), plainOrDash(f.permanentFailure)},
        {QStringLiteral("Serial"), textOrDash(f.serial)},
        {QStringLiteral("Manufacturer"), textOrDash(f.manufacturer)},
        {QStringLiteral("DeviceName"), textOrDash(f.deviceName)},
        {QStringLiteral("ManufactureDate"),
         QString::asprintf("%04d-%02d-%02d", made.year, made.month, made.day)},
        {QStringLiteral("System Information"),
         profiler.isEmpty() ? kDash : profiler.join(QStringLiteral(" · "))},
        {QStringLiteral("CPU"), f.appleSilicon ? QStringLiteral("Apple silicon") : QStringLiteral("Intel")},
    };
}

// The report reuses the same fact rows and tech rows the screens show, so a change to either list
// also changes the copied text.
QString BatteryAnalysis::reportText() const
{
    QStringList lines;
    lines.append(L("BÁO CÁO PIN"));
    lines.append(headline());
    lines.append(L("Sức khoẻ: thực tế %@ · máy báo %@", percentOrDash(truePct), percentOrDash(reportedPct)));
    const QList<TextRow> factList = factRows();
    for (const TextRow& row : factList)
        lines.append(row.label + QStringLiteral(": ") + row.value);
    // The signals heading is left out entirely when there are no signals, while the technical
    // section is always present.
    if (!signals.isEmpty()) {
        lines.append(L("Dấu hiệu:"));
        for (const BatterySignal& s : signals)
            lines.append(QStringLiteral("• ") + s.title);
    }
    lines.append(L("Chi tiết kỹ thuật:"));
    const QList<TextRow> tech = techRows();
    for (const TextRow& row : tech)
        lines.append(QStringLiteral("  ") + row.label + QStringLiteral(" = ") + row.value);
    return lines.join(u'\n');
}
