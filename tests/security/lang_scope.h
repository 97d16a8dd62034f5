#pragma once

#include "foundation/lang.h"

#include <QString>

// Sets the interface language for a test and puts the earlier one back.
class LangScope {
public:
    explicit LangScope(bool english) : saved_(Lang::en()) { Lang::setEn(english); }
    ~LangScope() { Lang::setEn(saved_); }
    LangScope(const LangScope&) = delete;
    LangScope& operator=(const LangScope&) = delete;

private:
    bool saved_;
};

// True when the text holds a letter only Vietnamese uses: in English, a missing translation.
inline bool hasVietnamese(const QString& text)
{
    static const QString letters =
        QStringLiteral("ăâđêôơưàáảãạằắẳẵặầấẩẫậèéẻẽẹềếểễệìíỉĩịòóỏõọồốổỗộờớởỡợùúủũụừứửữựỳýỷỹỵ");
    const QString folded = text.normalized(QString::NormalizationForm_C).toLower();
    for (QChar c : folded)
        if (letters.contains(c))
            return true;
    return false;
}
