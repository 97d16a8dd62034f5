/*
 * Turns DashboardFigures values into the home screen's strings and its four statistic tiles. Each
 * function reads only its arguments. caption and shareHelp both fall back to noScoreText when the
 * score is absent, so a missing score outranks junk, to-dos and everything else.
 */
#include "ui/home_rules.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"

namespace {

// More junk than this makes cleaning the caption's advice.
constexpr std::int64_t kCaptionJunk = 499'999'999;

} // namespace

namespace HomeRules {

QString infoLine(const QString& marketingName, const QString& lastCareText)
{
    return marketingName + QStringLiteral(" · ") + lastCareText;
}

QString greeting(const QString& givenName, bool hasTodos, bool scoreKnown)
{
    // An empty given name falls back to the generic hello.
    const QString hello = givenName.isEmpty() ? L("Xin chào.") : L("Chào %@.", givenName);
    // Pending to-dos outrank scoreKnown. Only with no to-dos does a known score add the
    // machine-is-fine sentence.
    if (hasTodos)
        return hello + L(" Máy cần chăm sóc một chút.");
    return scoreKnown ? hello + L(" Máy đang ổn.") : hello;
}

QString caption(const std::optional<std::int64_t>& score, bool firstScan, bool batteryPresent,
                const QStringList& todos, std::int64_t knownJunk)
{
    // Checks run in this order: no score, then junk above 499,999,999 bytes (500,000,000 or more),
    // then no to-dos, then the first to-do. For example, a score of 80 with 600,000,000 bytes of
    // junk gives the junk advice even when to-dos exist.
    if (!score)
        return noScoreText(firstScan, batteryPresent);
    if (knownJunk > kCaptionJunk)
        return L("Dọn %@ rác để máy nhẹ hơn.", fmtGB(knownJunk));
    if (todos.isEmpty())
        return L("Máy đang gọn gàng, không có việc cần làm.");
    // Lower-cases only the first character so the to-do reads mid-sentence, so "Empty trash"
    // becomes "empty trash". The emptiness check avoids indexing into an empty string.
    QString first = todos.first();
    if (!first.isEmpty())
        first[0] = first[0].toLower();
    return L("Nên làm: %@.", first);
}

QString careTitle(bool scanning)
{
    return scanning ? L("Đang quét…") : L("Chăm sóc máy");
}

QString careHelp()
{
    return L("Quét rác, file lớn, ứng dụng, khởi động và sức khoẻ máy — chỉ đọc, bạn duyệt trước khi dọn.");
}

std::array<Tile, 4> tiles(const DashboardFigures& f)
{
    // Either a scan time or a nonzero stored figure is enough. A zero figure with no scan time
    // shows the dash and the not-scanned label.
    const bool junkKnown = f.junkScannedAt.has_value() || f.knownJunk != 0;
    QString junkLabel;
    // A running scan's label wins over the known-junk label.
    if (f.scanning)
        junkLabel = L("Đang quét rác…");
    else if (junkKnown)
        junkLabel = L("Rác có thể dọn");
    else
        junkLabel = L("Chưa quét rác");

    // An absent figure shows kDash, but a present zero shows as a number, so "0 mục" means the
    // startup items were listed and none is active. Each tile carries the screen it opens.
    return {{
        {QStringLiteral("trash.fill"), Screens::tint(Screen::clean), junkKnown ? fmtGB(f.knownJunk) : kDash,
         junkLabel, Screen::clean},
        {QStringLiteral("doc.fill"), Screens::tint(Screen::bigfiles),
         f.over1GB ? L("%@ file", *f.over1GB) : kDash,
         f.fileScanning ? L("Đang tìm file lớn…") : L("Lớn hơn 1 GB"), Screen::bigfiles},
        {QStringLiteral("square.grid.2x2.fill"), Screens::tint(Screen::uninstall),
         f.unusedApps ? L("%@ app", *f.unusedApps) : kDash, L("Không mở hơn 90 ngày"), Screen::uninstall},
        {QStringLiteral("power"), Screens::tint(Screen::startup),
         f.activeStartup ? L("%@ mục", *f.activeStartup) : kDash, L("Tự chạy cùng máy"), Screen::startup},
    }};
}

QString shareTitle(const QString& message)
{
    // Any non-empty message replaces the button's own title.
    return message.isEmpty() ? L("Tạo ảnh điểm") : message;
}

QString shareHelp(const std::optional<std::int64_t>& score, bool firstScan, bool batteryPresent, bool isMac)
{
    if (!score)
        return noScoreText(firstScan, batteryPresent);
    // isMac only chooses between the two wordings; the score is inserted the same way in both.
    return isMac ? L("Lưu ảnh \"Mac của tôi %@ điểm\" ra Desktop", *score)
                 : L("Lưu ảnh \"Máy của tôi %@ điểm\" ra Desktop", *score);
}

} // namespace HomeRules
