// Coin balances and level numbers at the edge of the int range: sums stop at the nearest end of
// the range, in the helper and everywhere the saved progress is added to.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "platform/player_prefs.h"
#include "platform/prefs_store.h"
#include "state/MyGameprefs.h"
#include "state/Saturating.h"

namespace ds {
namespace {

struct Case {
  int a, b, sum, product;
};

TEST(CoinArithmetic, SumsAndProductsStopAtTheEndsOfTheIntRange) {
  const Case cases[] = {
      {2, 3, 5, 6},
      {-7, 3, -4, -21},
      {2147483000, 1500, INT_MAX, INT_MAX},
      {INT_MAX, 1, INT_MAX, INT_MAX},
      {INT_MIN, -1, INT_MIN, INT_MAX},
      {INT_MIN, 1, INT_MIN + 1, INT_MIN},
      {INT_MAX, INT_MIN, -1, INT_MIN},
      {715827883, 3, 715827886, INT_MAX},
      {-715827883, 3, -715827880, INT_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(SaturatingMultiply(c.a, c.b), c.product) << c.a << " x " << c.b;
  }
  static_assert(SaturatingAdd(INT_MAX, INT_MAX) == INT_MAX);
}

class EditedSave : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::Use(store.get()); }
  void TearDown() override { PlayerPrefs::Use(nullptr); }
  std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
};

TEST_F(EditedSave, ABalanceAndALevelAtTheTopStayThere) {
  PlayerPrefs::SetInt("coins", 2147483000);
  EXPECT_EQ(AddToSavedCoins(1500), INT_MAX);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), INT_MAX);
  EXPECT_EQ(AddToSavedCoins(-100), INT_MAX - 100);

  PlayerPrefs::SetInt("UnLckLevels1E", INT_MAX);
  PlayerPrefs::SetInt("CurrentThemeLevelC", INT_MAX);
  UnlockAfterCompletion(INT_MAX);
  EXPECT_EQ(PlayerPrefs::GetInt("UnLckLevels1E"), INT_MAX);

  EXPECT_EQ(LevelCompletionReward(INT_MAX, 0), INT_MAX);
  EXPECT_EQ(LevelCompletionReward(7158279, 1000), INT_MAX);  // 7158279 x 300 is past the range
  EXPECT_EQ(LevelCompletionReward(5, 303), 1652);
}

}  // namespace
}  // namespace ds
