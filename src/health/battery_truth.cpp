/*
 * Turns parsed battery facts, a machine model identifier and the current time into a
 * BatteryAnalysis: a reported health percent, a percent measured against the model's factory
 * capacity, the battery's age, a list of signals and one verdict. analyze fills the percents and
 * dates first, then runs numbered checks in a fixed order, each appending a BatterySignal. Some
 * checks only set a local replaced flag, which a later check turns into a single signal. The
 * verdict is chosen last from everything collected, so every check must run before it. The helpers
 * around it handle capped percents, overflow-aware scaled comparison and month arithmetic.
 */
#include "health/battery_truth.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "foundation/text_tools.h"
#include "health/machine_info.h"

#include <QTime>

#include <algorithm>

namespace {

using Int = std::int64_t;
using OptInt = std::optional<Int>;

// Matched against the manufacturer after nfc and upper-casing, so entries must stay upper case.
// Matching is on the whole string, which is why "ATL NVT" is listed beside "ATL" and "NVT". The
// list is built once, on the first call.
const QStringList& knownCellMakers()
{
    static const QStringList makers = {
        QStringLiteral("SMP"),       QStringLiteral("DSY"),     QStringLiteral("SWD"),
        QStringLiteral("LGC"),       QStringLiteral("ATL"),     QStringLiteral("SDI"),
        QStringLiteral("SANYO"),     QStringLiteral("SONY"),    QStringLiteral("DYN"),
        QStringLiteral("CPT"),       QStringLiteral("SUNWODA"), QStringLiteral("SIMPLO"),
        QStringLiteral("DESAY"),     QStringLiteral("LG"),      QStringLiteral("SAMSUNG"),
        QStringLiteral("PANASONIC"), QStringLiteral("BYD"),     QStringLiteral("SCUD"),
        QStringLiteral("NVT"),       QStringLiteral("TWS"),     QStringLiteral("ATL NVT"),
    };
    return makers;
}

// Absent when either side is missing, when roundedRatio gives nothing, or when the whole is zero
// or negative, which also keeps roundedRatio from dividing by zero. A result above 100, for a
// battery holding more than its design figure, is cut to 100.
OptInt cappedPercent(OptInt part, OptInt whole)
{
    if (!part || !whole || *whole <= 0)
        return std::nullopt;
    const OptInt pct = roundedRatio(*part, *whole, 100);
    return pct ? OptInt(std::min<Int>(*pct, 100)) : std::nullopt;
}

// a × p compared with b × q exactly (p and q are small positive constants).
int compareScaled(Int a, Int p, Int b, Int q)
{
    Int ap = 0;
    Int bq = 0;
    // If either product overflows 64 bits, both sides are compared as long double, where the
    // multiplication cannot overflow.
    if (__builtin_mul_overflow(a, p, &ap) || __builtin_mul_overflow(b, q, &bq)) {
        const long double l = static_cast<long double>(a) * p;
        const long double r = static_cast<long double>(b) * q;
        return l < r ? -1 : (l > r ? 1 : 0);
    }
    return ap < bq ? -1 : (ap > bq ? 1 : 0);
}

// The id is read as Latin-1 and is the key that hasSignal matches against, for example "gap" or
// "designLow".
BatterySignal signal(const char* id, BatteryLevel level, bool tamper, QString title, QString detail)
{
    return BatterySignal{QString::fromLatin1(id), level, tamper, std::move(title), std::move(detail)};
}

} // namespace

namespace BatteryTruth {

QDate calendarDate(const DateParts& parts)
{
    // Starting from the first of the month and adding day − 1 days lets a too-large day roll
    // forward. For example, month 2 with day 30 in a non-leap year gives March 2. A month outside
    // 1–12 gives an invalid QDate, which stays invalid; wholeMonths then returns 0.
    return QDate(parts.year, parts.month, 1).addDays(parts.day - 1);
}

std::int64_t wholeMonths(const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    Int months = (Int(to.year()) - from.year()) * 12 + (to.month() - from.month());
    // Steps back one month when the day of the month is not yet reached. Example: Jan 31 to Mar 15
    // gives 2. Adding 2 months to Jan 31 gives Mar 31, which is after Mar 15, so the result is 1.
    if (from.addMonths(static_cast<int>(months)) > to)
        --months;
    return std::max<Int>(months, 0);
}

bool asksForService(const std::optional<QString>& condition)
{
    // An absent condition becomes an empty string, which never matches.
    const QString c = nfc(condition.value_or(QString())).toLower();
    return c.contains(u"service") || c.contains(u"replace");
}

QString monthText(const QDate& date)
{
    return fmt(QStringLiteral("MM/yyyy"), QStringLiteral("yMMM")).format(QDateTime(date, QTime(0, 0)));
}

BatteryAnalysis analyze(const BatteryFacts& facts, const QString& model, const QDateTime& now)
{
    BatteryAnalysis a;
    a.facts = facts;
    a.model = model;
    // The spec is looked up before the presence check, so the analysis of a missing battery still
    // carries its model and spec.
    a.spec = BatteryModels::find(model);
    // With no battery, the percents, dates, signals and verdict keep their default values.
    if (!facts.present)
        return a;

    const BatteryFacts& f = facts;
    const OptInt design = f.designIO ? f.designIO : f.designBD;
    const OptInt real = f.realMAh();
    // Absent whenever the model has no spec, so every factory-based check below is skipped for
    // unknown models.
    const OptInt factory = a.standardMAh();

    // Sources are tried in order. A positive spMaxPct comes first. On Apple-silicon machines,
    // maxCapField is used only when it is 100 or less, because a larger value such as 4500 cannot
    // be a percent. Otherwise the percent of real against design is used.
    if (f.spMaxPct && *f.spMaxPct > 0)
        a.reportedPct = f.spMaxPct;
    else if (f.appleSilicon && f.maxCapField && *f.maxCapField <= 100)
        a.reportedPct = f.maxCapField;
    else
        a.reportedPct = cappedPercent(real, design);
    // Measured against the factory capacity rather than the declared design, so a lowered design
    // figure cannot raise it.
    if (a.spec)
        a.truePct = cappedPercent(real, factory);

    const QDate today = now.toLocalTime().date();
    if (f.mfg) {
        a.mfgDate = calendarDate(*f.mfg);
        a.ageMonths = wholeMonths(*a.mfgDate, today);
    }
    const Int currentYear = today.year();
    // Plain values beside their flags: the tests below read them only when the flag is set.
    const bool haveModelYear = a.spec.has_value();
    const Int modelYear = haveModelYear ? a.spec->year : 0;
    const bool haveBatteryYear = f.mfg.has_value();
    const Int batteryYear = haveBatteryYear ? f.mfg->year : 0;
    const bool haveGap = a.reportedPct && a.truePct;
    // Example: 97 reported against 88 true gives a gap of 9.
    const Int gap = haveGap ? *a.reportedPct - *a.truePct : 0;
    bool replacedFlag = false;
    auto& out = a.signals;

    // 1, 2: the declared design capacity against the factory battery.
    bool designLow = false;
    if (factory && design && *factory > 0) {
        // The design is low when design × 100 < factory × 94. For a factory capacity of 5000, 4700
        // is not low (470000 equals 470000) but 4699 is. The high branch fires when design × 100 >
        // factory × 108, that is, above 5400.
        if (compareScaled(*design, 100, *factory, 94) < 0) {
            designLow = true;
            // Counted as tampering when no reported percent exists, or when the gap is over 5.
            // Example: design 4500 against factory 5000, with 95 reported and 85 true, gives a gap
            // of 10, so tamper is set.
            const bool tamper = !a.reportedPct || (haveGap && gap > 5);
            // The share of the factory capacity that is missing: a design of 4500 against 5000 is
            // short by about 10. It falls back to 0 if roundedRatio gives nothing.
            const Int shortBy = roundedRatio(*factory - *design, *factory, 100).value_or(0);
            out.append(
                signal("designLow", BatteryLevel::bad, tamper,
                       L("Dung lượng thiết kế pin khai báo thấp hơn chuẩn của đời máy (%@ so với %@ mAh)",
                         vnInt(*design), vnInt(*factory)),
                       L("Mạch pin đang tự khai báo dung lượng gốc nhỏ hơn pin chính hãng của máy này "
                         "khoảng %@%. Khi đó macOS tính % sức khoẻ trên con số nhỏ nên báo cao hơn thực "
                         "tế. Có thể pin đã bị chỉnh thông số, hoặc là pin thay thế dung lượng thấp.",
                         shortBy)));
        } else if (compareScaled(*design, 100, *factory, 108) > 0) {
            // Only a warning and never tampering: an oversized design figure does not inflate the
            // reported percent.
            out.append(
                signal("designHigh", BatteryLevel::warn, false,
                       L("Dung lượng thiết kế pin khai báo cao hơn chuẩn của đời máy (%@ so với %@ mAh)",
                         vnInt(*design), vnInt(*factory)),
                       L("Pin chính hãng của đời máy này không có dung lượng như vậy — thường là pin thay "
                         "thế không chính hãng.")));
        }
    }

    // 3: what macOS shows against what the factory battery says.
    if (haveGap && gap >= 6 && !designLow) {
        // Skipped when designLow already fired, because a lowered design is what produces the gap
        // and has its own signal. Example: 96 reported against 90 true has a gap of 6, which is
        // enough.
        out.append(signal("gap", BatteryLevel::bad, true,
                          L("Máy báo %@% nhưng đo thực tế chỉ ~%@%", *a.reportedPct, *a.truePct),
                          L("Con số macOS hiển thị cao hơn dung lượng thật so với pin chuẩn của đời máy.")));
    }

    // 4: the two design capacities of the gauge must agree.
    if (f.designIO && f.designBD) {
        // The allowance is 20 mAh for designs up to 999, otherwise 2% of designBD. For 4000 that
        // is 80, so 4103 against 4000 (a difference of 103) is a mismatch.
        const Int tolerance = *f.designBD <= 999 ? 20 : *f.designBD / 50;
        const Int diff = *f.designIO - *f.designBD;
        if ((diff < 0 ? -diff : diff) > tolerance) {
            out.append(
                signal("designMismatch", BatteryLevel::bad, true,
                       L("Hai số dung lượng thiết kế trong mạch pin không khớp (%@ và %@ mAh)",
                         vnInt(*f.designIO), vnInt(*f.designBD)),
                       L("Pin chính hãng luôn ghi cùng một số ở cả hai chỗ. Lệch nhau là dấu hiệu số liệu "
                         "đã bị sửa.")));
        }
    }

    // 5: many cycles but a near-perfect health figure.
    if (f.cycles && *f.cycles >= 501 && a.reportedPct && *a.reportedPct >= 98) {
        // Always marked as tampering. The signal is bad only when a true percent is known and
        // below 92; otherwise it is a warning.
        const BatteryLevel level = a.truePct && *a.truePct < 92 ? BatteryLevel::bad : BatteryLevel::warn;
        out.append(
            signal("cyclesHealth", level, true,
                   L("Đã sạc %@ lần mà máy vẫn báo %@%", vnInt(*f.cycles), *a.reportedPct),
                   L("Pin thật sau hơn 500 lần sạc hầu như luôn đã giảm dung lượng. Số liệu này đáng ngờ — "
                     "nên đối chiếu % thực tế.")));
    }

    // 6: an old model with an almost unused battery: replaced young, or a reset counter.
    if (haveModelYear && f.cycles && *f.cycles < 16 && currentYear - modelYear >= 3) {
        // Requires an old model (at least 3 years before the current year) and fewer than 16
        // cycles. A battery at most 24 months old that was made after the model year counts as
        // replaced and produces no signal here.
        const bool youngReplacement =
            a.ageMonths && *a.ageMonths <= 24 && haveBatteryYear && batteryYear > modelYear;
        if (youngReplacement) {
            replacedFlag = true;
        } else {
            // With a known manufacture date, the age rules out a new battery, so the flag below
            // marks tampering. Without a date, the two causes cannot be told apart and the signal
            // is only a warning.
            const QString detail =
                a.mfgDate
                    ? L("Ngày sản xuất pin cũ (%@) nên không phải pin mới — bộ đếm lần sạc có dấu hiệu đã "
                        "bị đặt lại.",
                        monthText(*a.mfgDate))
                    : L("Có thể pin vừa được thay mới, hoặc bộ đếm lần sạc đã bị đặt lại. Không đọc được "
                        "ngày sản xuất pin để phân biệt.");
            out.append(signal("cyclesReset", BatteryLevel::warn, a.mfgDate.has_value(),
                              L("Máy đời %@ mà pin chỉ có %@ lần sạc", modelYear, *f.cycles), detail));
        }
    }

    // 7: the battery's year against the model's year.
    if (haveModelYear && haveBatteryYear && a.mfgDate) {
        // For a model year Y, a battery made in Y − 2 or earlier is flagged. A battery made in Y +
        // 2 or later only sets the replaced flag; the years in between pass silently.
        if (batteryYear <= modelYear - 2) {
            out.append(signal(
                "dateBefore", BatteryLevel::warn, false,
                L("Pin sản xuất %@, trước khi đời máy này ra mắt (%@)", monthText(*a.mfgDate), modelYear),
                L("Pin không khớp đời máy — có thể là pin của máy khác hoặc số liệu bị sửa.")));
        } else if (batteryYear >= modelYear + 2) {
            replacedFlag = true;
        }
    }

    // 8
    if (replacedFlag && a.mfgDate) {
        // Checks 6 and 7 can both set the flag, but only one replaced signal is added.
        out.append(
            signal("replaced", BatteryLevel::info, false,
                   L("Pin có thể đã được thay (pin sản xuất %@)", monthText(*a.mfgDate)),
                   L("Ngày sản xuất pin mới hơn nhiều so với đời máy — thường là pin đã thay. Nên hỏi người "
                     "bán thay ở đâu, pin chính hãng hay không.")));
    }

    // 9: cell voltages at rest.
    // Compared on both sides: the absolute value of the smallest 64-bit value does not exist.
    const bool atRest = !f.amperageMA || (*f.amperageMA >= -499 && *f.amperageMA <= 499);
    // Unknown current counts as at rest. A single cell gives no spread to judge.
    if (f.cellMV.size() >= 2 && atRest) {
        const auto [lo, hi] = std::minmax_element(f.cellMV.cbegin(), f.cellMV.cend());
        const Int spread = *hi - *lo;
        // Example: cells at 3850 and 3790 mV spread 60, which is a warning. A spread of 101 or
        // more is bad; 50 or less passes.
        if (spread >= 51) {
            out.append(
                signal("cells", spread <= 100 ? BatteryLevel::warn : BatteryLevel::bad, false,
                       L("Điện áp các cell pin lệch nhau %@ mV", spread),
                       L("Các cell trong pin tốt chênh nhau dưới khoảng 50 mV khi nghỉ. Lệch nhiều là cell "
                         "yếu không đều — pin dễ sập nguồn khi còn %.")));
        }
    }

    // 10, 11
    if (f.permanentFailure && *f.permanentFailure != 0) {
        // Any nonzero failure status is bad but is not tampering, so by itself it leads to the
        // worn verdict.
        out.append(signal("pf", BatteryLevel::bad, false,
                          L("Mạch pin báo lỗi vĩnh viễn (PermanentFailureStatus = %@)", *f.permanentFailure),
                          L("Mạch bảo vệ của pin đã ghi nhận lỗi nặng. Pin cần thay.")));
    }
    // Read from the profiler's condition text held in the facts.
    if (a.serviceRecommended()) {
        out.append(signal("service", BatteryLevel::bad, false,
                          L("macOS báo: nên bảo dưỡng pin (Service Recommended)"),
                          L("Chính macOS đánh giá pin cần được thay hoặc kiểm tra.")));
    }

    // 12: a cell maker that does not make batteries for this maker's machines; the list says
    // nothing about another maker's machine.
    if (f.manufacturer && MachineInfo::isMacModel(model) &&
        !knownCellMakers().contains(nfc(*f.manufacturer).toUpper())) {
        // Only judged for models MachineInfo::isMacModel accepts, and only when a manufacturer was
        // read.
        out.append(
            signal("maker", BatteryLevel::info, false, L("Nhà sản xuất pin lạ: %@", *f.manufacturer),
                   L("Không nằm trong các hãng thường làm pin cho Apple — có thể là pin thay thế không "
                     "chính hãng.")));
    }

    // The true percent is preferred, because the reported one may rest on a doctored design
    // capacity.
    const OptInt health = a.truePct ? a.truePct : a.reportedPct;
    const bool anyTamper =
        std::any_of(out.cbegin(), out.cend(), [](const BatterySignal& s) { return s.tamper; });
    // Precedence is tampered, then worn, then replaced, then ok. Example: a health of 78 with the
    // replaced flag set gives worn. noData means neither percent could be formed.
    if (anyTamper)
        a.verdict = BatteryVerdict::tampered;
    else if ((health && *health < 80) || a.serviceRecommended() ||
             (f.permanentFailure && *f.permanentFailure != 0))
        a.verdict = BatteryVerdict::worn;
    else if (replacedFlag)
        a.verdict = BatteryVerdict::replaced;
    else if (a.truePct || a.reportedPct)
        a.verdict = BatteryVerdict::ok;
    else
        a.verdict = BatteryVerdict::noData;
    return a;
}

} // namespace BatteryTruth

std::optional<BatteryLevel> batteryLevelFromRaw(int raw)
{
    // Only raw values 0 through 2 are cast straight to BatteryLevel; anything else gives nothing.
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return static_cast<BatteryLevel>(raw);
}

std::optional<std::int64_t> BatteryAnalysis::standardMAh() const
{
    if (!spec)
        return std::nullopt;
    // Absent without a spec; otherwise the catalog's factory capacity for that spec.
    return BatteryModels::factoryMAh(*spec);
}

bool BatteryAnalysis::serviceRecommended() const
{
    // Reads the stored facts, so an analysis without a condition text never reports service.
    return BatteryTruth::asksForService(facts.condition);
}

bool BatteryAnalysis::hasSignal(const QString& id) const
{
    // A linear search by id; a duplicated id still just answers true.
    return std::any_of(signals.cbegin(), signals.cend(),
                       [&id](const BatterySignal& s) { return s.id == id; });
}
