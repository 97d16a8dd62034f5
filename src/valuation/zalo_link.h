#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// What a hand-off to the messaging app did: the chat opened in the installed app, the app launched
// without a chat, or the chat page opened in the browser.
struct ZaloDecision {
    enum class Kind { openChat, openApp, web };
    Kind kind = Kind::web;
    QUrl url;    // the chat address (openChat) or the web page (web)
    QString app; // the installed app (openChat, openApp)

    bool operator==(const ZaloDecision&) const = default;
};

// The one way to the shop's chat in the messaging app.
namespace ZaloLink {

// What the desktop answers and does; tests hand in their own.
struct Workspace {
    // The installed app with this bundle id; none here.
    std::function<std::optional<QString>(const QString& bundleId)> appFor;
    // The app that opens this address by default; none here.
    std::function<std::optional<QString>(const QUrl& url)> handlerFor;
    std::function<void(const QUrl& url, const QString& app)> openWith;
    std::function<void(const QString& app)> launch;
    // Opens a web page in the default browser.
    std::function<void(const QUrl& url)> openUrl;

    static Workspace system();
};

QStringList bundleIDs();
QString phone();
QUrl chatURL();
QUrl webURL();
// The web page's host name, for texts.
QString webHost();

std::optional<QString> installedApp(const Workspace& ws);
// The way to take: web without the app; the app alone when no handler is known or another app
// handles the address; the chat when the app handles it (same file, links resolved).
ZaloDecision decide(const std::optional<QString>& app, const std::optional<QString>& handler);
ZaloDecision currentDecision(const Workspace& ws);
// Opens the chat as currentDecision says; does not wait for the outcome.
ZaloDecision open(const Workspace& ws = Workspace::system());

// The number in groups of 4, 3 and 3 digits joined by no-break spaces; any other length unchanged.
QString phonePretty(const QString& number = phone());

} // namespace ZaloLink
