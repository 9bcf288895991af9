#pragma once
// Small helpers every scene builder uses: reading one checked page file into a slot, handing a
// built page's entry-animation lists to the page component that plays them, the click of the
// controls whose handlers play none, naming and hiding.
#include <string>
#include <string_view>
#include <vector>

#include "menu/PageEntryAnimation.h"
#include "platform/audio.h"
#include "platform/page_loader.h"

namespace ds {

/// Reads and checks `asset` into `out`; false (and `error` naming the file and the element) when
/// it is refused.
bool ReadPage(PageFile& out, std::string_view asset, std::vector<PageNeed> needs, std::string& error);

/// The page's `entry` lists become the component's movefrom_obj, fromLeft_obj, ... lists.
void WireEntry(PageEntryAnimation& page, const Page& built);

/// Every button and toggle at or below `root` plays `click` when it is used, hidden ones too.
/// For controls whose handlers play no sound of their own (the menu's dispatcher plays its own).
void ClicksOn(GameObject* root, AudioSource* click);

/// "stem" followed by n ("BoardRow1").
std::string Numbered(std::string_view stem, int n);

/// Hides the object and hands it back (for set-up chains).
GameObject* Hidden(GameObject* o);

}  // namespace ds
