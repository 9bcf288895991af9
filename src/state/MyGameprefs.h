#pragma once
// The saved-progress keys that several parts of the game share, and the few rules that read and
// write them (first-start seeding, dinosaur ownership, level unlocking, the completion reward).
#include <string>

namespace ds {

/// The shared key names, so every reader and writer spells a key the same way. The fields are
/// constexpr C strings rather than std::string: they are constant-initialised, so they are valid
/// even in code that runs during another file's static initialisation, and cost no allocation.
class MyGameprefs {
 public:
  static constexpr const char* GameMode = "GameModeA";
  static constexpr const char* GameTheme = "GameThemeB";
  static constexpr const char* Current1Level = "CurrentThemeLevelC";
  static constexpr const char* Current2Level = "CurrentThemeLevelD";
  static constexpr const char* UnLckLevels1 = "UnLckLevels1E";
  static constexpr const char* UnLckLevels2 = "UnLckLevels2F";
  static constexpr const char* SelectedDino = "SelectedDinoG";
  static constexpr const char* UnLckDino1 = "dino1";
  static constexpr const char* UnLckDino2 = "dino2";
  static constexpr const char* UnLckDino3 = "dino3";
  static constexpr const char* UnLckDino4 = "dino4";
  static constexpr const char* UnLckDino5 = "dino5";
  static constexpr const char* UnLckDino6 = "dino6";
  static constexpr const char* UnLckDino7 = "dino7";
  static constexpr const char* UnLckDino8 = "dino8";
  static constexpr const char* UnLckDino9 = "dino9";
  static constexpr const char* UnLckDino10 = "dino10";
  static constexpr const char* UnLckDino11 = "dino11";
  static constexpr const char* UnLckDino12 = "dino12";
  static constexpr const char* UnLckDino13 = "dino13";
  static constexpr const char* UnLckDino14 = "dino14";
  static constexpr const char* UnLckDino15 = "dino15";
  static constexpr const char* UnLckDino16 = "dino16";
  static constexpr const char* UnLckDino17 = "dino17";
  static constexpr const char* UnLckDino18 = "dino18";
  static constexpr const char* UnLckDino19 = "dino19";
  static constexpr const char* UnLckDino20 = "dino20";
  static constexpr const char* LevelScore = "LevelScoreF";
  static constexpr const char* TotalScore = "TotalScoreG";
  static constexpr const char* Coinns = "coins";
  static constexpr const char* UnLckdLevels = "UnLckdLevelsH";
  static constexpr const char* LeftHandControls = "LeftHandControls";
  static constexpr const char* ShowControls = "ShowControls";
};

/// First-start seeding, run by the menu each time its scene starts: when the menu controller is
/// created, then when it starts. Each write happens only when the key is absent, so stored
/// progress is never overwritten.
void SeedOnMenuCreated();
void SeedOnMenuStarted();

/// The ownership key of the dinosaur with 0-based page index `index`: "dino0", "dino1", ...
std::string DinoKey(int index);
/// Locked exactly when the key holds "false"; any other value, or none, means owned. So
/// dinosaur 0, whose key is never written, is owned from the start.
bool IsDinoOwned(int index);

/// Coins for completing `level` with `damageScore`: level × 300 plus half the damage, rounded
/// to the nearest integer with halves going to the even neighbour (held to the int range).
int LevelCompletionReward(int level, int damageScore);

/// After a city level is completed: when it was the highest unlocked one, the next is unlocked
/// (current level + 1, with no upper bound but the int range's).
void UnlockAfterCompletion(int completedLevel);

/// Adds `coins` to the saved balance, held to the int range, saves it and returns the new total.
int AddToSavedCoins(int coins);

}  // namespace ds
