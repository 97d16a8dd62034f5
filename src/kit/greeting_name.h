#pragma once

#include <QString>

// The given name for the home greeting: the last space-separated word of a full name (a Vietnamese
// full name ends with the given name); empty for an empty or all-space name.
QString greetingName(const QString& fullName);

// The same for the user running the program.
QString greetingName();
