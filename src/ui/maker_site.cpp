/*
 * Opens the maker's site URL in the desktop's default handler.
 */
#include "ui/maker_site.h"

#include "ui/theme.h"

#include <QDesktopServices>

namespace MakerSite {

void open()
{
    QDesktopServices::openUrl(makerSiteURL());
}

} // namespace MakerSite
