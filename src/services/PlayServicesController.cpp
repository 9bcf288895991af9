/*
 * Stands between the game and the platform's game service, passing on sign-ins, achievements,
 * scores and screen requests. Awake resets the launch state, Start activates the service and
 * copies in the configured IDs, and the calls after that test the service's own signed-in state
 * before sending anything that needs it. Both kinds of sign-in end in one callback, which stores
 * the first success in the player preferences, so later launches can sign in silently.
 */
#include "services/PlayServicesController.h"

#include <algorithm>

#include "platform/game_service.h"
#include "platform/log.h"
#include "platform/player_prefs.h"

namespace ds {
namespace {

std::string TrueFalse(bool b) { return b ? "True" : "False"; }

// How the service's client names itself in the screens' debug lines.
constexpr const char* kClientName = "GameService";

}  // namespace

void PlayServicesController::Awake() {
  SetInstance(instance);
  IsCheckedSignIn = false;
  // Leaves ten empty IDs until Start has run.
  AchievementIds = {};
}

void PlayServicesController::Start() {
  GameService::Activate({.debugLog = true});
  // Needs LeaderboardId to be set already, so the configuration has to be applied between adding
  // the component and its Start.
  GameService::SetDefaultLeaderboardForUI(LeaderboardId);
  Debug::Log("---------- play services authenticated=" + TrueFalse(GameService::IsAuthenticated()));
  AchievementIds = BuildAchievementIds;
}

void PlayServicesController::CheckAutoSignIn() {
  if (IsCheckedSignIn) return;
  // The flag is stored as text, and a missing entry reads as "false", so a new installation takes
  // the interactive way.
  if (PlayerPrefs::GetString(kAuthenticatedKey, "false") == "false") {
    SignIn();
  } else {
    Debug::Log("------------ Google Authenticating in background");
    // The answer may arrive after this component has gone; the Ref is then empty and the answer is
    // ignored.
    GameService::Authenticate(true, [self = Ref<PlayServicesController>(this)](bool success) {
      if (self) self->SignInCallback(success);
    });
  }
  // Set once the attempt has been made, whatever its outcome, so a failed sign-in is not repeated
  // by the next call.
  IsCheckedSignIn = true;
}

void PlayServicesController::SignIn() {
  if (GameService::IsAuthenticated()) return;
  GameService::Authenticate(false, [self = Ref<PlayServicesController>(this)](bool success) {
    if (self) self->SignInCallback(success);
  });
}

void PlayServicesController::SignInCallback(bool success) {
  // A failure leaves the stored flag as it was, so an earlier success still leads to a silent
  // attempt next launch.
  if (!success) {
    Debug::Log("(Vodirazorid) Sign-in failed...");
    return;
  }
  Debug::Log(" Signed in!");
  PlayerPrefs::SetString(kAuthenticatedKey, "true");
}

void PlayServicesController::ShowLeaderBoards() {
  ShowScreen("ShowLeaderBoards called", "ShowLeaderBoards UI called instance=", "Cannot show leaderboard: not authenticated",
             GameService::ShowLeaderboardUI);
}

void PlayServicesController::ShowAchievements() {
  ShowScreen("ShowAchievements called", "ShowAchievements UI called=", "Cannot show Achievements, not logged in",
             GameService::ShowAchievementsUI);
}

// Signed out, the screen is not shown, not even once the sign-in it starts has succeeded.
void PlayServicesController::ShowScreen(const char* called, const char* shown, const char* refused, void (*show)()) {
  Debug::Log(called);
  if (GameService::IsAuthenticated()) {
    Debug::Log(std::string(shown) + kClientName);
    show();
    return;
  }
  // The request comes before the refusal is logged, and its answer goes to SignInCallback, which
  // does not know which screen was asked for.
  SignIn();
  Debug::Log(refused);
}

// Turns a level into a list position and that into an ID. With levels {5, 10, 20}, level 10 is at
// position 1 and reports AchievementIds[1]; level 7 is not listed and ends the call.
void PlayServicesController::Check_UnlockAchievement(int LvlNo) {
  Debug::Log("--------------- CheckUnlockAchievement 1111 lvlno=" + std::to_string(LvlNo));
  const auto found = std::find(UnlockAchievementsInLvls.begin(), UnlockAchievementsInLvls.end(), LvlNo);
  if (found == UnlockAchievementsInLvls.end()) return;
  const auto i = static_cast<std::size_t>(found - UnlockAchievementsInLvls.begin());
  Debug::Log("--------------- CheckUnlockAchievement 22222222 indx=" + std::to_string(i));
  if (!GameService::IsAuthenticated()) return;
  // The level list can grow freely but there are ten IDs, so positions 0 to 9 are valid and an
  // eleventh level is logged instead of read past the array.
  if (i >= AchievementIds.size()) {
    Debug::LogError("--------------- CheckUnlockAchievement: position " + std::to_string(i) + " has no achievement");
    return;
  }
  // Full progress in a single report unlocks the achievement; there are no partial steps.
  GameService::ReportProgress(AchievementIds[i], 100.0,
                              [](bool success) { Debug::Log("Achievement unlocked" + TrueFalse(success)); });
}

void PlayServicesController::SubmitScoreToLB(int score) {
  if (!GameService::IsAuthenticated()) return;
  // The reply is only logged and a failed submission is not repeated. The handler captures
  // nothing, so it needs no Ref to this component.
  GameService::ReportScore(score, LeaderboardId,
                           [](bool success) { Debug::Log("Score submitted to LB" + TrueFalse(success)); });
}

void PlayServicesController::Reflect(TypeBuilder<PlayServicesController>& t) {
  t.Instance("instance", &instance);
  t.Field("UnlockAchievementsInLvls", &PlayServicesController::UnlockAchievementsInLvls);
  t.Field("AchievementIds", &PlayServicesController::AchievementIds);
  t.Field("IsCheckedSignIn", &PlayServicesController::IsCheckedSignIn);
  t.Field("LeaderboardId", &PlayServicesController::LeaderboardId);
  t.Op("CheckAutoSignIn", &PlayServicesController::CheckAutoSignIn);
  t.Op("SignIn", &PlayServicesController::SignIn);
  t.Op("ShowLeaderBoards", &PlayServicesController::ShowLeaderBoards);
  t.Op("ShowAchievements", &PlayServicesController::ShowAchievements);
  t.Op("Check_UnlockAchievement", &PlayServicesController::Check_UnlockAchievement);
  t.Op("SubmitScoreToLB", &PlayServicesController::SubmitScoreToLB);
}

}  // namespace ds
