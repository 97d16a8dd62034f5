#pragma once

#include <QString>

// Outside text (an enrolment record's names, a tool's output) made safe to show on one line:
// control, format and line-break characters become spaces, runs of spaces collapse, the ends are
// trimmed, and past 80 characters (as the user sees them) it keeps 79 and "…".
QString cleanOrg(const QString& text);
