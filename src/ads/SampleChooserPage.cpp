/*
 * Drives a chooser scene from the page type and two scene names given to its constructor, so a
 * derived page mainly adds its own pick handler.
 */
#include "ads/SampleChooserPage.h"

#include "ads/SampleCoins.h"
#include "platform/log.h"

namespace ds {

void SampleChooserPage::OnEnable() {
  SampleCoins::Show(CoinsTxt);
  AdManager::TryRunActions(page_, 1, 0);
}

void SampleChooserPage::BackClick() { SceneManager::LoadScene(back_); }

// The index is only logged; the same next scene loads whatever was picked.
void SampleChooserPage::Pick(const char* what, int index) {
  Debug::Log(std::string(TypeName()) + "." + what + "(" + std::to_string(index) + ")");
  SceneManager::LoadScene(next_);
}

void SampleChooserPage::WatchVideo() {
  if (AdManager* ads = AdManager::instance) ads->ShowRewardVideo(1000, AdManager::RewardType::Coins);
}

}  // namespace ds
