#pragma once

#include "foundation/lang.h"

#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

// Reads the literal texts handed to L as the compiler joins them: adjacent literals (as the
// formatter splits long ones) make one text, escapes and raw literals are undone. A text given
// with its context (L(LContext("…"), "…")) is read as its table key.
class LiteralReader {
public:
    explicit LiteralReader(const QString& source) : s_(source) {}

    // The text of every call whose text argument is made of literals alone.
    QStringList texts()
    {
        static const QRegularExpression call(QStringLiteral(R"(\bL\()"));
        static const QString contextCall = QStringLiteral("LContext(");
        QStringList out;
        auto it = call.globalMatch(s_);
        while (it.hasNext()) {
            i_ = it.next().capturedEnd();
            skipSpace();
            QString context;
            if (QStringView(s_).mid(i_).startsWith(contextCall)) {
                i_ += contextCall.size();
                const std::optional<QString> name = literals();
                if (!name || !skipPast(u')') || !skipPast(u','))
                    continue;
                context = *name;
            }
            const std::optional<QString> text = literals();
            if (text && i_ < s_.size() && (s_[i_] == u',' || s_[i_] == u')'))
                out.append(Lang::tableKey(*text, context));
        }
        return out;
    }

    // Every literal text outside comments and character literals, wherever it stands (tables,
    // QStringLiteral, plain char arrays), adjacent literals joined.
    QStringList allTexts()
    {
        QStringList out;
        i_ = 0;
        for (skipSpace(); i_ < s_.size(); skipSpace()) {
            if (std::optional<QString> text = literals()) {
                out.append(*text);
            } else if (s_[i_] == u'\'') {
                skipCharacter();
            } else if (s_[i_].isLetterOrNumber() || s_[i_] == u'_') {
                skipWord();
            } else {
                ++i_;
            }
        }
        return out;
    }

private:
    // A name or a number, with the digit separators of a number (1'000); a character literal's
    // prefix (u'x') is left for skipCharacter.
    void skipWord()
    {
        const bool number = s_[i_].isDigit();
        while (i_ < s_.size() && (s_[i_].isLetterOrNumber() || s_[i_] == u'_' || (number && s_[i_] == u'\'')))
            ++i_;
    }

    // 'x', '\'', '"'
    void skipCharacter()
    {
        for (++i_; i_ < s_.size() && s_[i_] != u'\''; ++i_)
            if (s_[i_] == u'\\')
                ++i_;
        ++i_;
    }

    // Adjacent literals joined, spaces around them skipped; nullopt when none starts here.
    std::optional<QString> literals()
    {
        QString text;
        bool any = false;
        for (skipSpace(); const std::optional<QString> part = literal(); skipSpace()) {
            text += *part;
            any = true;
        }
        return any ? std::optional<QString>(text) : std::nullopt;
    }

    // Steps over c and the spaces after it; false when c is not next.
    bool skipPast(QChar c)
    {
        skipSpace();
        if (i_ >= s_.size() || s_[i_] != c)
            return false;
        ++i_;
        skipSpace();
        return true;
    }

    void skipSpace()
    {
        while (i_ < s_.size()) {
            if (s_[i_].isSpace()) {
                ++i_;
            } else if (QStringView(s_).mid(i_, 2) == QStringView(u"//")) {
                const qsizetype end = s_.indexOf(u'\n', i_);
                i_ = end < 0 ? s_.size() : end;
            } else if (QStringView(s_).mid(i_, 2) == QStringView(u"/*")) {
                const qsizetype end = s_.indexOf(QStringLiteral("*/"), i_ + 2);
                i_ = end < 0 ? s_.size() : end + 2;
            } else {
                return;
            }
        }
    }

    // One literal at the reading position, with any encoding prefix; nullopt when none starts there.
    std::optional<QString> literal()
    {
        static const QRegularExpression start(QStringLiteral(R"re((?:u8|u|U|L)?(R)?")re"));
        const QRegularExpressionMatch m = start.match(s_, i_, QRegularExpression::NormalMatch,
                                                      QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch())
            return std::nullopt;
        i_ = m.capturedEnd();
        return m.capturedLength(1) > 0 ? raw() : escaped();
    }

    // R"delim( … )delim"
    QString raw()
    {
        const qsizetype open = s_.indexOf(u'(', i_);
        const QString close = u')' + s_.mid(i_, open - i_) + u'"';
        const qsizetype end = s_.indexOf(close, open);
        QString text = s_.mid(open + 1, end - open - 1);
        i_ = end < 0 ? s_.size() : end + close.size();
        return text;
    }

    QString escaped()
    {
        QString out;
        while (i_ < s_.size() && s_[i_] != u'"') {
            const QChar c = s_[i_++];
            if (c != u'\\' || i_ >= s_.size()) {
                out += c;
                continue;
            }
            const QChar e = s_[i_++];
            static const QHash<QChar, QChar> simple{{u'n', u'\n'}, {u't', u'\t'}, {u'r', u'\r'},
                                                    {u'a', u'\a'}, {u'b', u'\b'}, {u'f', u'\f'},
                                                    {u'v', u'\v'}};
            if (simple.contains(e)) {
                out += simple.value(e);
            } else if (e == u'x' || e == u'u' || e == u'U' || (e >= u'0' && e <= u'7')) {
                out += number(e);
            } else {
                out += e; // \" \' \\ \?
            }
        }
        ++i_; // the closing quote
        return out;
    }

    // \x and its hex digits, \u four, \U eight, or up to three octal digits (the first one read).
    QString number(QChar kind)
    {
        const bool octal = kind >= u'0' && kind <= u'7';
        const int base = octal ? 8 : 16;
        const qsizetype most = kind == u'u' ? 4 : kind == u'U' ? 8 : octal ? 3 : 16;
        QString digits = octal ? QString(kind) : QString();
        bool ok = true;
        while (i_ < s_.size() && digits.size() < most) {
            QString(s_[i_]).toUInt(&ok, base);
            if (!ok)
                break;
            digits += s_[i_++];
        }
        const char32_t code = digits.toUInt(nullptr, base);
        return QString::fromUcs4(&code, 1);
    }

    const QString& s_;
    qsizetype i_ = 0;
};
