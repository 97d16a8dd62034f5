/*
 * Makes outside text fit one line in three passes: unsafe characters become spaces, runs of spaces
 * collapse to single spaces, then a long result is cut.
 */
#include "foundation/clean_org.h"

#include "foundation/text_tools.h"

#include <QList>

namespace {

constexpr qsizetype kMaxChars = 80;

bool breaksLine(char32_t c)
{
    // Line and paragraph separators (U+2028, U+2029) are not control characters, so they need this
    // check to become spaces.
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

} // namespace

QString cleanOrg(const QString& text)
{
    QString spaced;
    spaced.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A valid surrogate pair is classified as one code point; a lone surrogate is judged as
        // itself.
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (pair)
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
        const QChar::Category cat = QChar::category(c);
        if (cat == QChar::Other_Control || cat == QChar::Other_Format || breaksLine(c)) {
            spaced.append(u' ');
        } else {
            spaced.append(text[i]);
            if (pair)
                spaced.append(text[i + 1]);
        }
        if (pair)
            ++i;
    }

    // Only U+0020 separates: a no-break space and other white space stay.
    QString joined;
    joined.reserve(spaced.size());
    for (QStringView piece : QStringView(spaced).split(u' ', Qt::SkipEmptyParts)) {
        if (!joined.isEmpty())
            joined.append(u' ');
        joined.append(piece);
    }

    // The UTF-16 length is never below the character count, so a short string skips the count.
    if (joined.size() <= kMaxChars || charCount(joined) <= kMaxChars)
        return joined;
    return firstChars(joined, kMaxChars - 1) + QChar(0x2026);
}
