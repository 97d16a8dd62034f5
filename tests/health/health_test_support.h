/*
 * Helpers shared by the health tests: a scope that switches the interface language and restores
 * the previous choice when it ends, short names for plist containers, and a builder for a noon
 * timestamp on a given day.
 */
#pragma once

#include "foundation/lang.h"
#include "foundation/plist_value.h"
#include "test_support.h"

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

inline QDateTime localTime(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(12, 0));
}
