#pragma once
// The platform's game service: a stand-in for the play-games client, with the calls the game makes
// (activate, sign in interactively or silently, report an achievement, report a score, show the
// achievements and leaderboard screens) and the service's side played here.
//
// Rules it keeps:
// - The service's achievements and leaderboards are its own definition (game_service.json: IDs,
//   names, icons), as a real service's console holds them; the game knows only the IDs.
// - Results come later, on the main loop (the frame's late-call step), never inside the call.
// - Interactive sign-in shows the sign-in card (pages/game_service_signin.json): its "SignInBtn"
//   signs in, its "CancelBtn" gives up. The card is small and covers no control of the game's
//   pages, so a player can go on without answering it. Silent sign-in shows nothing and answers from the saved
//   state: whether the player has signed in on this installation before. Either fails while the
//   service is set to refuse sign-ins. A sign-in holds for the rest of the launch.
// - Unlocked achievements and each leaderboard's best and latest score are kept in the
//   saved-progress database (records "games.achievements", "games.scores"), as the service would
//   keep them on its side. Reports fail while the player is signed out, and for an ID the
//   definition lacks.
// - The two screens are page files, built when asked for and shown only while signed in; their
//   "CloseBtn" takes them away. The service's pages draw over the game's.
// - The client needs no account key of any kind.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/prefs_store.h"
#include "platform/reflect.h"

namespace ds {

struct GameServiceConfig {
  /// The client writes what it does to the debug log ("games: ...").
  bool debugLog = false;
};

/// One achievement or leaderboard of the service's definition.
struct GameServiceEntry {
  std::string id;
  std::string name;
  std::string icon;  ///< achievements only
};

struct GameServiceDefinition {
  std::vector<GameServiceEntry> achievements;
  std::vector<GameServiceEntry> leaderboards;
  /// Reads and checks game_service.json; nothing, with `error` naming the file and the entry, on
  /// any fault (a missing name, an ID used twice).
  static std::optional<GameServiceDefinition> Load(std::string& error);
};

struct LeaderboardScores {
  std::optional<std::int64_t> best, latest;
};

class GameService {
 public:
  using Result = std::function<void(bool success)>;

  // --- what the game calls ----------------------------------------------------------------------
  /// Initialises the client with `config` and makes it the active one, reading the service's
  /// definition; with a broken definition the client stays inactive and every call fails.
  static void Activate(const GameServiceConfig& config);
  static void SetDefaultLeaderboardForUI(std::string leaderboardId);
  /// Whether the local player is signed in, in this launch.
  static bool IsAuthenticated();
  static void Authenticate(bool silent, Result callback);
  /// Progress 100 (or more) unlocks the achievement; less changes nothing.
  static void ReportProgress(std::string achievementId, double progress, Result callback);
  static void ReportScore(std::int64_t score, std::string leaderboardId, Result callback);
  static void ShowAchievementsUI();
  static void ShowLeaderboardUI();

  // --- the service, for tests and scripts -------------------------------------------------------
  /// Whether the service lets the player sign in. On by default; kept across relaunches.
  static void SetSignInSucceeds(bool succeed);
  /// Whether `store` holds achievement `id` as unlocked; nothing when the definition has no such.
  static std::optional<bool> AchievementUnlocked(PrefsStore& store, std::string_view id);
  /// The scores `store` holds for the leaderboard; an empty ID means the definition's first.
  static LeaderboardScores Scores(PrefsStore& store, std::string_view leaderboardId = {});
  /// The screen now showing: "signin", "achievements", "leaderboard" or empty.
  static std::string ScreenShowing();
};

/// A page of the service (sign-in, achievements, leaderboard): its buttons' operations.
class GameServiceScreen final : public Component {
  DS_COMPONENT(GameServiceScreen)
 public:
  std::string screen;  ///< "signin", "achievements" or "leaderboard"
  void SignIn();
  void Cancel();
  void Close();
  static void Reflect(TypeBuilder<GameServiceScreen>& t);
};

}  // namespace ds
