/*
 * Shows one button of a strip at a time and opens the link that belongs to it. CreateMGList
 * assigns the pictures and records their count, which Shown turns into the range SetMGList picks
 * from. MGBtnClick uses its index directly in MgLinkToList, so the buttons and links must be in
 * the same order.
 */
#include "ads/LCMoreGames.h"

#include <algorithm>

#include "ads/AdManager.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/system_browser.h"
#include "platform/ui.h"

namespace ds {

void LCMoreGames::Awake() {
  SetInstance(instance);
  IsCreatedMGList = false;
  gameObject()->SetActive(false);
}

void LCMoreGames::CreateMGList(int count) {
  MgListCount = count;
  IsCreatedMGList = true;
  const AdManager* ads = AdManager::instance;
  if (!ads) return;
  // Stops at the shorter list: 5 pictures and 3 buttons assign the first 3.
  for (std::size_t i = 0; i < ads->MgImgList.size() && i < MGList.size(); ++i)
    if (GameObject* button = MGList[i].get())
      if (Image* picture = button->GetComponentInChildren<Image>(true)) picture->sprite = ads->MgImgList[i];
}

void LCMoreGames::Open() {
  const AdManager* ads = AdManager::instance;
  // Only the number of slots matters here; slots still waiting for a picture do not prevent the
  // opening.
  if (!ads || ads->MgImgList.empty()) return;
  gameObject()->SetActive(true);
  // SetMGList switches one button on and none off, so the last one shown has to be hidden first.
  for (const Ref<GameObject>& entry : MGList)
    if (GameObject* o = entry.get()) o->SetActive(false);
  SetMGList();
}

int LCMoreGames::Shown() const {
  // Before the pictures are assigned the designer pictures rotate; after, only assigned ones.
  const int buttons = static_cast<int>(MGList.size());
  return IsCreatedMGList ? std::min(MgListCount, buttons) : buttons;
}

void LCMoreGames::SetMGList() {
  const int count = Shown();
  if (count <= 0) return;
  // With nothing saved this gives -1 + 1 = 0, the first entry. With 3 entries and 2 saved it gives
  // 3, which wraps to 0, as does an index saved when the strip had more entries.
  int next = PlayerPrefs::GetInt(kLastShownKey, -1) + 1;
  if (next >= count || next < 0) next = 0;
  if (GameObject* o = MGList[static_cast<std::size_t>(next)].get()) o->SetActive(true);
  PlayerPrefs::SetInt(kLastShownKey, next);
}

void LCMoreGames::MGBtnClick(int index) {
  const AdManager* ads = AdManager::instance;
  if (!ads || index < 0 || static_cast<std::size_t>(index) >= ads->MgLinkToList.size()) {
    Debug::LogError("more games entry " + std::to_string(index) + " has no link to open");
    return;
  }
  SystemBrowser::OpenURL(ads->MgLinkToList[static_cast<std::size_t>(index)]);
}

void LCMoreGames::Close() { gameObject()->SetActive(false); }

void LCMoreGames::Reflect(TypeBuilder<LCMoreGames>& t) {
  t.Instance("instance", &instance);
  t.Field("MGList", &LCMoreGames::MGList);
  t.Field("IsCreatedMGList", &LCMoreGames::IsCreatedMGList).Field("MgListCount", &LCMoreGames::MgListCount);
  t.Op("Open", &LCMoreGames::Open).Op("Close", &LCMoreGames::Close).Op("CreateMGList", &LCMoreGames::CreateMGList);
  t.Op("SetMGList", &LCMoreGames::SetMGList).Op("MGBtnClick", &LCMoreGames::MGBtnClick);
}

}  // namespace ds
