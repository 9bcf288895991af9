/*
 * Keeps the rules for saved progress on top of PlayerPrefs: default values, dinosaur ownership,
 * level unlocking and coins. The seeding functions write only absent keys, so they can run at each
 * menu start. Coin and level sums go through the saturating helpers, which stop at the ends of the
 * int range.
 */
#include "state/MyGameprefs.h"

#include "platform/player_prefs.h"
#include "state/Saturating.h"

namespace ds {
namespace {

void SeedInt(const char* key, int value) {
  if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, value);
}

void SeedString(const char* key, const char* value) {
  if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetString(key, value);
}

}  // namespace

void SeedOnMenuCreated() {
  SeedInt(MyGameprefs::GameMode, 0);
  SeedInt(MyGameprefs::GameTheme, 1);
  SeedInt(MyGameprefs::UnLckdLevels, 1);
  SeedInt(MyGameprefs::LeftHandControls, 0);
  SeedInt(MyGameprefs::ShowControls, 0);
  SeedInt(MyGameprefs::Coinns, 0);
}

void SeedOnMenuStarted() {
  for (const char* key : {MyGameprefs::UnLckDino1, MyGameprefs::UnLckDino2, MyGameprefs::UnLckDino3,
                          MyGameprefs::UnLckDino4})
    SeedString(key, "false");
  // "dino5" alone decides for the whole group: with it present, none of dino5..dino20 is written.
  if (!PlayerPrefs::HasKey(MyGameprefs::UnLckDino5)) {
    for (const char* key :
         {MyGameprefs::UnLckDino5, MyGameprefs::UnLckDino6, MyGameprefs::UnLckDino7, MyGameprefs::UnLckDino8,
          MyGameprefs::UnLckDino9, MyGameprefs::UnLckDino10, MyGameprefs::UnLckDino11, MyGameprefs::UnLckDino12,
          MyGameprefs::UnLckDino13, MyGameprefs::UnLckDino14, MyGameprefs::UnLckDino15, MyGameprefs::UnLckDino16,
          MyGameprefs::UnLckDino17, MyGameprefs::UnLckDino18, MyGameprefs::UnLckDino19, MyGameprefs::UnLckDino20})
      PlayerPrefs::SetString(key, "false");
  }
  SeedInt(MyGameprefs::UnLckLevels1, 1);
  SeedInt(MyGameprefs::UnLckLevels2, 1);
}

std::string DinoKey(int index) { return "dino" + std::to_string(index); }

bool IsDinoOwned(int index) { return PlayerPrefs::GetString(DinoKey(index)) != "false"; }

// Level 3 with damage 7 gives 900 + 4: 7 >> 1 is 3, which is odd, so 3.5 goes up to 4. Damage 5
// gives 2, because 2.5 already has the even floor 2.
int LevelCompletionReward(int level, int damageScore) {
  // damage × 0.5 in integers: >> 1 floors (also for negative scores), and an odd score sits
  // exactly on a half, which goes up only when the floor is odd.
  int half = damageScore >> 1;
  if ((damageScore & 1) != 0 && (half & 1) != 0) ++half;
  return SaturatingAdd(SaturatingMultiply(level, 300), half);
}

void UnlockAfterCompletion(int completedLevel) {
  // Replaying an earlier level leaves the unlock mark alone. The new mark is built from the saved
  // current level, not from `completedLevel`, so that key must still hold the level just played:
  // with all three at 4, the mark becomes 5.
  if (completedLevel == PlayerPrefs::GetInt(MyGameprefs::UnLckLevels1))
    PlayerPrefs::SetInt(MyGameprefs::UnLckLevels1, SaturatingAdd(PlayerPrefs::GetInt(MyGameprefs::Current1Level), 1));
}

int AddToSavedCoins(int coins) {
  // A negative `coins` lowers the balance, and nothing here stops it at 0.
  const int total = SaturatingAdd(PlayerPrefs::GetInt(MyGameprefs::Coinns), coins);
  PlayerPrefs::SetInt(MyGameprefs::Coinns, total);
  return total;
}

}  // namespace ds
