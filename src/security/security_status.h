#pragma once

// One reading of the security settings (SIP, Gatekeeper, FileVault, firewall, updates). Its fields
// come with the security reader; until then a reading carries nothing but its presence.
struct SecurityStatus {
    bool operator==(const SecurityStatus&) const = default;
};
