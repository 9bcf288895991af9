// What an opened reminder pays, and what the scheduler lets into the log. The schedule itself is
// covered by the scenario scripts (tests/scenarios/reminders_*.ds); here are the rules a script
// cannot reach: every shape of "coins" a payload can carry, paying once across opens and
// relaunches, and no identifier or payload in a release build's log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "notify/NotificationController.h"
#include "notify/ReminderPayout.h"
#include "notify/NotifyHooks.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/push.h"

namespace ds {
namespace {

TEST(ReminderCoins, PaysOnlyAWholeNumberFromOneToTheCap) {
  using K = PushData::Kind;
  struct Case {
    K kind;
    const char* text;
    std::optional<int> pays;
  };
  const Case cases[] = {
      {K::Text, "200", 200},     {K::Text, "1", 1},          {K::Text, "10000", 10000}, {K::Text, "0200", 200},
      {K::Number, "200", 200},   {K::Text, "0", {}},         {K::Text, "10001", {}},    {K::Text, "-5", {}},
      {K::Text, "+5", {}},       {K::Text, " 200", {}},      {K::Text, "200 ", {}},     {K::Text, "2e2", {}},
      {K::Text, "200.0", {}},    {K::Number, "200.0", {}},   {K::Text, "", {}},         {K::Text, "abc", {}},
      {K::Text, "99999999999999999999", {}}, {K::Flag, "true", {}}, {K::Object, "{}", {}}, {K::Null, "null", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReminderCoins({"coins", c.kind, c.text}), c.pays);
  }
}

class OpenedReminder : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::Use(store.get());
    SystemClock::Use(&clock);
    NotifyHooks::addCoins = [this](int coins) { paid.push_back(coins); };
    engine = std::make_unique<Engine>();
    LogCapture::Clear();
  }
  void TearDown() override {
    engine.reset();
    NotifyHooks::addCoins = nullptr;
    Debug::SetShowPrivate(showPrivate);
    SystemClock::Use(nullptr);
    PlayerPrefs::Use(nullptr);
  }
  static PushOpenedResult Opened(std::string id, std::optional<std::string> data) {
    PushNotification n{std::move(id), "Come back!", "Notification", std::nullopt};
    if (data) n.additionalData = PushData::Parse(*data);
    return {n, "Opened"};
  }

  std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
  FixedClock clock{*ParseIsoUtc("2027-01-05T10:00:00Z")};
  std::unique_ptr<Engine> engine;
  std::vector<int> paid;
  const bool showPrivate = Debug::ShowsPrivate();
};

TEST_F(OpenedReminder, EachMessagePaysOnceHoweverOftenItIsOpened) {
  NotificationController::HandleNotificationOpened(Opened("7", R"({"coins":"200"})"));
  NotificationController::HandleNotificationOpened(Opened("7", R"({"coins":"200"})"));
  EXPECT_EQ(paid, std::vector<int>{200});
  EXPECT_TRUE(LogCapture::Contains("coins=200"));
  EXPECT_TRUE(LogCapture::Contains("notification 7 has paid its coins already"));

  // The memory of what was paid is saved progress: a relaunch does not forget it.
  engine = std::make_unique<Engine>();
  NotificationController::HandleNotificationOpened(Opened("7", R"({"coins":"200"})"));
  NotificationController::HandleNotificationOpened(Opened("8", R"({"coins":"150"})"));
  EXPECT_EQ(paid, (std::vector<int>{200, 150}));

  // It stays bounded, and forgets the oldest first.
  for (int id = 100; id < 100 + kPaidMemory; ++id)
    NotificationController::HandleNotificationOpened(Opened(std::to_string(id), R"({"coins":"1"})"));
  paid.clear();
  NotificationController::HandleNotificationOpened(Opened("8", R"({"coins":"150"})"));
  NotificationController::HandleNotificationOpened(Opened("131", R"({"coins":"1"})"));
  EXPECT_EQ(paid, std::vector<int>{150});
}

TEST_F(OpenedReminder, PaysNothingWithoutAWholeCoinValueAnIdOrAReceiver) {
  NotificationController::HandleNotificationOpened(Opened("1", std::nullopt));
  EXPECT_TRUE(LogCapture::Contains("[HandleNotificationOpened] Additional Data == null"));
  NotificationController::HandleNotificationOpened(Opened("2", R"({"gift":"hat"})"));
  NotificationController::HandleNotificationOpened(Opened("3", R"({"coins":"1e9"})"));
  EXPECT_TRUE(LogCapture::Contains("coins is not a whole number from 1 to 10000; nothing added"));
  NotificationController::HandleNotificationOpened(Opened("", R"({"coins":"200"})"));
  EXPECT_TRUE(paid.empty());

  // Without a receiver nothing is paid, and nothing is marked paid: the next open pays.
  NotifyHooks::addCoins = nullptr;
  NotificationController::HandleNotificationOpened(Opened("4", R"({"coins":"200"})"));
  EXPECT_TRUE(LogCapture::Contains("no reward receiver to pay 200 coins"));
  NotifyHooks::addCoins = [this](int coins) { paid.push_back(coins); };
  NotificationController::HandleNotificationOpened(Opened("4", R"({"coins":"200"})"));
  EXPECT_EQ(paid, std::vector<int>{200});
}

// The scheduler's whole start (client, observers, first post) and an opened coin reminder, with
// private values hidden as in a release build: no line carries the player ID or the payload.
TEST_F(OpenedReminder, AReleaseLogCarriesNoIdentifierAndNoPayload) {
  for (const bool show : {false, true}) {
    SCOPED_TRACE(show ? "private values shown" : "private values hidden");
    Debug::SetShowPrivate(show);
    engine = std::make_unique<Engine>();
    store->DeleteAll();
    LogCapture::Clear();
    auto* scheduler = engine->CreateObject("NotificationController")->AddComponent<NotificationController>();
    scheduler->LocalNotifications = {"Come back!"};
    scheduler->RewardTypeList = {NotificationController::RewardType::Coins};
    scheduler->RewardCoins = {200};
    scheduler->initOneSignalWithDisID("5a7e1b2c-0004-4d00-9000-000000000004", "");
    PushClient::SetEmail("e-1", "player@example.org");
    engine->RunFrames(3);
    ASSERT_EQ(PushClient::Messages(*store).size(), 1u);
    NotificationController::HandleNotificationOpened(Opened("1", R"({"coins":"200"})"));

    const std::string player = PushClient::GetPermissionSubscriptionState().subscription.userId;
    ASSERT_FALSE(player.empty());
    bool anyPrivate = false;
    for (const LogLine& line : LogCapture::Lines())
      for (const std::string& secret : {player, std::string("player@example.org"), std::string(R"({"coins":"200"})")})
        anyPrivate = anyPrivate || line.text.find(secret) != std::string::npos;
    EXPECT_EQ(anyPrivate, show);
    EXPECT_EQ(LogCapture::Contains("pushState.subscriptionStatus.userId : <private>"), !show);
    EXPECT_EQ(LogCapture::Contains("EMAIL stateChanges.to.status: <private>, <private>"), !show);
    EXPECT_EQ(paid.size(), show ? 2u : 1u);
  }
}

}  // namespace
}  // namespace ds
