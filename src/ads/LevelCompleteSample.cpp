/*
 * Drives the page shown after a completed level. Open shows the panel and reports the page with
 * the current level and score, while the retry and next buttons both reload the active scene. The
 * reward exists only in LvlCompleteCoins and its text; nothing here adds it to the saved balance.
 */
#include "ads/LevelCompleteSample.h"

#include "ads/AdManager.h"
#include "ads/InGameSample.h"
#include "ads/PopUpSlide.h"
#include "state/Saturating.h"

namespace ds {

void LevelCompleteSample::Awake() {
  SetInstance(instance);
  gameObject()->SetActive(false);
}

void LevelCompleteSample::Open() {
  gameObject()->SetActive(true);
  SlidePopUpIn(PopUp.get());
  if (Text* t = CoinsTxt.get()) t->text = "Reward:" + std::to_string(LvlCompleteCoins);
  AdManager::TryRunActions(AdManager::PageType::LC, InGameSample::CurrentLvl, score);
}

void LevelCompleteSample::RetryBtnClick() { SceneManager::LoadScene(SceneManager::GetActiveScene().name); }

void LevelCompleteSample::NextBtnClick() {
  // This has to change before the load, because InGameSample::Start reads it for its text and its
  // page hook.
  InGameSample::CurrentLvl = SaturatingAdd(InGameSample::CurrentLvl, 1);
  SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}

void LevelCompleteSample::WatchVideoDoubleReward() {
  AdManager::TryShowRewardVideo([self = Ref<LevelCompleteSample>(this)](bool rewarded) {
    LevelCompleteSample* me = self.get();
    // The page may have gone by the time the video ends, and then there is no reward left to
    // double.
    if (!rewarded || !me) return;
    // The field itself is doubled, so 100 becomes 200 and a second video makes it 400.
    me->LvlCompleteCoins = SaturatingMultiply(me->LvlCompleteCoins, 2);
    if (Text* t = me->CoinsTxt.get()) t->text = "Reward:" + std::to_string(me->LvlCompleteCoins);
  });
}

void LevelCompleteSample::Close() { SceneManager::LoadScene("MenuSample"); }

void LevelCompleteSample::Reflect(TypeBuilder<LevelCompleteSample>& t) {
  using L = LevelCompleteSample;
  t.Instance("instance", &instance);
  t.Field("LvlCompleteCoins", &L::LvlCompleteCoins).Field("score", &L::score).Field("CoinsTxt", &L::CoinsTxt);
  t.Op("Open", &L::Open).Op("RetryBtnClick", &L::RetryBtnClick).Op("NextBtnClick", &L::NextBtnClick);
  t.Op("WatchVideoDoubleReward", &L::WatchVideoDoubleReward).Op("Close", &L::Close);
}

}  // namespace ds
