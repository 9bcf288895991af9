#pragma once
// Small helpers every scene builder uses: reading a scene's page files, all checked before any is
// built, handing a built page's entry-animation lists to the page component that plays them, the
// click of the controls whose handlers play none, naming and hiding.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "menu/PageEntryAnimation.h"
#include "platform/audio.h"
#include "platform/page_loader.h"

namespace ds {

/// One page file of a scene: the slot it is read into, its asset name, and what the scene's wiring
/// looks up in it (a file that lacks one is refused).
struct ScenePage {
  PageFile& into;
  std::string_view asset;
  std::vector<PageNeed> needs;
};

/// Reads and checks every page file of the scene `scene`, in order, before anything of it is built.
/// At the first file refused: false, and one error line naming the file and the element, then
/// "; the scene "<scene>" is not built" (the builder leaves the scene empty, not half built).
bool ReadScenePages(std::string_view scene, std::initializer_list<ScenePage> pages);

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
