/*
 * Decides how to open the shop's chat and carries it out through a Workspace of replaceable
 * actions. There are three outcomes: the chat link handed to the installed app, a plain launch of
 * that app, or the web page. open asks currentDecision, which looks up the app by bundle
 * identifiers and the handler for the chat link, lets decide choose, and then runs the matching
 * action.
 */
#include "valuation/zalo_link.h"

#include "foundation/build_settings.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace ZaloLink {

namespace {

// The app's file, standardised with links resolved; "" when it does not exist.
QString resolved(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

Workspace Workspace::system()
{
    Workspace ws;
    // No app bundles and no handler registry for its scheme on this system.
    ws.appFor = [](const QString&) { return std::optional<QString>(); };
    ws.handlerFor = [](const QUrl&) { return std::optional<QString>(); };
    ws.openWith = [](const QUrl&, const QString&) {};
    ws.launch = [](const QString&) {};
    ws.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return ws;
}

QStringList bundleIDs()
{
    return {QStringLiteral("com.vng.zalo"), QStringLiteral("com.vng.zalo.mac")};
}

QString phone()
{
    return QStringLiteral(KELVARO_SHOP_PHONE);
}

QUrl chatURL()
{
    return QUrl(QStringLiteral("zalo://conversation?phone=") + phone());
}

QString webHost()
{
    return QStringLiteral("zalo.me");
}

QUrl webURL()
{
    return QUrl(QStringLiteral("https://") + webHost() + u'/' + phone());
}

std::optional<QString> installedApp(const Workspace& ws)
{
    // The identifiers are tried in order, and the first one with an app wins.
    for (const QString& id : bundleIDs())
        if (std::optional<QString> app = ws.appFor(id))
            return app;
    return std::nullopt;
}

ZaloDecision decide(const std::optional<QString>& app, const std::optional<QString>& handler)
{
    if (!app)
        return {ZaloDecision::Kind::web, webURL(), {}};
    if (!handler)
        return {ZaloDecision::Kind::openApp, {}, *app};
    // Two paths that do not exist never count as the same app.
    const QString a = resolved(*app);
    // The chat link is used only when the handler resolves to the same file as the app that was
    // found. Any other handler gets a plain launch.
    if (!a.isEmpty() && a == resolved(*handler))
        return {ZaloDecision::Kind::openChat, chatURL(), *app};
    return {ZaloDecision::Kind::openApp, {}, *app};
}

ZaloDecision currentDecision(const Workspace& ws)
{
    return decide(installedApp(ws), ws.handlerFor(chatURL()));
}

ZaloDecision open(const Workspace& ws)
{
    ZaloDecision d = currentDecision(ws);
    switch (d.kind) {
    case ZaloDecision::Kind::openChat:
        ws.openWith(d.url, d.app);
        break;
    case ZaloDecision::Kind::openApp:
        ws.launch(d.app);
        break;
    case ZaloDecision::Kind::web:
        ws.openUrl(d.url);
        break;
    }
    return d;
}

QString phonePretty(const QString& number)
{
    // Only a 10-character number is grouped 4-3-3 with non-breaking spaces, so it never wraps.
    // "0123456789" becomes "0123 456 789"; any other length comes back unchanged.
    if (number.size() != 10)
        return number;
    const QChar nbsp(0x00A0);
    return number.left(4) + nbsp + number.mid(4, 3) + nbsp + number.mid(7);
}

} // namespace ZaloLink
