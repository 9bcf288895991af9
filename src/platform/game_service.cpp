/*
 * Runs a sign-in, achievement and leaderboard service on local data: the definition comes from a
 * JSON asset, while the account, unlocks and scores are records in PlayerPrefs::Store(). Activate
 * has to load the definition and Authenticate has to succeed before reports are stored or the
 * achievement and leaderboard screens open. The static GameService calls share the state of one
 * GameServiceSystem, created on first need. Results are queued there and reach the callbacks from
 * AfterUpdate, not from inside the call. The sign-in screen comes back through GameServiceScreen,
 * whose SignIn and Cancel settle the callers still waiting.
 */
#include "platform/game_service.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/clock.h"
#include "platform/json_asset.h"
#include "platform/log.h"
#include "platform/page_loader.h"
#include "platform/player_prefs.h"
#include "platform/ui.h"

namespace ds {
namespace {

using Json = nlohmann::json;
namespace ja = json_asset;

constexpr const char* kDefinitionFile = "game_service.json";
// Record areas in the store. The account area is kept to a single record, the achievement area
// gets one record per unlocked ID, and the score area one per leaderboard.
constexpr const char* kAccountArea = "games.account";
constexpr const char* kAchievementArea = "games.achievements";
constexpr const char* kScoreArea = "games.scores";
constexpr const char* kSignInScreen = "signin";
constexpr const char* kAchievementsScreen = "achievements";
constexpr const char* kLeaderboardScreen = "leaderboard";
// Locked achievements show their icon faded.
constexpr float kLockedIconAlpha = 0.35f;

/// The service's answers, as tests and scripts set them: they outlive a launch.
bool& SignInSucceeds() {
  static bool succeed = true;
  return succeed;
}

// Page elements are numbered from 1, so the second achievement's label is "AchievementName2". Show
// and FillAchievements must build the same names.
std::string Numbered(std::string_view stem, std::size_t n) {
  std::string name(stem);
  name += std::to_string(n);
  return name;
}

/// The record of `area` whose `key` field holds `value`, parsed.
std::optional<std::pair<std::int64_t, Json>> FindRecord(PrefsStore& store, const char* area, const char* key,
                                                        std::string_view value) {
  // The first match wins. The record's id is returned with the JSON so that a caller can overwrite
  // that same record.
  for (const PrefsStore::Record& r : store.Records(area)) {
    // With exceptions turned off, text that does not parse yields a discarded value, which is no
    // object, so a damaged record is skipped rather than ending the search.
    Json j = Json::parse(r.json, nullptr, false);
    if (j.is_object() && j.contains(key) && j[key].is_string() && j[key].get<std::string>() == value)
      return std::make_pair(r.id, std::move(j));
  }
  return std::nullopt;
}

// Looks at the first account record alone. No record, unreadable JSON or a "signedIn" that is not
// a boolean all count as never signed in; the type is tested before get<bool>, which would throw
// on another type.
bool SignedInBefore(PrefsStore& store) {
  const std::vector<PrefsStore::Record> records = store.Records(kAccountArea);
  if (records.empty()) return false;
  const Json j = Json::parse(records.front().json, nullptr, false);
  return j.is_object() && j.contains("signedIn") && j["signedIn"].is_boolean() && j["signedIn"].get<bool>();
}

const GameServiceEntry* Named(const std::vector<GameServiceEntry>& entries, std::string_view id) {
  for (const GameServiceEntry& e : entries)
    if (e.id == id) return &e;
  return nullptr;
}

/// The client of the running launch: one per engine, so a new launch starts signed out.
class GameServiceSystem final : public EngineSystem {
 public:
  // Adds the system to the current engine on first use, so even a plain query through Get creates
  // it. Find is the variant that creates nothing and accepts that there is no engine.
  static GameServiceSystem& Get() {
    Engine& engine = Engine::Current();
    if (auto* s = engine.GetSystem<GameServiceSystem>()) return *s;
    return engine.AddSystem<GameServiceSystem>(engine);
  }
  static GameServiceSystem* Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<GameServiceSystem>() : nullptr;
  }
  explicit GameServiceSystem(Engine& engine) : engine_(engine) {}

  void AfterUpdate() override {
    // The queue is moved out before the callbacks run, because a callback may call the service
    // again and so append to later_. Such an answer waits for the next AfterUpdate instead of
    // changing the list being walked.
    std::vector<std::function<void()>> due;
    due.swap(later_);
    for (auto& fn : due) fn();
  }

  // Queues the result instead of calling back at once, so the caller's own code finishes first. An
  // empty callback is allowed and is dropped when its turn comes.
  void Answer(GameService::Result callback, bool success) {
    later_.push_back([callback = std::move(callback), success] {
      if (callback) callback(success);
    });
  }
  void Note(const std::string& line) const {
    if (config.debugLog) Debug::Log("games: " + line);
  }

  void FinishSignIn(bool success);
  void Show(const char* screen);
  void CloseScreen();

  // Set once a definition has loaded. While false, sign-ins and reports are answered false and no
  // screen opens.
  bool active = false;
  GameServiceConfig config;
  GameServiceDefinition definition;
  // Empty means the first leaderboard of the definition.
  std::string defaultLeaderboard;
  bool authenticated = false;
  // Callers of a non-silent Authenticate, held until the sign-in screen is settled. FinishSignIn
  // answers them all with the same result.
  std::vector<GameService::Result> waitingForSignIn;
  // Name of the open screen, empty when none is. Authenticate reads it both to avoid opening a
  // second sign-in screen and to learn whether Show succeeded.
  std::string screenShowing;

 private:
  void FillAchievements(const Page& page);
  void FillLeaderboard(const Page& page);

  Engine& engine_;
  std::vector<std::function<void()>> later_;
  Ref<GameObject> holder_;  // kept across scene loads; the screen now showing is built under it
  Ref<GameObject> screen_;
};

void GameServiceSystem::FinishSignIn(bool success) {
  if (success) {
    authenticated = true;
    // Remembered on the service's side, so later launches can sign in silently.
    PrefsStore& store = PlayerPrefs::Store();
    constexpr const char* kSignedIn = R"({"signedIn":true})";
    // Adding only when the area is empty keeps it to one record. The rewrite addresses id 1, so it
    // relies on that record having this id.
    if (store.Records(kAccountArea).empty()) store.AddRecord(kAccountArea, kSignedIn);
    else store.PutRecord(kAccountArea, 1, kSignedIn);
  }
  Note(success ? "signed in" : "sign-in failed");
  // Emptying the list here means each waiting caller is answered once, and a later sign-in starts
  // with a fresh list.
  std::vector<GameService::Result> waiting;
  waiting.swap(waitingForSignIn);
  for (auto& callback : waiting) Answer(std::move(callback), success);
}

// A closed screen is hidden, not destroyed, until the next one replaces it: what it showed can
// still be looked at.
void GameServiceSystem::CloseScreen() {
  if (screen_) screen_->SetActive(false);
  screenShowing.clear();
}

// Replaces the current screen with the named one. The page is read before anything is torn down,
// so if reading fails the present screen and screenShowing stay as they were.
void GameServiceSystem::Show(const char* screen) {
  TypeRegistry::Register<GameServiceScreen>();
  std::string asset = "pages/game_service_";
  asset.append(screen).append(".json");
  std::vector<PageNeed> needs;
  if (screen == std::string_view(kSignInScreen)) {
    needs = {{"SignInBtn", PageElementKind::Button}, {"CancelBtn", PageElementKind::Button}};
  } else if (screen == std::string_view(kAchievementsScreen)) {
    needs = {{"CloseBtn", PageElementKind::Button}};
    // Each achievement adds three elements, so two achievements need seven in all with the close
    // button. Names and kinds must match what FillAchievements fetches.
    for (std::size_t i = 1; i <= definition.achievements.size(); ++i) {
      needs.push_back({Numbered("AchievementName", i), PageElementKind::Label});
      needs.push_back({Numbered("AchievementIcon", i), PageElementKind::Image});
      needs.push_back({Numbered("AchievementState", i), PageElementKind::Label});
    }
  } else {
    needs = {{"CloseBtn", PageElementKind::Button},
             {"LeaderboardName", PageElementKind::Label},
             {"BestScoreValue", PageElementKind::Label},
             {"LatestScoreValue", PageElementKind::Label}};
  }
  std::string error;
  const std::optional<PageFile> file = PageFile::Read(asset, std::move(needs), error);
  if (!file) {
    Debug::LogError(error + "; the game service shows no " + screen + " screen");
    return;
  }
  // This also removes a screen that CloseScreen had merely hidden.
  if (screen_) engine_.Destroy(screen_.get());
  screenShowing.clear();
  if (!holder_) {
    holder_ = engine_.CreateObject("GameService");
    engine_.DontDestroyOnLoad(holder_.get());
  }
  const Page page = file->Build(engine_, holder_.get());
  page.root()->AddComponent<GameServiceScreen>()->screen = screen;
  if (screen == std::string_view(kAchievementsScreen)) FillAchievements(page);
  if (screen == std::string_view(kLeaderboardScreen)) FillLeaderboard(page);
  screen_ = page.root();
  screenShowing = screen;
}

void GameServiceSystem::FillAchievements(const Page& page) {
  PrefsStore& store = PlayerPrefs::Store();
  for (std::size_t i = 0; i < definition.achievements.size(); ++i) {
    const GameServiceEntry& a = definition.achievements[i];
    // The existence of a record is the unlock; its other fields are not consulted.
    const bool unlocked = FindRecord(store, kAchievementArea, "id", a.id).has_value();
    page.Get<Text>(Numbered("AchievementName", i + 1))->text = a.name;
    Image* icon = page.Get<Image>(Numbered("AchievementIcon", i + 1));
    icon->sprite = a.icon;
    icon->SetAlpha(unlocked ? 1.0f : kLockedIconAlpha);
    page.Get<Text>(Numbered("AchievementState", i + 1))->text = unlocked ? "Unlocked" : "Locked";
  }
}

void GameServiceSystem::FillLeaderboard(const Page& page) {
  // Resolved here rather than left to Scores, because the board's name is looked up by the same
  // ID. An ID the definition lacks gives an empty title.
  const std::string id = defaultLeaderboard.empty() && !definition.leaderboards.empty()
                             ? definition.leaderboards.front().id
                             : defaultLeaderboard;
  const GameServiceEntry* board = Named(definition.leaderboards, id);
  page.Get<Text>("LeaderboardName")->text = board ? board->name : "";
  const LeaderboardScores scores = GameService::Scores(PlayerPrefs::Store(), id);
  // A score never reported shows as "-", which keeps it apart from a real 0.
  auto show = [](const std::optional<std::int64_t>& v) { return v ? std::to_string(*v) : std::string("-"); };
  page.Get<Text>("BestScoreValue")->text = show(scores.best);
  page.Get<Text>("LatestScoreValue")->text = show(scores.latest);
}

std::vector<GameServiceEntry> ReadEntries(const ja::Json& doc, std::string_view list, bool withIcon,
                                          std::set<std::string>& ids) {
  std::vector<GameServiceEntry> out;
  const ja::Json& entries = ja::List(doc, list, "");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string where = ja::Entry(list, i);
    if (withIcon) ja::OnlyKeys(entries[i], {"id", "name", "icon"}, where);
    else ja::OnlyKeys(entries[i], {"id", "name"}, where);
    GameServiceEntry e{ja::Text(entries[i], "id", where), ja::Text(entries[i], "name", where),
                       withIcon ? ja::Text(entries[i], "icon", where) : ""};
    // The set comes from the caller and spans both lists, so an achievement and a leaderboard
    // cannot share an ID either.
    if (!ids.insert(e.id).second) ja::Fault(where, "the ID \"" + e.id + "\" is used twice");
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace

std::optional<GameServiceDefinition> GameServiceDefinition::Load(std::string& error) {
  return ja::LoadJsonAsset(kDefinitionFile, error, [](const ja::Json& doc) {
    ja::OnlyKeys(doc, {"achievements", "leaderboards"}, "");
    std::set<std::string> ids;
    GameServiceDefinition d;
    d.achievements = ReadEntries(doc, "achievements", true, ids);
    d.leaderboards = ReadEntries(doc, "leaderboards", false, ids);
    return d;
  });
}

void GameService::Activate(const GameServiceConfig& config) {
  GameServiceSystem& s = GameServiceSystem::Get();
  // Stored before the load so that Note already follows the new debugLog setting. The definition
  // and the active flag change only after a successful load.
  s.config = config;
  std::string error;
  std::optional<GameServiceDefinition> definition = GameServiceDefinition::Load(error);
  if (!definition) {
    Debug::LogError(error + "; the game service stays inactive");
    return;
  }
  s.definition = std::move(*definition);
  s.active = true;
  s.Note("active");
}

void GameService::SetDefaultLeaderboardForUI(std::string leaderboardId) {
  GameServiceSystem::Get().defaultLeaderboard = std::move(leaderboardId);
}

bool GameService::IsAuthenticated() { return GameServiceSystem::Get().authenticated; }

// A silent call is decided at once and never opens a screen. A non-silent one waits for the
// player, and several such calls can wait on the same screen.
void GameService::Authenticate(bool silent, Result callback) {
  GameServiceSystem& s = GameServiceSystem::Get();
  if (!s.active || s.authenticated) {
    // One answer covers both cases: an inactive service gives false, and an active one that is
    // already signed in gives true.
    s.Answer(std::move(callback), s.active);
    return;
  }
  if (silent) {
    // Silent sign-in needs an earlier successful sign-in on record, so a first launch has to go
    // through the screen.
    const bool success = SignInSucceeds() && SignedInBefore(PlayerPrefs::Store());
    if (success) s.authenticated = true;
    s.Note(success ? "signed in silently" : "silent sign-in failed");
    s.Answer(std::move(callback), success);
    return;
  }
  // Queued before the screen is tried, so that the FinishSignIn(false) below also answers this
  // caller when the page cannot be shown.
  s.waitingForSignIn.push_back(std::move(callback));
  if (s.screenShowing == kSignInScreen) return;
  s.Show(kSignInScreen);
  if (s.screenShowing != kSignInScreen) s.FinishSignIn(false);  // no page to sign in on
}

// Partial progress is not stored. A progress of 50 is only logged and answered true, while 100 or
// more writes the unlock record.
void GameService::ReportProgress(std::string achievementId, double progress, Result callback) {
  GameServiceSystem& s = GameServiceSystem::Get();
  const bool known = s.active && Named(s.definition.achievements, achievementId);
  if (!known || !s.authenticated) {
    s.Note("achievement " + achievementId + (known ? " refused: not signed in" : " is not the service's"));
    s.Answer(std::move(callback), false);
    return;
  }
  PrefsStore& store = PlayerPrefs::Store();
  bool stored = true;
  // An achievement already unlocked is left alone, so its first unlockedAt survives repeated
  // reports, and stored stays true for them.
  if (progress >= 100 && !FindRecord(store, kAchievementArea, "id", achievementId)) {
    const Json record{{"id", achievementId}, {"unlockedAt", FormatIsoUtc(SystemClock::Now())}};
    stored = store.AddRecord(kAchievementArea, record.dump()) > 0;
  }
  s.Note("achievement " + achievementId + " progress " + std::to_string(progress));
  s.Answer(std::move(callback), stored);
}

void GameService::ReportScore(std::int64_t score, std::string leaderboardId, Result callback) {
  GameServiceSystem& s = GameServiceSystem::Get();
  const bool known = s.active && Named(s.definition.leaderboards, leaderboardId);
  if (!known || !s.authenticated) {
    s.Note("score for " + leaderboardId + (known ? " refused: not signed in" : " is not for a leaderboard of the service"));
    s.Answer(std::move(callback), false);
    return;
  }
  PrefsStore& store = PlayerPrefs::Store();
  // Starts as if this were the first score. With a stored best of 500, a report of 300 ends as
  // best 500 and latest 300; a stored best that is not an integer is replaced by the new score.
  Json record{{"leaderboard", leaderboardId}, {"best", score}, {"latest", score}};
  bool stored = false;
  if (auto found = FindRecord(store, kScoreArea, "leaderboard", leaderboardId)) {
    const Json& old = found->second;
    if (old.contains("best") && old["best"].is_number_integer())
      record["best"] = std::max(score, old["best"].get<std::int64_t>());
    stored = store.PutRecord(kScoreArea, found->first, record.dump());
  } else {
    stored = store.AddRecord(kScoreArea, record.dump()) > 0;
  }
  s.Note("score " + std::to_string(score) + " for " + leaderboardId);
  s.Answer(std::move(callback), stored);
}

void GameService::ShowAchievementsUI() {
  GameServiceSystem& s = GameServiceSystem::Get();
  if (s.active && s.authenticated) s.Show(kAchievementsScreen);
}

void GameService::ShowLeaderboardUI() {
  GameServiceSystem& s = GameServiceSystem::Get();
  if (s.active && s.authenticated) s.Show(kLeaderboardScreen);
}

void GameService::SetSignInSucceeds(bool succeed) { SignInSucceeds() = succeed; }

// Loads the definition itself instead of asking the running system, so it works from the given
// store without Activate. Null means the definition failed to load or lacks the ID; false means
// known but still locked.
std::optional<bool> GameService::AchievementUnlocked(PrefsStore& store, std::string_view id) {
  std::string error;
  const std::optional<GameServiceDefinition> d = GameServiceDefinition::Load(error);
  if (!d || !Named(d->achievements, id)) return std::nullopt;
  return FindRecord(store, kAchievementArea, "id", id).has_value();
}

// An empty ID stands for the definition's first leaderboard. A missing record, or a field that is
// not an integer, leaves the matching value empty.
LeaderboardScores GameService::Scores(PrefsStore& store, std::string_view leaderboardId) {
  std::string id(leaderboardId);
  if (id.empty()) {
    std::string error;
    const std::optional<GameServiceDefinition> d = GameServiceDefinition::Load(error);
    if (!d || d->leaderboards.empty()) return {};
    id = d->leaderboards.front().id;
  }
  LeaderboardScores out;
  if (auto found = FindRecord(store, kScoreArea, "leaderboard", id)) {
    const Json& j = found->second;
    if (j.contains("best") && j["best"].is_number_integer()) out.best = j["best"].get<std::int64_t>();
    if (j.contains("latest") && j["latest"].is_number_integer()) out.latest = j["latest"].get<std::int64_t>();
  }
  return out;
}

// Uses Find, so asking has no side effect: without an engine or a system the answer is an empty
// string.
std::string GameService::ScreenShowing() {
  const GameServiceSystem* s = GameServiceSystem::Find();
  return s ? s->screenShowing : std::string();
}

// Closing clears screenShowing. If it still named the sign-in screen, a later non-silent
// Authenticate would only join the waiting list and no screen would open.
void GameServiceScreen::SignIn() {
  GameServiceSystem& s = GameServiceSystem::Get();
  s.CloseScreen();
  s.FinishSignIn(SignInSucceeds());
}

// Cancelling counts as a failed sign-in, so the waiting callers hear false instead of waiting on.
void GameServiceScreen::Cancel() {
  GameServiceSystem& s = GameServiceSystem::Get();
  s.CloseScreen();
  s.FinishSignIn(false);
}

// Answers nobody, so it suits the achievement and leaderboard screens; the sign-in screen has to
// end through SignIn or Cancel.
void GameServiceScreen::Close() { GameServiceSystem::Get().CloseScreen(); }

void GameServiceScreen::Reflect(TypeBuilder<GameServiceScreen>& t) {
  t.Field("screen", &GameServiceScreen::screen);
  t.Op("SignIn", &GameServiceScreen::SignIn);
  t.Op("Cancel", &GameServiceScreen::Cancel);
  t.Op("Close", &GameServiceScreen::Close);
}

}  // namespace ds
