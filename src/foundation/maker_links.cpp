/*
 * Builds the maker's web addresses from the site URL fixed at build time. page adds the scheme and
 * a fixed tracking query, and the catalogue functions reuse the site's domain.
 */
#include "foundation/maker_links.h"

#include "foundation/build_settings.h"

#include <QUrlQuery>

namespace {

QUrl page(const QString& host, const QString& path)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host);
    url.setPath(path);
    url.setQuery(QStringLiteral("utm_source=kelvaro&utm_medium=app"));
    return url;
}

} // namespace

const QUrl& makerSiteURL()
{
    // The URL is parsed once, on first use. The domain functions take only its host.
    static const QUrl url(QStringLiteral(KELVARO_MAKER_SITE_URL));
    return url;
}

namespace MakerLinks {

QString siteDomain()
{
    return makerSiteURL().host();
}

// The catalogue lives on the maker's site.
QString catalogDomain()
{
    return siteDomain();
}

QUrl homePage()
{
    return page(siteDomain(), QStringLiteral("/"));
}

QUrl appsPage()
{
    return page(catalogDomain(), QStringLiteral("/apps"));
}

QString appsAddress()
{
    return catalogDomain() + QStringLiteral("/apps");
}

QString privacyDomains()
{
    // Because catalogDomain returns siteDomain, this gives the single site domain.
    return catalogDomain() == siteDomain() ? siteDomain()
                                           : siteDomain() + QStringLiteral(", ") + catalogDomain();
}

} // namespace MakerLinks
