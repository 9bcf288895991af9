/*
 * Hides itself at Awake until Open slides the panel in and reports the page, passing 0 where the
 * level-complete page passes its score.
 */
#include "ads/LevelFailSample.h"

#include "ads/AdManager.h"
#include "ads/InGameSample.h"
#include "ads/PopUpSlide.h"

namespace ds {

void LevelFailSample::Awake() {
  SetInstance(instance);
  gameObject()->SetActive(false);
}

void LevelFailSample::Open() {
  gameObject()->SetActive(true);
  SlidePopUpIn(PopUp.get());
  AdManager::TryRunActions(AdManager::PageType::LF, InGameSample::CurrentLvl, 0);
}

// The reload leaves InGameSample::CurrentLvl untouched, so the same level number comes up again.
void LevelFailSample::RetryBtnClick() { SceneManager::LoadScene(SceneManager::GetActiveScene().name); }
void LevelFailSample::Close() { SceneManager::LoadScene("MenuSample"); }

void LevelFailSample::Reflect(TypeBuilder<LevelFailSample>& t) {
  t.Instance("instance", &instance);
  t.Op("Open", &LevelFailSample::Open).Op("RetryBtnClick", &LevelFailSample::RetryBtnClick);
  t.Op("Close", &LevelFailSample::Close);
}

}  // namespace ds
