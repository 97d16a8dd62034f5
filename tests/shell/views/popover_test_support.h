#pragma once

#include "views_support.h"

#include "foundation/maker_links.h"
#include "ui/popover_rules.h"

// The popover's cut texts but the site's address, which gives up its middle so that the quit
// button keeps its label and shortcut whole.
inline QStringList popoverClippedTexts(QWidget* popover)
{
    QStringList cut = clippedTexts(popover);
    const QString site = u'"' + PopoverRules::siteHost(makerSiteURL()) + u'"';
    cut.removeIf([&site](const QString& c) { return c.contains(site); });
    return cut;
}
