#pragma once

#include "foundation/tool_runner.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

// What this machine tells of the settings the Mac's security tools report, for where those tools
// cannot run. Each fact is read under a root folder ("/" on the running machine) and is absent when
// the machine does not tell.
namespace SecurityFacts {

// The file system at "/" lies on a dm-crypt layer: true; on a device without one: false; absent
// when no device was found under "/".
std::optional<bool> diskEncrypted(const QString& root = QStringLiteral("/"));

// ufw's own configuration (/etc/ufw/ufw.conf): ENABLED=yes true, ENABLED=no false, else absent.
std::optional<bool> parseUfwConf(QByteArrayView text);
// What "systemctl is-active" printed: active or reloading true, inactive or failed false, else absent.
std::optional<bool> parseIsActive(const QString& out);
// On when ufw or firewalld is on; off only when ufw says no and firewalld is inactive.
std::optional<bool> firewall(std::optional<bool> ufw, std::optional<bool> firewalld);
// The two read from the machine: ufw's file, and systemd's word on firewalld (its rules need root).
std::optional<bool> firewallOn(const QString& root, const ToolRunner& run);

// APT's periodic work: the package lists checked, and security updates installed on their own.
struct AptUpdates {
    bool check = false;
    bool securityInstall = false;
    bool operator==(const AptUpdates&) const = default;
};
// From "apt-config dump": APT::Periodic::Update-Package-Lists is the check and
// APT::Periodic::Unattended-Upgrade the install, which also needs unattended-upgrades installed;
// APT::Periodic::Enable "0" stops both. A missing setting is off, as APT takes it. Absent when the
// text is no APT configuration or a setting is neither a number of days nor "always".
std::optional<AptUpdates> parseAptConfig(const QString& dump, bool unattendedInstalled);
std::optional<AptUpdates> aptUpdates(const QString& root, const ToolRunner& run);

} // namespace SecurityFacts
