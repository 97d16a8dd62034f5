/*
 * Tells a failing S.M.A.R.T. status apart from a verified or an unread one.
 */
#include "health/ssd_info.h"

bool SSDInfo::smartFailed() const
{
    return smartStatus.toLower() != u"verified" && smartStatus != u"—";
}
