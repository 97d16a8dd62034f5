/*
 * Supplies the valuation wizard's fixed question texts and answer storage, and condenses a health
 * report, a lock reading, the inspection records and the answers into one ValSummary.
 * ValSummary::make gathers all the facts. configLine, sentLock and message only format the fields
 * it filled, so a summary shows its inputs as they were when it was made. The condition list
 * follows the order of ValOpt::questions and keeps only questions whose answer index is in range.
 * The inspection list keeps only steps that passed or failed. User-visible texts are built through
 * L each time they are asked for.
 */
#include "valuation/val_summary.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "usedmac/used_step.h"

namespace {

// The separator between the parts of one-line texts: the battery line, the lock line and
// configLine.
const QString kDot = QStringLiteral(" · ");

// A tab or any Unicode space separator counts as trimmable. Line breaks are in neither group, so
// trimSpaces keeps them.
bool isSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

namespace ValOpt {

const QList<ValQuestion>& questions()
{
    // Built once, on the first call. This order sets the order of the summary's condition list and
    // its short form.
    static const QList<ValQuestion> all{ValQuestion::look, ValQuestion::screen, ValQuestion::acc,
                                        ValQuestion::repaired, ValQuestion::warranty};
    return all;
}

QString title(ValQuestion q)
{
    // Only the repaired question is asked with a longer title than its summary name; every other
    // question uses summaryTitle.
    if (q == ValQuestion::repaired)
        return L("Sửa chữa / thay linh kiện");
    return summaryTitle(q);
}

QString summaryTitle(ValQuestion q)
{
    switch (q) {
    case ValQuestion::look:
        return L("Ngoại hình");
    case ValQuestion::screen:
        return L("Màn hình");
    case ValQuestion::acc:
        return L("Phụ kiện");
    case ValQuestion::repaired:
        return L("Sửa chữa");
    case ValQuestion::warranty:
        return L("Bảo hành");
    }
    return {};
}

QStringList options(ValQuestion q)
{
    switch (q) {
    case ValQuestion::look:
        return {L("Như mới"), L("Trầy nhẹ"), L("Trầy, cấn nhiều")};
    case ValQuestion::screen:
        return {L("Đẹp"), L("Ố, bóng mờ"), L("Có điểm chết, sọc")};
    case ValQuestion::acc:
        return {L("Fullbox"), L("Có sạc"), L("Chỉ máy")};
    case ValQuestion::repaired:
        return {L("Chưa sửa"), L("Đã sửa / thay linh kiện")};
    case ValQuestion::warranty:
        // Shares ValOpt::warranty, so the wizard's options and the standalone list are always the
        // same three texts.
        return warranty();
    }
    return {};
}

QStringList warranty()
{
    return {L("Còn bảo hành"), L("Hết bảo hành"), L("Không rõ")};
}

QStringList photoHints()
{
    return {L("Mặt trên"), L("Mặt đáy"), L("Bàn phím"), L("Màn hình bật"), L("Cạnh / cổng"), L("Sạc")};
}

QStringList steps()
{
    return {L("Thông tin máy"), L("Tình trạng"), L("Ảnh tình trạng"), L("Gửi Quenmart")};
}

} // namespace ValOpt

int ValAnswers::answer(ValQuestion q) const
{
    switch (q) {
    case ValQuestion::look:
        return look;
    case ValQuestion::screen:
        return screen;
    case ValQuestion::acc:
        return acc;
    case ValQuestion::repaired:
        return repaired;
    case ValQuestion::warranty:
        return warranty;
    }
    // Reached only for a value outside the enum's cases, and equal to the unanswered marker.
    return -1;
}

void ValAnswers::setAnswer(ValQuestion q, int index)
{
    switch (q) {
    case ValQuestion::look:
        look = index;
        break;
    case ValQuestion::screen:
        screen = index;
        break;
    case ValQuestion::acc:
        acc = index;
        break;
    case ValQuestion::repaired:
        repaired = index;
        break;
    case ValQuestion::warranty:
        warranty = index;
        break;
    }
}

// Index 0 counts as answered; only a negative index leaves a question open. Indexes are not
// checked against the option count here.
bool ValAnswers::done() const
{
    return look >= 0 && screen >= 0 && acc >= 0 && repaired >= 0 && warranty >= 0;
}

QString trimSpaces(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // The two indexes close in from both ends. The second loop stops at begin, so an all-space
    // text gives an empty string. For example, "\t ab \n " becomes "ab \n", because the trailing
    // scan stops at the newline.
    while (begin < end && isSpace(text.at(begin)))
        ++begin;
    while (end > begin && isSpace(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

UsedCheckBox UsedCheckBox::read(const StepRecords& records)
{
    UsedCheckBox box;
    // Steps are visited in UsedSteps::allCases order, so both lists keep step order. A failed step
    // goes into both lists, and passed() relies on that when it subtracts: 7 done with 2 failed
    // gives 5 passed.
    for (UsedStep step : UsedSteps::allCases()) {
        const StepResult result = AutoRules::rec(records, step).result;
        if (result == StepResult::pass || result == StepResult::fail)
            box.done.append(step);
        if (result == StepResult::fail)
            box.failed.append(step);
    }
    return box;
}

ValSummary ValSummary::make(const std::optional<HealthReport>& scanned, const std::optional<LockStatus>& lock,
                            const StepRecords& records, const ValAnswers& answers, const QString& generation,
                            int photoCount, const QDateTime& now)
{
    ValSummary s;
    const HealthReport unread;
    // With no scan, a default-constructed report is read instead, so the code below never needs a
    // null check. The scanned flag decides which of its facts are shown.
    const HealthReport& report = scanned ? *scanned : unread;
    const MachineInfo& m = report.machine;
    s.model = scanned ? m.marketingName() : kDash;
    // The identifier is appended in parentheses whenever it is non-empty, whether or not the
    // report was scanned.
    if (!m.modelIdentifier.isEmpty())
        s.model += QStringLiteral(" (") + m.modelIdentifier + u')';
    s.generation = generation;
    s.chip = m.chip;
    s.ram = m.memory;
    s.ssd = fmtDiskBytes(report.ssd.totalBytes, report.ssd.totalBytes);
    s.macOS = m.system;
    s.serialMasked = m.serialMasked;
    // True only for a scanned report whose serial is non-empty and differs from its masked form.
    s.serialHidden = scanned && !m.serial.isEmpty() && m.serialMasked != m.serial;

    const BatteryInfo& b = report.battery;
    // batteryPresent stays empty when nothing was scanned. message() tells that case apart from a
    // scanned machine with no battery.
    if (scanned)
        s.batteryPresent = b.present;
    if (!scanned) {
        s.battery = kDash;
    } else if (!b.present) {
        s.battery = L("Không có pin");
    } else {
        const std::optional<BatteryAnalysis>& a = b.truth;
        s.batteryPct = b.healthPercent();
        s.cycles = b.cycleCount;
        // Tampered only when an analysis exists and its verdict says so. Without an analysis, the
        // readings are shown as they are.
        const bool tampered = a && a->verdict == BatteryVerdict::tampered;
        // An installed battery whose condition is unread is named so, in the message too.
        if (a || b.conditionUnread())
            s.batteryLine = b.healthText();
        // batteryAlert is set only here. message() uses it only when batteryLine is also set.
        if (tampered)
            s.batteryAlert = L("số liệu pin bất thường, có thể đã bị chỉnh");
        // When no cycle count was read, the cycles part is a bare dash, giving "<health> · —".
        s.battery = b.healthText() + kDot + (s.cycles ? L("%@ lần sạc", *s.cycles) : QStringLiteral("—"));
        if (tampered)
            s.battery += kDot + L("số liệu pin bất thường");
    }

    s.ssdHealth = QStringLiteral("S.M.A.R.T. ") + smartVN(report.ssd.smartStatus);
    // The wear part is added only when the SMART reading has ok == 1. Remaining life is 100 minus
    // percent used, floored at 0: 7 used gives 93, and 120 used gives 0.
    if (report.ssd.smart.ok == 1) {
        const int left = 100 - report.ssd.smart.percent_used;
        s.ssdHealth += L(" · còn %@% tuổi thọ", left > 0 ? left : 0);
    }

    // sentLock chooses between the reading and the dash by this flag alone.
    s.lockRead = lock.has_value();
    if (!lock) {
        // While no reading has finished, mdm stays empty, so message() adds no lock part.
        s.lock = L("Đang đọc…");
    } else {
        QString activation;
        switch (lock->activation) {
        case TriState::yes:
            activation = L("Khoá kích hoạt (iCloud): đang bật");
            break;
        case TriState::no:
            activation = L("Khoá kích hoạt (iCloud): tắt");
            break;
        case TriState::unknown:
            activation = L("Khoá kích hoạt (iCloud): không đọc được");
            break;
        }
        // The MDM part is kept separately because message() includes only it, not the activation
        // state.
        s.mdm = lock->mdmShort();
        s.lock = activation + kDot + s.mdm;
    }

    for (ValQuestion q : ValOpt::questions()) {
        const int index = answers.answer(q);
        const QStringList opts = ValOpt::options(q);
        // The bounds check means an index past the options silently leaves that question out
        // instead of failing.
        if (index >= 0 && index < opts.size())
            s.condition.append({ValOpt::summaryTitle(q), opts.at(index)});
    }
    // The screen option gets a screen prefix in the short form. It is found by comparing
    // translated titles, so this text must stay equal to summaryTitle(screen).
    const QString screenTitle = L("Màn hình");
    for (const auto& [title, option] : s.condition)
        s.conditionShort.append(title == screenTitle ? L("màn hình %@", option.toLower()) : option.toLower());

    // Same pass-or-fail filter as UsedCheckBox::read. Titles are built with the report's machine
    // info, which is the default report when nothing was scanned.
    for (UsedStep step : UsedSteps::allCases()) {
        const StepResult result = AutoRules::rec(records, step).result;
        if (result == StepResult::pass || result == StepResult::fail)
            s.usedCheck.append({UsedSteps::title(step, report.machine), result});
    }

    const QString repairNote = trimSpaces(answers.repairNote);
    // The repair note counts only while repaired is index 1. A note typed earlier is ignored once
    // the answer changes to not repaired.
    if (answers.repaired == 1 && !repairNote.isEmpty())
        s.notes.append(L("Đã sửa: %@", repairNote));
    const QString otherNote = trimSpaces(answers.otherNote);
    if (!otherNote.isEmpty())
        s.notes.append(L("Lỗi khác: %@", otherNote));

    s.photoCount = photoCount;
    // The export takes its dated folder name from this time.
    s.date = now;
    return s;
}

QString ValSummary::configLine() const
{
    QStringList parts;
    // Empty fields are skipped so no separator is doubled; with every field empty the line is
    // empty.
    if (!model.isEmpty())
        parts.append(model);
    if (!chip.isEmpty())
        parts.append(chip);
    if (!ram.isEmpty())
        parts.append(QStringLiteral("RAM ") + ram);
    if (!ssd.isEmpty())
        parts.append(QStringLiteral("SSD ") + ssd);
    return parts.join(kDot);
}

QString ValSummary::sentLock() const
{
    // The dash replaces the reading text until a lock reading has finished.
    return lockRead ? lock : kDash;
}

QString ValSummary::message() const
{
    QString m = L("Chào Quenmart, em muốn định giá máy: %@", configLine());
    const QString cyclesPart = cycles ? L(" (%@ lần sạc)", *cycles) : QString();
    // The battery part takes the first branch that applies. If there is a health line, it is used
    // together with any alert. A scanned machine with no battery gets the no-battery text. With no
    // percentage, the dash is used. Otherwise the part is the percentage followed by the cycles
    // part.
    if (batteryLine) {
        m += QStringLiteral(", ") + L("pin %@", *batteryLine) + cyclesPart;
        if (batteryAlert)
            m += QStringLiteral(" — ") + *batteryAlert;
    } else if (batteryPresent == false) {
        m += L(", máy không có pin");
    } else if (!batteryPct) {
        // A battery without a percentage is still a battery; an unread machine's is unknown.
        m += QStringLiteral(", ") + L("pin %@", QStringLiteral("—")) + cyclesPart;
    } else {
        m += L(", pin %@%", *batteryPct) + cyclesPart;
    }

    if (!conditionShort.isEmpty())
        m += L(". Tình trạng: %@", conditionShort.join(QStringLiteral(", ")));

    // Counts passes and collects failed titles in step order. For example, three passes and one
    // failed step titled X give "3 mục đạt, lỗi: X".
    if (!usedCheck.isEmpty()) {
        int passed = 0;
        QStringList failed;
        for (const auto& [title, result] : usedCheck) {
            if (result == StepResult::pass)
                ++passed;
            else if (result == StepResult::fail)
                failed.append(title);
        }
        if (failed.isEmpty())
            m += L(". Kiểm tra máy cũ: %@ mục đạt", passed);
        else
            m += L(". Kiểm tra máy cũ: %@ mục đạt, lỗi: %@", passed, failed.join(QStringLiteral(", ")));
    }

    if (!mdm.isEmpty())
        m += QStringLiteral(". ") + mdm;
    if (!notes.isEmpty())
        m += QStringLiteral(". ") + notes.join(QStringLiteral(". "));

    // With no photos, only the sheet image is mentioned; otherwise the photo count is added.
    if (photoCount < 1)
        m += L(". Em gửi kèm ảnh phiếu.");
    else
        m += L(". Em gửi kèm ảnh phiếu và %@ ảnh máy.", photoCount);
    return m;
}
