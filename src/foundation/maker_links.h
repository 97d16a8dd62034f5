#pragma once

#include <QString>
#include <QUrl>

// The maker's web pages, opened only when the user presses a link. Both carry the query
// utm_source=kelvaro&utm_medium=app.
// The maker's web site: a build setting.
const QUrl& makerSiteURL();

namespace MakerLinks {

QString siteDomain();    // the maker's web-site domain, as the menus and the about window show it
QString catalogDomain(); // the domain of the application catalogue
QUrl homePage();         // https://<site>/?utm_…
QUrl appsPage();         // https://<catalogue>/apps?utm_…
QString appsAddress();   // <catalogue>/apps, the catalogue page without its scheme
// The domains the about window's privacy text names: the site's, then the catalogue's when it
// differs, separated by ", ".
QString privacyDomains();

} // namespace MakerLinks
