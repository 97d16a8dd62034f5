#pragma once

#include <QString>

// The account that runs the program.
namespace UserAccount {

// The user's full name as the system records it; empty when none is recorded.
QString fullName();

// The full name inside a passwd comment field ("Full Name,room,phone,…").
QString nameFromGecos(const QString& gecos);

} // namespace UserAccount
