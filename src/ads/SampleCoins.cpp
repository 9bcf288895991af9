/*
 * Reads and writes one coin total straight through PlayerPrefs, with no cached copy, so each call
 * works from the latest saved balance.
 */
#include "ads/SampleCoins.h"

#include "platform/player_prefs.h"
#include "state/Saturating.h"

namespace ds {

int SampleCoins::Get() { return PlayerPrefs::GetInt(kKey, kDefault); }

int SampleCoins::Add(int coins) {
  const int total = SaturatingAdd(Get(), coins);
  PlayerPrefs::SetInt(kKey, total);
  return total;
}

void SampleCoins::Show(const Ref<Text>& label) {
  if (Text* t = label.get()) t->text = "Coins:" + std::to_string(Get());
}

}  // namespace ds
