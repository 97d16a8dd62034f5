#pragma once

#include "foundation/app_lang.h"

#include <QAnyStringView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <concepts>
#include <functional>

// One argument of L: a text, or an integer shown in plain decimal digits.
class LArg {
public:
    LArg(const QString& text) : text_(text) {}
    LArg(const char* utf8) : text_(QString::fromUtf8(utf8)) {}
    LArg(QStringView text) : text_(text.toString()) {}
    template <std::integral T> LArg(T value) : text_(QString::number(static_cast<qlonglong>(value))) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// The meaning of a text that has more than one in Vietnamese ("Xem lại": show again, or review),
// named by a short context. The table keeps its English under tableKey(text, context).
class LContext {
public:
    explicit LContext(const char* name) : name_(QString::fromUtf8(name)) {}
    const QString& name() const { return name_; }

private:
    QString name_;
};

using TranslationTable = QHash<QString, QString>;

namespace Lang {

// True while the interface is English. Read from any thread.
bool en();
void setEn(bool english);
// What make gives with L in the given language; other threads keep the interface language.
QString inLanguage(bool english, const std::function<QString()>& make);

// The English table, loaded once from the program's files (AppBundle) at first use.
const TranslationTable& table();
QString tablePath();
TranslationTable load(const QString& path);
// "key" = "value"; pairs with C-style escapes and comments; anything malformed gives an empty table.
TranslationTable parseStrings(const QByteArray& bytes);

bool systemIsVietnamese();
bool systemIsVietnamese(const QStringList& preferredLanguages);
bool resolve(AppLang lang);

// The table's key of a text: the text itself, or with a context "text|context".
QString tableKey(const QString& text, const QString& context = {});

// The whole of L as a function of its inputs. A text with a context is looked up under its
// context first, then alone.
QString translate(const TranslationTable& table, bool english, const QString& text, const QList<LArg>& args,
                  const QString& context = {});

} // namespace Lang

QString L(QAnyStringView text);
QString L(QAnyStringView text, const QList<LArg>& args);
QString L(const LContext& context, QAnyStringView text);
QString L(const LContext& context, QAnyStringView text, const QList<LArg>& args);

template <typename... A>
requires(sizeof...(A) > 0 && (std::constructible_from<LArg, const A&> && ...)) QString
    L(QAnyStringView text, const A&... args)
{
    return L(text, QList<LArg>{LArg(args)...});
}

template <typename... A>
requires(sizeof...(A) > 0 && (std::constructible_from<LArg, const A&> && ...)) QString
    L(const LContext& context, QAnyStringView text, const A&... args)
{
    return L(context, text, QList<LArg>{LArg(args)...});
}
