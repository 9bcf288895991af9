/*
 * Gives scene builders a checked start and small wiring steps: page files are read into the
 * builder's own slots first, and the helpers then work on what was built from them.
 */
#include "scenes/scene_pages.h"

#include <optional>

#include "platform/log.h"
#include "platform/ui.h"

namespace ds {

bool ReadScenePages(std::string_view scene, std::initializer_list<ScenePage> pages) {
  for (const ScenePage& page : pages) {
    std::string error;
    // A fresh error string for each page keeps one file's message out of the next.
    std::optional<PageFile> file = PageFile::Read(page.asset, page.needs, error);
    if (!file) {
      Debug::LogError(error + "; the scene \"" + std::string(scene) + "\" is not built");
      return false;
    }
    // The list's elements are const, but into is a reference, so the caller's slot can still be
    // filled.
    page.into = std::move(*file);
  }
  return true;
}

void WireEntry(PageEntryAnimation& page, const Page& built) {
  page.movefrom_obj = built.Entry(EntryMotion::movefrom);
  page.fromLeft_obj = built.Entry(EntryMotion::fromLeft);
  page.scalefrom_obj = built.Entry(EntryMotion::scalefrom);
  page.fromRight_obj = built.Entry(EntryMotion::fromRight);
  page.fromDown_obj = built.Entry(EntryMotion::fromDown);
}

void ClicksOn(GameObject* root, AudioSource* click) {
  if (!root || !click) return;
  const Ref<AudioSource> sound = click;
  auto play = [sound] {
    // The source is looked up at each click, so a control that outlives it goes silent.
    if (AudioSource* s = sound.get()) s->Play();
  };
  if (auto* button = root->GetComponent<Button>()) button->AddListener(play);
  if (auto* toggle = root->GetComponent<Toggle>()) toggle->AddListener([play](bool) { play(); });
  for (GameObject* child : root->children()) ClicksOn(child, click);
}

std::string Numbered(std::string_view stem, int n) {
  std::string name(stem);
  name += std::to_string(n);
  return name;
}

GameObject* Hidden(GameObject* o) {
  o->SetActive(false);
  return o;
}

}  // namespace ds
