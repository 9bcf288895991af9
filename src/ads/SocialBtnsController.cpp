/*
 * Offers one unvisited service at a time by moving a saved index over four buttons. Pass writes
 * the reward amounts and then has GetBtnDisplay pick the button; each click handler asks AdManager
 * for the visit and calls GetBtnDisplay again to move on. The index and the visited flags are kept
 * in PlayerPrefs, so the rotation carries on across launches.
 */
#include "ads/SocialBtnsController.h"

#include <array>

#include "ads/AdManager.h"
#include "platform/player_prefs.h"

namespace ds {
namespace {
// The order is shared with the buttons array in GetBtnDisplay and with the saved index, so all
// three must change together.
constexpr std::array<const char*, 4> kUsedKeys{AdManager::kFacebookUsedKey, AdManager::kYoutubeUsedKey,
                                              AdManager::kTwitterUsedKey, AdManager::kInstagramUsedKey};
// Any stored value other than "false" counts as visited, and an absent key reads as "false". The
// service must be 0 to 3, since the array is indexed unchecked.
bool Visited(int service) { return PlayerPrefs::GetString(kUsedKeys[static_cast<std::size_t>(service)], "false") != "false"; }
}  // namespace

void SocialBtnsController::Awake() {
  SetInstance(instance);
  if (startHidden) gameObject()->SetActive(false);
}

void SocialBtnsController::OnEnable() { Pass(); }

void SocialBtnsController::Open() {
  // Activating the panel can run OnEnable and so Pass, which raises the count. An unchanged count
  // means no pass ran, so one is run here, but not under an inactive parent, where the panel isn't
  // showing.
  const int before = passes;
  gameObject()->SetActive(true);
  if (passes == before && gameObject()->activeInHierarchy()) Pass();
}

void SocialBtnsController::Close() { gameObject()->SetActive(false); }

void SocialBtnsController::Pass() {
  ++passes;
  auto write = [](const Ref<Text>& text, int coins) {
    if (Text* t = text.get()) t->text = std::to_string(coins);
  };
  write(FBCoinsTxt, FBRewardCoins);
  write(YoutubeCoinsTxt, YoutubeRewardCoins);
  write(TwitterCoinsTxt, TwitterRewardCoins);
  write(InstagramCoinsTxt, InstagramRewardCoins);
  BtnType = PlayerPrefs::GetInt(kNextKey, 0);
  hideAllBtns();
  GetBtnDisplay();
}

void SocialBtnsController::hideAllBtns() {
  for (const Ref<GameObject>* b : {&FacebookBtn, &YoutubeBtn, &TwitterBtn, &InstagramBtn})
    if (GameObject* o = b->get()) o->SetActive(false);
}

// With 4 saved and only Facebook visited, round one resets the index to 0, round two skips
// Facebook and saves 1, and round three shows YouTube and saves 2.
void SocialBtnsController::GetBtnDisplay() {
  const std::array<const Ref<GameObject>*, 4> buttons{&FacebookBtn, &YoutubeBtn, &TwitterBtn, &InstagramBtn};
  // Each round either shows a button, stops, or moves the saved index on by one: five rounds
  // reach every service from any saved value.
  for (int round = 0; round < 8; ++round) {
    hideAllBtns();
    IsFoundPossibility = false;
    // Leaves before the index is touched: with nothing to offer, no button shows and the saved
    // value stays.
    if (Visited(0) && Visited(1) && Visited(2) && Visited(3)) return;
    BtnType = PlayerPrefs::GetInt(kNextKey, 0);
    // Keeps the index within the arrays used below; 4 is the ordinary value after Instagram was
    // shown.
    if (BtnType < 0 || BtnType > 3) {
      BtnType = 0;
      PlayerPrefs::SetInt(kNextKey, BtnType);
      continue;
    }
    if (!Visited(BtnType)) {
      if (GameObject* o = buttons[static_cast<std::size_t>(BtnType)]->get()) o->SetActive(true);
      IsFoundPossibility = true;
      // Saved when the button is shown, not when it is pressed, so the next pass starts from the
      // following service even if this one was ignored.
      PlayerPrefs::SetInt(kNextKey, BtnType + 1);
      return;
    }
    BtnType = BtnType + 1 > 3 ? 0 : BtnType + 1;
    PlayerPrefs::SetInt(kNextKey, BtnType);
  }
}

void SocialBtnsController::FacebookBtnClick() {
  if (AdManager* ads = AdManager::instance) ads->FBLike(FBRewardCoins);
  GetBtnDisplay();
}

void SocialBtnsController::YoutubeBtnClick() {
  if (AdManager* ads = AdManager::instance) ads->YoutubeSubscribe(YoutubeRewardCoins);
  GetBtnDisplay();
}

void SocialBtnsController::TwitterBtnClick() {
  if (AdManager* ads = AdManager::instance) ads->TwitterFollow(TwitterRewardCoins);
  GetBtnDisplay();
}

void SocialBtnsController::InstagramBtnClick() {
  if (AdManager* ads = AdManager::instance) ads->InstagramFollow(InstagramRewardCoins);
  GetBtnDisplay();
}

void SocialBtnsController::Reflect(TypeBuilder<SocialBtnsController>& t) {
  using S = SocialBtnsController;
  t.Instance("instance", &instance);
  t.Field("FacebookBtn", &S::FacebookBtn).Field("YoutubeBtn", &S::YoutubeBtn);
  t.Field("TwitterBtn", &S::TwitterBtn).Field("InstagramBtn", &S::InstagramBtn);
  t.Field("FBRewardCoins", &S::FBRewardCoins).Field("YoutubeRewardCoins", &S::YoutubeRewardCoins);
  t.Field("TwitterRewardCoins", &S::TwitterRewardCoins).Field("InstagramRewardCoins", &S::InstagramRewardCoins);
  t.Field("passes", &S::passes);
  t.Computed("BtnType", [](const S& s) { return s.BtnType; });
  t.Computed("IsFoundPossibility", [](const S& s) { return s.IsFoundPossibility; });
  t.Op("Open", &S::Open).Op("Close", &S::Close).Op("hideAllBtns", &S::hideAllBtns).Op("GetBtnDisplay", &S::GetBtnDisplay);
  t.Op("FacebookBtnClick", &S::FacebookBtnClick).Op("YoutubeBtnClick", &S::YoutubeBtnClick);
  t.Op("TwitterBtnClick", &S::TwitterBtnClick).Op("InstagramBtnClick", &S::InstagramBtnClick);
}

}  // namespace ds
