#include "menu/LevelFailPage.h"

#include "ads/AdManager.h"
#include "menu/Loading_RS.h"
#include "menu/MenuScript.h"

namespace ds {

void LevelFailPage::OnEnable() { Run(PageKind::LevelFailPage); }

void LevelFailPage::ButtonClicks(GameObject* obj) {
  if (!obj) return;
  const std::string& name = obj->name;
  if (name == "Retrylevel" || name == "Home") {
    // A retry goes through the menu too: the player picks the dinosaur and the level again.
    Loading_RS::BackToMenu();
  } else if (name == "WatchVideo") {
    // The page's labels stay as they are; only the saved balance grows.
    static const AdManager::RewardVideoCallback receiver = [](bool rewarded) {
      if (rewarded) MenuScript::UpdateCoinsText(kVideoReward);
    };
    AdManager::TryShowRewardVideo(receiver);
  }
}

void LevelFailPage::Reflect(TypeBuilder<LevelFailPage>& t) {
  ReflectPageEntry(t);
  t.Op("ButtonClicks", &LevelFailPage::ButtonClicks);
}

}  // namespace ds
