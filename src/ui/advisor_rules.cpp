/*
 * Turns a health report and a memory probe into facts for the upgrade advisor, then into the RAM,
 * SSD and macOS tiles, a subtitle, advice and the unknown-model text. AdvisorFacts::read copies
 * the machine fields and counts the probed memory slots; each tile function combines those facts
 * with the model's UpgradeInfo. The RAM and SSD tiles share partTile, so a soldered part gives a
 * warning tile and any other kind gives an ok one. Texts pass through L, with %@ filled from its
 * arguments.
 */
#include "ui/advisor_rules.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "health/health_report.h"
#include "perf/ram_probe.h"

// The slot count is the number of slots the memory probe listed, or 0 when it found none.
AdvisorFacts AdvisorFacts::read(const HealthReport& report, const RAMInfo& memory)
{
    AdvisorFacts f;
    f.modelIdentifier = report.machine.modelIdentifier;
    f.marketingName = report.machine.marketingName();
    f.memory = report.machine.memory;
    f.system = report.machine.system;
    f.ssdTotal = report.ssd.totalBytes;
    f.slots = static_cast<int>(memory.slots.size());
    return f;
}

namespace AdvisorRules {

namespace {

// The shared part of the RAM and SSD tiles: can this part be changed, and how.
Tile partTile(const char* icon, const char* title, Upg kind, const QString& solderedHeadline,
              const QString& upgradableHeadline)
{
    // For a kind other than soldered, the detail line is the kind's own text.
    const bool soldered = kind == Upg::soldered;
    Tile t;
    t.icon = QString::fromLatin1(icon);
    t.title = QString::fromLatin1(title);
    t.level = soldered ? Level::warn : Level::ok;
    t.headline = soldered ? solderedHeadline : upgradableHeadline;
    t.detail = soldered ? L("Hàn chết trên bo mạch.") : text(kind);
    return t;
}

} // namespace

QString Tile::pillText() const
{
    if (pill)
        return *pill;
    // An explicit pill wins. Otherwise the level picks a yes or no text, which is how the RAM and
    // SSD tiles get theirs, since they never set a pill.
    return level == Level::ok ? L("Được") : L("Không");
}

QString subtitle(const AdvisorFacts& facts)
{
    // Without a model identifier only the marketing name is shown. With one, the result is the
    // name, a middle dot, then the identifier.
    if (facts.modelIdentifier.isEmpty())
        return facts.marketingName;
    return facts.marketingName + QStringLiteral(" · ") + facts.modelIdentifier;
}

Tile ramTile(const UpgradeInfo& info, const AdvisorFacts& facts)
{
    Tile t = partTile("memorychip", "RAM", info.ram, L("RAM gắn liền, không nâng được"),
                      L("Máy bạn nâng được RAM"));
    // The current-memory line appears only when the report has a memory string. The slot count is
    // appended only when the probe found at least one slot.
    if (!facts.memory.isEmpty()) {
        QString extra = L("Đang có: %@", facts.memory);
        if (facts.slots > 0)
            extra += QStringLiteral(" · ") + L("%@ khe", facts.slots);
        t.extra = extra;
    }
    return t;
}

Tile ssdTile(const UpgradeInfo& info, const AdvisorFacts& facts)
{
    Tile t = partTile("internaldrive", "SSD", info.ssd, L("SSD gắn liền, không nâng được"),
                      L("Máy bạn nâng được SSD"));
    // An SSD size of 0 adds no extra line.
    if (facts.ssdTotal >= 1)
        t.extra = L("Đang có: %@", fmtBytes(facts.ssdTotal));
    return t;
}

Tile macOSTile(const UpgradeInfo& info, const AdvisorFacts& facts)
{
    Tile t;
    t.icon = QStringLiteral("apple.logo");
    t.title = QStringLiteral("macOS");
    t.headline = L("Hỗ trợ tới %@", info.maxOS);
    t.detail = L("Đang chạy %@", orDash(facts.system));
    // A value of 26 gives an ok tile with its pill. A value of 20 gives warn with the
    // still-patched text, and 13 gives warn with the text saying patches have ended.
    if (info.maxOSMajor > 25) {
        t.pill = L("Bản mới nhất");
        t.level = Level::ok;
        t.extra = L("Bản này vẫn còn được Apple vá bảo mật");
    } else {
        t.pill = L("Đã tới giới hạn");
        t.level = Level::warn;
        t.extra = info.maxOSMajor < 14 ? L("Bản cao nhất đã hết được Apple vá bảo mật")
                                       : L("Bản này vẫn còn được Apple vá bảo mật");
    }
    return t;
}

QString advice(const UpgradeInfo& info)
{
    const bool ramSoldered = info.ram == Upg::soldered;
    const bool ssdSoldered = info.ssd == Upg::soldered;
    // Apple silicon is checked first and wins whatever the part kinds are. Next come both parts
    // changeable, then only RAM changeable, then both soldered, and last the case where only the
    // SSD can be changed.
    if (info.appleSilicon)
        return L(
            "Máy chip Apple: RAM và SSD nằm chung trên chip/bo mạch nên chọn đúng cấu hình ngay lúc mua. "
            "Cần thêm chỗ: dùng ổ SSD gắn ngoài qua USB‑C/Thunderbolt.");
    if (!ramSoldered && !ssdSoldered)
        return L("Máy nâng được cả RAM và SSD — cách rẻ nhất để máy chạy nhanh hơn và rộng hơn.");
    if (!ramSoldered)
        return L("Nâng RAM được; SSD gắn liền — cần thêm chỗ thì dùng ổ SSD gắn ngoài.");
    if (ssdSoldered)
        return L("RAM và SSD đều gắn liền. Muốn mạnh hơn hoặc rộng hơn thì nên đổi máy — Quenmart có thu cũ "
                 "đổi mới.");
    return L(
        "SSD thay được (thường là loại riêng của Apple); RAM gắn liền nên giữ nguyên dung lượng hiện tại.");
}

QString unknownModelText(const AdvisorFacts& facts)
{
    // An empty identifier gives the could-not-read text; otherwise the identifier is named as
    // missing from the table. The running system is appended only when it is known.
    QString text = facts.modelIdentifier.isEmpty()
                       ? L("Không đọc được đời máy. Nhắn Quenmart để được tư vấn đúng máy của bạn.")
                       : L("Bảng của {app} chưa có %@. Nhắn Quenmart để được tư vấn đúng máy của bạn.",
                           facts.modelIdentifier);
    if (!facts.system.isEmpty())
        text += u' ' + L("Máy đang chạy %@.", facts.system);
    return text;
}

// Memory facts are wanted only when the probe read neither a memory type nor any slot.
bool wantsMemoryFacts(const RAMInfo& memory)
{
    return !memory.type && memory.slots.isEmpty();
}

} // namespace AdvisorRules
