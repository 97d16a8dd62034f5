#pragma once

// Opens the maker's web site in the default browser (the sidebar's footer and the popover's
// footer link). Main thread only.
namespace MakerSite {

void open();

} // namespace MakerSite
