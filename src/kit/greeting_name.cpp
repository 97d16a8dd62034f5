/*
 * Takes the last word of a full name split at spaces; runs of spaces yield no empty words.
 */
#include "kit/greeting_name.h"

#include "platform/user_account.h"

#include <QStringList>

QString greetingName(const QString& fullName)
{
    const QStringList words = fullName.split(u' ', Qt::SkipEmptyParts);
    return words.isEmpty() ? QString() : words.last();
}

QString greetingName()
{
    return greetingName(UserAccount::fullName());
}
