/*
 * Pays the finished level as soon as the page is enabled: level and damage score go in, the new
 * balance is saved, and the text lines show how the sum was made. The balance lives in
 * PlayerPrefs, so a later video reward is saved there first and then read back for display. The
 * buttons lead to the menu through Loading_RS, or restart the scene after the last level.
 */
#include "menu/Levelcompletepage.h"

#include "ads/AdManager.h"
#include "level/DinoCollider.h"
#include "menu/Loading_RS.h"
#include "menu/MenuScript.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "state/MyGameprefs.h"
#include "state/Saturating.h"

namespace ds {

void Levelcompletepage::OnEnable() {
  SetInstance(mee);
  Run(PageKind::Levelcompletepage);
  DinoCollider::Is_LeveComplete = false;
  CheckCompleteStart();
}

// Each call adds the reward to the saved balance, so it is a payment and not a mere refresh;
// updateRewardTxt is the one that only redraws.
void Levelcompletepage::CheckCompleteStart() {
  const int level = MenuScript::LevelBeingPlayed("Levelcompletepage");
  myCoins = PlayerPrefs::GetInt(MyGameprefs::Coinns);
  const int levelReward = SaturatingMultiply(level, 300);
  TotalEarned = LevelCompletionReward(level, DinoCollider::DamageScore);
  // Taken as the difference so that the two lines add up to the total. At level 3 the level part
  // is 900, so a total of 1150 shows 250 for damage.
  const int damage = TotalEarned - levelReward;
  if (LevelScore) LevelScore->text = "Damage Reward   " + std::to_string(damage);
  if (RewardCoins) RewardCoins->text = "Level Reward    " + std::to_string(levelReward);
  if (Coinsearned) Coinsearned->text = "Coins Earned    " + std::to_string(TotalEarned);
  myCoins = SaturatingAdd(myCoins, TotalEarned);
  PlayerPrefs::SetInt(MyGameprefs::Coinns, myCoins);
  // Cleared only after LevelCompletionReward has used it, so this damage is not paid again.
  DinoCollider::DamageScore = 0;
  if (CoinsTxt) CoinsTxt->text = std::to_string(PlayerPrefs::GetInt(MyGameprefs::Coinns));
}

void Levelcompletepage::updateRewardTxt() {
  DinoCollider::DamageScore = 0;
  if (CoinsTxt) CoinsTxt->text = std::to_string(PlayerPrefs::GetInt(MyGameprefs::Coinns));
}

void Levelcompletepage::ButtonClicks(GameObject* obj) {
  if (!obj) return;
  const std::string& name = obj->name;
  Debug::Log(name);
  if (name == "Nextlevel") {
    if (MenuScript::LevelBeingPlayed("Levelcompletepage") < kLastLevel) {
      Loading_RS::BackToMenu();
    } else {
      // Past the last level there is no next one: the same level starts again at once.
      Loading_RS::levelName = Loading_RS::kMenuScene;
      SceneManager::LoadScene(SceneManager::GetActiveScene().name);
    }
  } else if (name == "Home" || name == "charaselect") {
    // Home leads to the menu at every level, as it does on the fail page.
    Loading_RS::BackToMenu();
  } else if (name == "WatchVideo") {
    // The page may be gone when the video ends, hence the Ref. The coins are saved either way, and
    // before the redraw, which reads the saved balance.
    AdManager::TryShowRewardVideo([page = Ref<Levelcompletepage>(this)](bool rewarded) {
      if (!rewarded) return;
      MenuScript::UpdateCoinsText(kVideoReward);
      if (Levelcompletepage* p = page.get()) p->updateRewardTxt();
    });
  } else if (name == "FBShareBtn") {
    AdManager::TryFacebookShare(0);
  }
}

void Levelcompletepage::Reflect(TypeBuilder<Levelcompletepage>& t) {
  t.Instance("mee", &mee);
  t.Field("LevelScore", &Levelcompletepage::LevelScore);
  t.Field("RewardCoins", &Levelcompletepage::RewardCoins);
  t.Field("Coinsearned", &Levelcompletepage::Coinsearned);
  t.Field("CoinsTxt", &Levelcompletepage::CoinsTxt);
  t.Field("TotalEarned", &Levelcompletepage::TotalEarned);
  t.Field("myCoins", &Levelcompletepage::myCoins);
  ReflectPageEntry(t);
  t.Op("CheckCompleteStart", &Levelcompletepage::CheckCompleteStart);
  t.Op("updateRewardTxt", &Levelcompletepage::updateRewardTxt);
  t.Op("ButtonClicks", &Levelcompletepage::ButtonClicks);
}

}  // namespace ds
