/*
 * Hands the maker site's address to the desktop's default URL handler.
 */
#include "kit/maker_site.h"

#include "foundation/maker_links.h"

#include <QDesktopServices>

namespace MakerSite {

void open()
{
    QDesktopServices::openUrl(makerSiteURL());
}

} // namespace MakerSite
