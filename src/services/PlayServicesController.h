#pragma once
// The game-service wrapper: signs the player in once per launch, unlocks the achievement of a
// designer-chosen level when it is completed, submits the coin balance to the leaderboard, and
// opens the service's achievements and leaderboard screens. Every call into it comes through the
// ad scheduler.
//
// Rules it keeps:
// - The launch's sign-in check is made once, however often the menu opens: interactive until a
//   sign-in has succeeded on this installation ("IsGoogleAuthenticate" "true", never set back),
//   silent after that.
// - Achievements and scores of a signed-out player are dropped, not kept for later.
// - A level listed twice in UnlockAchievementsInLvls unlocks the achievement of its first place.
// - The service's IDs are configuration of the build (play_services.json); the app holds no
//   account key of any kind.
#include <array>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class PlayServicesController final : public Component {
  DS_COMPONENT(PlayServicesController)
 public:
  static constexpr int kAchievements = 10;
  static constexpr const char* kAuthenticatedKey = "IsGoogleAuthenticate";

  static inline PlayServicesController* instance = nullptr;

  /// Level numbers; the level at position i unlocks achievement i.
  std::vector<int> UnlockAchievementsInLvls;
  /// The service's achievement IDs, filled when the controller starts.
  std::array<std::string, kAchievements> AchievementIds;
  bool IsCheckedSignIn = false;

  /// The IDs of the build that Start copies into AchievementIds, and the one leaderboard's.
  std::array<std::string, kAchievements> BuildAchievementIds;
  std::string LeaderboardId;

  void Awake() override;
  void Start() override;

  void CheckAutoSignIn();
  void SignIn();
  void SignInCallback(bool success);
  void ShowLeaderBoards();
  void ShowAchievements();
  void Check_UnlockAchievement(int LvlNo);
  void SubmitScoreToLB(int score);

  static void Reflect(TypeBuilder<PlayServicesController>& t);

 private:
  /// A screen of the service: `show` it while signed in, else start a sign-in.
  void ShowScreen(const char* called, const char* shown, const char* refused, void (*show)());
};

}  // namespace ds
