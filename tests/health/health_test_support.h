#pragma once

#include "foundation/lang.h"
#include "foundation/plist_value.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Switches the interface language for one scope.
struct LangScope {
    explicit LangScope(bool english) : was(Lang::en()) { Lang::setEn(english); }
    ~LangScope() { Lang::setEn(was); }
    LangScope(const LangScope&) = delete;
    LangScope& operator=(const LangScope&) = delete;
    bool was;
};

using Dict = PlistValue::Dict;
using Array = PlistValue::Array;

inline QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

inline QDateTime localTime(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(12, 0));
}
