#pragma once

#include <QUrl>

#include <functional>

// Opens a web address; the inspection's screens take one, so tests never start a browser.
using UrlOpener = std::function<void(const QUrl&)>;

// The desktop's default browser.
UrlOpener desktopOpener();
