/*
 * Returns an opener that hands each address to QDesktopServices, ignoring its result.
 */
#include "usedmac/views/url_opener.h"

#include <QDesktopServices>

UrlOpener desktopOpener()
{
    return [](const QUrl& url) { QDesktopServices::openUrl(url); };
}
