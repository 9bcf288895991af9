/*
 * Carries a level from play to its result pages, mostly as chains of delayed calls.
 * GameTimerHandler enters through LevelCompleteIn or LevelFailIn; Invoke then spaces out the
 * sound, the page and the ad request. Leaving or resuming goes through PauseOut, RetryLevel or
 * HomePage, which cancel the pending time stop before restoring the time scale. Scene changes pass
 * through a loading scene that is given its destination in SceneHandover.
 */
#include "level/PlayArea.h"

#include "ads/AdManager.h"
#include "level/CityTaskScript.h"
#include "level/DinoCollider.h"
#include "level/DinoController.h"
#include "level/LevelHooks.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/time.h"
#include "state/MyGameprefs.h"
#include "state/SceneHandover.h"

namespace ds {
namespace {

void Play(const Ref<AudioSource>& sound) {
  if (sound) sound->Play();
}

void MakeDinoIdle() {
  if (DinoController::myScript) DinoController::myScript->MakeIdle();
}

// The level just played, as the target table read it at level start.
int PlayedLevel() {
  // The table's number is preferred because it is the level being played; the stored preference
  // serves only when no table instance exists.
  return CityTaskScript::myScript ? CityTaskScript::myScript->CurrentLevel
                                  : PlayerPrefs::GetInt(MyGameprefs::Current1Level);
}

void LoadThroughLoading(const std::string& scene) {
  // The destination has to be stored before the load, since LoadScene is given only the loading
  // scene's name.
  SceneHandover::levelName = scene;
  SceneManager::LoadScene(SceneHandover::kLoadingScene);
}

}  // namespace

void PlayArea::Awake() { SetInstance(mYScript); }

void PlayArea::Start() { AdManager::TryRunActions(AdManager::PageType::InGame, 1, 0); }

void PlayArea::PauseClick() {
  PauseIn();
  // The page opens at once but time stops a second later, so whatever leaves the pause must cancel
  // this call.
  Invoke("TimeOff", 1);
}

void PlayArea::PauseIn() {
  if (PausePage) PausePage->SetActive(true);
}

void PlayArea::TimeOff() { Time::SetTimeScale(0); }

void PlayArea::PauseOut() {
  // A resume within the second after the pause press would otherwise be followed by the pending
  // stop, freezing the game with the pause page closed and no way to resume.
  CancelInvoke("TimeOff");
  Time::SetTimeScale(1);
  if (PausePage) PausePage->SetActive(false);
}

void PlayArea::RetryLevel() {
  // A stop still pending from the pause press could fire before the reload and freeze the new
  // scene.
  CancelInvoke("TimeOff");
  Time::SetTimeScale(1);
  // Retrying reloads the active scene by name, so the level starts from fresh scene objects.
  LoadThroughLoading(engine().activeScene().name);
}

void PlayArea::HomePage() {
  CancelInvoke("TimeOff");  // as in RetryLevel: the menu must not open frozen
  Time::SetTimeScale(1);
  SceneHandover::ComingForLevels = true;
  LoadThroughLoading(SceneHandover::kMenuScene);
}

void PlayArea::removeMissionOut() { Is_GameStarted = true; }

void PlayArea::LevelCompleteIn() {
  Debug::Log("complte? " + std::to_string(DinoCollider::DamageScore));
  Play(Sound_LevelComp);
  MakeDinoIdle();
  // Completion runs in steps: sound and idle pose now, the page after 2 seconds, the ad request
  // half a second after that. The delay also means GameTimerHandler has already stored the new
  // total score when the page opens.
  Invoke("LevelUpPopup", 2);
}

void PlayArea::LevelUpPopup() {
  Play(Sound_LevelComp2);
  showComplete();
  Invoke("levelConpleteAdd", 0.5f);
}

void PlayArea::showComplete() {
  // The page is activated before the unlock, so anything it reads on opening still sees the
  // earlier unlock state.
  if (LevelCompletePage) LevelCompletePage->SetActive(true);
  CheckUnLocks();
}

void PlayArea::CheckUnLocks() {
  const int level = PlayedLevel();
  Debug::Log("CheckUnLocks level " + std::to_string(level) + " UnLckLevels1E " +
             std::to_string(PlayerPrefs::GetInt(MyGameprefs::UnLckLevels1)));
  UnlockAfterCompletion(level);
}

void PlayArea::levelConpleteAdd() {
  // The page holds the balance after this level's reward once it has opened.
  std::optional<int> shown = LevelHooks::completePageBalance ? LevelHooks::completePageBalance() : std::nullopt;
  // The stored balance is the fallback when the hook is empty or the page has no figure yet. A
  // shown balance of 0 is still a value and is used.
  const int coins = shown ? *shown : PlayerPrefs::GetInt(MyGameprefs::Coinns);
  AdManager::TryRunActions(AdManager::PageType::LC, PlayedLevel(), coins);
}

void PlayArea::LevelFailIn() {
  Play(Sound_LevelFail);
  MakeDinoIdle();
  // Only the time-out pop-up opens here. The fail page waits for LevelFailPopUp, which leaves room
  // for watchVideoContinue to resume the level.
  if (GameObject* popUp = TimeOutPopUp()) popUp->SetActive(true);
  AdManager::TryRunActions(AdManager::PageType::PreLF, 1, 0);
}

void PlayArea::LevelFailPopUp() {
  Play(Sound_LevelFail2);
  if (GameObject* popUp = TimeOutPopUp()) popUp->SetActive(false);
  if (LevelFailPage) LevelFailPage->SetActive(true);
  Invoke("levelFailAdd", 0.5f);
}

void PlayArea::levelFailAdd() { AdManager::TryRunActions(AdManager::PageType::LF, 1, 0); }

// Giving up leads to the fail page after 1 second, and to its ad request half a second later.
void PlayArea::CloseTimePop() { Invoke("LevelFailPopUp", 1); }

GameObject* PlayArea::TimeOutPopUp() const { return PopUpLevelFail ? PopUpLevelFail->parent() : nullptr; }

void PlayArea::Reflect(TypeBuilder<PlayArea>& t) {
  using P = PlayArea;
  t.Instance("mYScript", &mYScript);
  t.Field("Text_TargetCount", &P::Text_TargetCount)
      .Field("MissionsTask", &P::MissionsTask)
      .Field("Is_GameStarted", &P::Is_GameStarted)
      .Field("Sound_LevelComp", &P::Sound_LevelComp)
      .Field("Sound_LevelComp2", &P::Sound_LevelComp2)
      .Field("Sound_LevelFail", &P::Sound_LevelFail)
      .Field("Sound_LevelFail2", &P::Sound_LevelFail2)
      .Field("ChangeControlsPanel", &P::ChangeControlsPanel)
      .Field("PopUpLevelFail", &P::PopUpLevelFail)
      .Field("LevelCompletePage", &P::LevelCompletePage)
      .Field("LevelFailPage", &P::LevelFailPage)
      .Field("PausePage", &P::PausePage);
  // The strings given to Invoke, such as "LevelUpPopup" and "levelFailAdd", are spelled like these
  // operation names; a rename has to change both.
  t.Op("PauseClick", &P::PauseClick)
      .Op("PauseIn", &P::PauseIn)
      .Op("TimeOff", &P::TimeOff)
      .Op("PauseOut", &P::PauseOut)
      .Op("RetryLevel", &P::RetryLevel)
      .Op("HomePage", &P::HomePage)
      .Op("removeMissionOut", &P::removeMissionOut)
      .Op("LevelCompleteIn", &P::LevelCompleteIn)
      .Op("LevelUpPopup", &P::LevelUpPopup)
      .Op("showComplete", &P::showComplete)
      .Op("CheckUnLocks", &P::CheckUnLocks)
      .Op("levelConpleteAdd", &P::levelConpleteAdd)
      .Op("LevelFailIn", &P::LevelFailIn)
      .Op("LevelFailPopUp", &P::LevelFailPopUp)
      .Op("levelFailAdd", &P::levelFailAdd)
      .Op("CloseTimePop", &P::CloseTimePop);
}

}  // namespace ds
