#pragma once
// Small helpers every scene builder uses with its page files: reading one checked file into a
// slot, and handing a built page's entry-animation lists to the page component that plays them.
#include <string>
#include <string_view>
#include <vector>

#include "menu/PageEntryAnimation.h"
#include "platform/page_loader.h"

namespace ds {

/// Reads and checks `asset` into `out`; false (and `error` naming the file and the element) when
/// it is refused.
bool ReadPage(PageFile& out, std::string_view asset, std::vector<PageNeed> needs, std::string& error);

/// The page's `entry` lists become the component's movefrom_obj, fromLeft_obj, ... lists.
void WireEntry(PageEntryAnimation& page, const Page& built);

/// "stem" followed by n ("BoardRow1").
std::string Numbered(std::string_view stem, int n);

}  // namespace ds
