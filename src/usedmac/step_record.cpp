/*
 * Converts StepResult to stable raw strings and to display labels, and builds a step record's
 * shown text. joined drops empty parts and puts " · " between the rest. It serves both the added
 * texts and the note that follows them.
 */
#include "usedmac/step_record.h"

#include "foundation/lang.h"

#include <QStringList>

namespace {

QString joined(const QStringList& parts)
{
    QStringList shown;
    for (const QString& p : parts)
        if (!p.isEmpty())
            shown << p;
    return shown.join(QStringLiteral(" · "));
}

} // namespace

QString rawValue(StepResult result)
{
    switch (result) {
    case StepResult::none:
        return QStringLiteral("none");
    case StepResult::pass:
        return QStringLiteral("pass");
    case StepResult::fail:
        return QStringLiteral("fail");
    case StepResult::skip:
        return QStringLiteral("skip");
    }
    // Only a value outside the four cases reaches here and gets an empty string.
    return {};
}

std::optional<StepResult> stepResultFromRaw(const QString& raw)
{
    // The inverse tries each result in turn, so the match is exact and case-sensitive; any other
    // string, the empty one included, gives none.
    for (StepResult r : {StepResult::none, StepResult::pass, StepResult::fail, StepResult::skip}) {
        if (rawValue(r) == raw)
            return r;
    }
    return std::nullopt;
}

QString label(StepResult result)
{
    switch (result) {
    case StepResult::none:
        return QStringLiteral("—");
    case StepResult::pass:
        return L("Đạt");
    case StepResult::fail:
        return L("Lỗi");
    case StepResult::skip:
        return L("Bỏ qua");
    }
    return {};
}

QString StepRecord::addedText() const
{
    QStringList parts;
    for (const ShownText& t : added)
        parts << t.text();
    return joined(parts);
}

QString StepRecord::shownNote() const
{
    // Added "A" and "B" with an empty note give "A · B"; nothing added with note "x" gives "x".
    return joined({addedText(), note});
}

bool StepRecord::operator==(const StepRecord& other) const
{
    // Added entries compare by their rendered, joined text, so two records with the same text in
    // different pieces are equal.
    return result == other.result && note == other.note && addedText() == other.addedText();
}
