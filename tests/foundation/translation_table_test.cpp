#include "foundation/lang.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace {

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

const QString kTablePath = QStringLiteral(KELVARO_SOURCE_DIR "/resources/translations/en.strings");

// C escapes of a literal, as the table's own reader undoes them.
QString unescape(const QString& s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 1 < s.size()) {
            const QChar e = s[++i];
            out += e == u'n' ? QChar(u'\n') : e == u't' ? QChar(u'\t') : e;
        } else {
            out += s[i];
        }
    }
    return out;
}

} // namespace

TEST(TranslationTable, EveryKeyStandsOnce)
{
    // The table is merged line by line from many changes: a key written twice would let the
    // later entry win silently.
    static const QRegularExpression entry(QStringLiteral(R"re(^"((?:[^"\\]|\\.)*)"\s*=)re"),
                                          QRegularExpression::MultilineOption);
    QHash<QString, int> seen;
    auto it = entry.globalMatch(readText(kTablePath));
    while (it.hasNext())
        ++seen[it.next().captured(1)];
    ASSERT_FALSE(seen.isEmpty());
    for (auto i = seen.cbegin(); i != seen.cend(); ++i)
        EXPECT_EQ(i.value(), 1) << i.key().toStdString();
}

TEST(TranslationTable, EveryLiteralTextHasAnEnglishEntry)
{
    const TranslationTable table = Lang::load(kTablePath);
    ASSERT_FALSE(table.isEmpty());
    static const QRegularExpression call(QStringLiteral(R"re(\bL\(\s*"((?:[^"\\]|\\.)*)"\s*[,)])re"));
    static const QRegularExpression placeholders(QStringLiteral(R"(\{app\}|\{by\}|%\d*\$?@)"));
    QDirIterator files(QStringLiteral(KELVARO_SOURCE_DIR "/src"),
                       {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int checked = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        auto it = call.globalMatch(readText(path));
        while (it.hasNext()) {
            const QString text = unescape(it.next().captured(1));
            QString words = text;
            words.remove(placeholders);
            if (!std::any_of(words.cbegin(), words.cend(), [](QChar c) { return c.isLetter(); }))
                continue; // nothing to translate
            ++checked;
            EXPECT_TRUE(table.contains(text.normalized(QString::NormalizationForm_C)))
                << path.toStdString() << ": " << text.toStdString();
        }
    }
    EXPECT_GT(checked, 100);
}
