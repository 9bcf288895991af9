/*
 * Runs the rating prompt and tells subscribers when it is finished. Open resets the page,
 * StarClick lights stars and picks which finishing button to reveal, and ThankYouClick or
 * RateClick saves the flag, notifies and closes. Subscribers sit in a static list, so they can
 * register before a page exists, and each is known by its token.
 */
#include "ads/RatePage.h"

#include "ads/AdManager.h"
#include "ads/PopUpSlide.h"
#include "platform/app_settings.h"
#include "platform/player_prefs.h"
#include "platform/system_browser.h"

namespace ds {
namespace {
constexpr int kHighRating = 3;  // above this: the store page
}  // namespace

// Tokens count up from 1, so a caller's initial 0 matches no entry and removing it does nothing.
int RatePage::AddRateSuccess(RateSuccessCheck fn) {
  rateSuccess_.push_back({nextToken_, std::move(fn)});
  return nextToken_++;
}

void RatePage::RemoveRateSuccess(int token) {
  std::erase_if(rateSuccess_, [token](const auto& s) { return s.first == token; });
}

void RatePage::RaiseRateSuccess() {
  // Works on a copy, because a callback may add or remove subscribers and so invalidate iterators
  // into the live list. One removed during the round still runs in that round.
  const auto now = rateSuccess_;
  for (const auto& s : now) s.second();
}

void RatePage::Awake() {
  SetInstance(instance);
  gameObject()->SetActive(false);
}

void RatePage::Open() {
  gameObject()->SetActive(true);
  for (const Ref<GameObject>& star : FillStars)
    if (GameObject* o = star.get()) o->SetActive(false);
  if (GameObject* o = ThankYouBtn.get()) o->SetActive(false);
  if (GameObject* o = RateBtn.get()) o->SetActive(false);
  if (AdManager::instance && !AdManager::instance->RateDesc.empty() && Desc) {
    Desc->richText = false;  // the file's text, shown as written
    Desc->text = AdManager::instance->RateDesc;
  }
  SlidePopUpIn(PopUp.get());
}

void RatePage::Close() { gameObject()->SetActive(false); }

void RatePage::StarClick(int StarCount) {
  // Both finishing buttons are hidden first, so a changed rating leaves just one: 5 stars and then
  // 2 ends with ThankYouBtn alone.
  if (GameObject* o = RateBtn.get()) o->SetActive(false);
  if (GameObject* o = ThankYouBtn.get()) o->SetActive(false);
  // The count is capped by the list's size; a StarCount of 4 lights indices 0 to 3.
  for (int i = 0; i < StarCount && i < static_cast<int>(FillStars.size()); ++i)
    if (GameObject* o = FillStars[static_cast<std::size_t>(i)].get()) o->SetActive(true);
  GameObject* next = StarCount > kHighRating ? RateBtn.get() : ThankYouBtn.get();
  if (next) next->SetActive(true);
}

void RatePage::ThankYouClick() {
  // Saved before the notification, so a subscriber that reads the flag already finds it set.
  PlayerPrefs::SetString(kRatedKey, "true");
  RaiseRateSuccess();
  Close();
}

void RatePage::RateClick() {
  PlayerPrefs::SetString(kRatedKey, "true");
  SystemBrowser::OpenURL(SystemBrowser::StoreLink(AppSettings::identifier()));
  if (AdManager* ads = AdManager::instance)
    if (ads->RateCoins > 0) ads->AddCoinsWithDelay(2, ads->RateCoins, AdManager::RewardDescType::Rating);
  RaiseRateSuccess();
  Close();
}

void RatePage::Reflect(TypeBuilder<RatePage>& t) {
  t.Instance("instance", &instance);
  t.Field("PopUp", &RatePage::PopUp).Field("FillStars", &RatePage::FillStars);
  t.Field("RateBtn", &RatePage::RateBtn).Field("ThankYouBtn", &RatePage::ThankYouBtn).Field("Desc", &RatePage::Desc);
  t.Op("Open", &RatePage::Open).Op("Close", &RatePage::Close).Op("StarClick", &RatePage::StarClick);
  t.Op("ThankYouClick", &RatePage::ThankYouClick).Op("RateClick", &RatePage::RateClick);
}

}  // namespace ds
