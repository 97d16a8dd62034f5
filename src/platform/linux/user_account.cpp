/*
 * Reads the current user's full name from the first comma-separated field of the password entry's
 * GECOS text.
 */
#include "platform/user_account.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace UserAccount {

QString nameFromGecos(const QString& gecos)
{
    return gecos.section(u',', 0, 0).trimmed();
}

QString fullName()
{
    // sysconf gives -1 when there is no limit, so a 16384-byte buffer is used instead.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_gecos)
        return {};
    return nameFromGecos(QString::fromUtf8(found->pw_gecos));
}

} // namespace UserAccount
