/*
 * Runs the saved-progress functions against a real preferences store kept in memory and compares
 * the keys they leave behind. Each row of the table gives keys to write, a step to run and the
 * keys expected afterwards, and may also list dinosaurs that must read as owned or locked. The
 * step reaches the store through PlayerPrefs, which points at one store for the whole process,
 * while the setup and the key checks use the store directly. That store therefore has to be
 * installed with PlayerPrefs::Use before the step, and each test ends up on Use(nullptr). A second
 * test covers this switching itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/player_prefs.h"
#include "state/MyGameprefs.h"

namespace ds {
namespace {

// In a before list this writes nothing, and in an after list it demands that the key does not
// exist.
struct Absent {};
/// A key as the test sees it: absent, an int, or a string.
using Value = std::variant<Absent, int, std::string>;

// The alternative held by value also fixes the kind of the stored key, so an int 0 and the string
// "false" are different expectations.
struct Pref {
  std::string key;
  Value value;
};

// Both ends are included: Dinos(1, 4, "false") gives dino1 to dino4, and from greater than to
// gives an empty list.
std::vector<Pref> Dinos(int from, int to, const Value& value) {
  std::vector<Pref> prefs;
  for (int i = from; i <= to; ++i) prefs.push_back({"dino" + std::to_string(i), value});
  return prefs;
}

// Keeps the order of the parts and does not merge repeated keys.
std::vector<Pref> Join(std::vector<std::vector<Pref>> parts) {
  std::vector<Pref> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Both ends are included, so Range(1, 19) has 19 entries.
std::vector<int> Range(int from, int to) {
  std::vector<int> out;
  for (int i = from; i <= to; ++i) out.push_back(i);
  return out;
}

std::vector<int> Concat(std::vector<std::vector<int>> parts) {
  std::vector<int> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

/// The menu scene starting: its controller is created, then starts.
void StartMenu() {
  SeedOnMenuCreated();
  SeedOnMenuStarted();
}

/// What the level-complete page adds to the balance.
std::function<void()> Complete(int level, int damage) {
  // The balance is read when the returned function runs, not when the table is built, so it picks
  // up the coins written for that case: 40 with Complete(5, 301) becomes 1690.
  return [=] { PlayerPrefs::SetInt("coins", PlayerPrefs::GetInt("coins") + LevelCompletionReward(level, damage)); };
}

// The literal key names are spelled out here on purpose, so a misspelt field in the key table
// shows up as a failure rather than agreeing with itself.
TEST(SavedProgress, SeedingOwnershipUnlockingAndRewards) {
  // dino0 and dino21 are listed as absent to pin both ends of the seeded range. Dinosaur 0 still
  // counts as owned in the cases below, although it has no key.
  const std::vector<Pref> freshValues = Join({
      {{"GameModeA", 0}, {"GameThemeB", 1}, {"UnLckdLevelsH", 1}, {"LeftHandControls", 0}, {"ShowControls", 0},
       {"coins", 0}, {"UnLckLevels1E", 1}, {"UnLckLevels2F", 1}},
      Dinos(1, 20, "false"),
      {{"SelectedDinoG", Absent{}}, {"CurrentThemeLevelC", Absent{}}, {"LevelScoreF", Absent{}},
       {"TotalScoreG", Absent{}}, {"dino0", Absent{}}, {"dino21", Absent{}}},
  });
  // Progress of a player who has been at it for a while; every seeded key differs from its seed.
  const std::vector<Pref> played = Join({
      {{"GameModeA", 2}, {"GameThemeB", 3}, {"UnLckdLevelsH", 5}, {"LeftHandControls", 1}, {"ShowControls", 1},
       {"coins", 1234}, {"UnLckLevels1E", 7}, {"UnLckLevels2F", 4}, {"dino1", "true"}},
      Dinos(2, 6, "false"),
      {{"dino7", "true"}},
      Dinos(8, 20, "false"),
  });

  // Only the keys named in after are compared; others may change unnoticed. owned and locked
  // default to empty, so rows about levels and coins can leave them out.
  struct Case {
    const char* name;
    std::vector<Pref> before;
    std::function<void()> step;
    std::vector<Pref> after;
    std::vector<int> owned = {}, locked = {};
  };
  // The reward rows all fit 300 per level plus half the damage, with halves rounded to the even
  // number: level 1 with damage 3 gives 300 + 1.5, paid as 302.
  const Case cases[] = {
      {"a fresh installation after the menu started once", {}, StartMenu, freshValues, {0}, Range(1, 19)},
      {"starting the menu again changes nothing",
       played,
       [] {
         StartMenu();
         StartMenu();
       },
       played,
       {0, 1, 7},
       Concat({Range(2, 6), Range(8, 19)})},
      {"dino5 present decides for dino5..dino20",
       {{"dino5", "true"}},
       StartMenu,
       Join({Dinos(1, 4, "false"), {{"dino5", "true"}}, Dinos(6, 20, Absent{}), {{"UnLckLevels1E", 1}}}),
       Concat({{0}, Range(5, 19)}),
       Range(1, 4)},
      {"dino5 absent: the whole group is written, even over a flag already there",
       {{"dino7", "true"}},
       StartMenu,
       Dinos(1, 20, "false"),
       {0},
       Range(1, 19)},
      {"only an exact \"false\" locks",
       {{"dino2", "false"}, {"dino3", "False"}, {"dino4", ""}, {"dino6", "true"}, {"dino8", 0}},
       [] {},
       {},
       {0, 3, 4, 5, 6, 8},
       {2}},
      {"completing the highest unlocked level unlocks the next",
       {{"UnLckLevels1E", 4}, {"CurrentThemeLevelC", 4}},
       [] { UnlockAfterCompletion(4); },
       {{"UnLckLevels1E", 5}}},
      {"the unlocked level counts from the level being played",
       {{"UnLckLevels1E", 4}, {"CurrentThemeLevelC", 9}},
       [] { UnlockAfterCompletion(4); },
       {{"UnLckLevels1E", 10}}},
      {"completing an earlier level unlocks nothing",
       {{"UnLckLevels1E", 4}, {"CurrentThemeLevelC", 2}},
       [] { UnlockAfterCompletion(2); },
       {{"UnLckLevels1E", 4}}},
      {"completing level 20 unlocks 21",
       {{"UnLckLevels1E", 20}, {"CurrentThemeLevelC", 20}},
       [] { UnlockAfterCompletion(20); },
       {{"UnLckLevels1E", 21}}},
      {"level 5, damage 301: +1500 +150", {{"coins", 40}}, Complete(5, 301), {{"coins", 40 + 1650}}},
      {"level 5, damage 303: +1500 +152 (half to even, up)", {{"coins", 40}}, Complete(5, 303), {{"coins", 40 + 1652}}},
      {"level 1, damage 1: the half goes down to 0", {{"coins", 0}}, Complete(1, 1), {{"coins", 300}}},
      {"level 1, damage 3: the half goes up to 2", {{"coins", 0}}, Complete(1, 3), {{"coins", 302}}},
      {"level 2, damage 5 and 7: 2.5 to 2, 3.5 to 4",
       {{"coins", 0}},
       [] {
         // Complete only builds the function; the second pair of parentheses runs it. The second
         // call adds to what the first left, 602 and then 1206.
         Complete(2, 5)();
         Complete(2, 7)();
       },
       {{"coins", 602 + 604}}},
      {"level 3, no damage", {{"coins", 0}}, Complete(3, 0), {{"coins", 900}}},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new store for each case keeps keys from leaking between rows. PlayerPrefs is handed a
    // plain pointer, so the store has to stay alive through the step and the ownership checks.
    auto store = PrefsStore::OpenInMemory();
    PlayerPrefs::Use(store.get());
    for (const Pref& p : c.before) {
      // An Absent value matches neither branch and leaves the key unwritten.
      if (const int* i = std::get_if<int>(&p.value)) store->SetInt(p.key, *i);
      if (const std::string* s = std::get_if<std::string>(&p.value)) store->SetString(p.key, *s);
    }
    c.step();
    for (const Pref& p : c.after) {
      SCOPED_TRACE(p.key);
      // Defaults that no expected value equals, so a missing key or one of the wrong kind fails.
      if (std::holds_alternative<Absent>(p.value)) {
        EXPECT_FALSE(store->HasKey(p.key));
      } else if (const int* i = std::get_if<int>(&p.value)) {
        EXPECT_EQ(store->GetInt(p.key, -123456789), *i);
      } else {
        EXPECT_EQ(store->GetString(p.key, "<none>"), std::get<std::string>(p.value));
      }
    }
    // IsDinoOwned takes no store argument, so it must be asked while this case's store is still
    // the one in use.
    for (int i : c.owned) EXPECT_TRUE(IsDinoOwned(i)) << "dinosaur " << i;
    for (int i : c.locked) EXPECT_FALSE(IsDinoOwned(i)) << "dinosaur " << i;
  }
  // The last store went away with the loop, so later tests must not find PlayerPrefs still
  // pointing at it.
  PlayerPrefs::Use(nullptr);
}

TEST(PlayerPrefs, CallsGoToTheStoreInUseElseToOneInMemory) {
  auto store = PrefsStore::OpenInMemory();
  PlayerPrefs::Use(store.get());
  EXPECT_EQ(&PlayerPrefs::Store(), store.get());
  PlayerPrefs::SetInt("coins", 5);
  PlayerPrefs::SetString("dino1", "true");
  EXPECT_EQ(store->GetInt("coins"), 5);
  EXPECT_EQ(store->GetString("dino1"), "true");

  PlayerPrefs::Use(nullptr);
  // From here writes land in the fallback store: 9 goes there while the first store keeps its 5.
  EXPECT_NE(&PlayerPrefs::Store(), store.get());
  PlayerPrefs::SetInt("coins", 9);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 9);
  EXPECT_EQ(store->GetInt("coins"), 5);
  EXPECT_EQ(&PlayerPrefs::Store(), &PlayerPrefs::Store());  // made once, not per call
  EXPECT_TRUE(PlayerPrefs::HasKey("coins"));
  // "true" was written to the first store only, so the fallback has to answer with the default.
  EXPECT_EQ(PlayerPrefs::GetString("dino1", "none"), "none");
}

}  // namespace
}  // namespace ds
