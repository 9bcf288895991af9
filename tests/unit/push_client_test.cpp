// The push client stand-in, as the reminder scheduler relies on it: answers come later and once,
// posted messages are kept with the progress and delivered when their moment has passed (while
// running, or at the next launch), a delivered message shows a banner and can be opened, and a
// message's data reaches the game only as a capped JSON object. Each launch is an engine of its
// own over the same store, as a relaunch of the game is.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/push.h"
#include "platform/ui.h"

namespace ds {
namespace {

using namespace std::chrono;

// Written in the hyphenated form StartInit accepts; StartsOncePerLaunchWithAnApplicationId tries
// misshapen copies of it.
constexpr const char* kAppId = "5a7e1b2c-0004-4d00-9000-000000000004";

class PushClientTest : public ::testing::Test {
 protected:
  // The store and the clock are installed before Launch(), so the first engine is already built
  // over them.
  void SetUp() override {
    PlayerPrefs::Use(store.get());
    SystemClock::Use(&clock);
    // Both switches are static and outlive an engine, and tests end with them changed (the first
    // one leaves the token off), so they are set back here and in TearDown.
    PushClient::SetTokenAvailable(true);
    PushClient::SetPostsSucceed(true);
    LogCapture::Clear();
    Launch();
  }
  void TearDown() override {
    // The engine goes first, while the store and the clock it ran on are still installed.
    engine.reset();
    SystemClock::Use(nullptr);
    PlayerPrefs::Use(nullptr);
    PushClient::SetTokenAvailable(true);
    PushClient::SetPostsSucceed(true);
  }

  /// A new launch: the old engine goes with its client; the store and the clock stay.
  void Launch() {
    // Without this reset, make_unique would build the new engine before the assignment destroyed
    // the old one, and two would be alive at once.
    engine.reset();
    engine = std::make_unique<Engine>();
    // Counts in the tests are therefore per launch. The client is not started here: a test calls
    // Start() itself, or holds it back to see what happens before.
    received.clear();
    opened.clear();
  }
  void Start() {
    // A failed ASSERT in a helper leaves only the helper; the test that called it runs on.
    ASSERT_TRUE(PushClient::StartInit(
        kAppId, [this](const PushNotification& n) { received.push_back(n); },
        [this](const PushOpenedResult& r) { opened.push_back(r.notification); }));
    PushClient::SetInFocusDisplaying(PushDisplay::Notification);
  }
  std::string PlayerId() { return PushClient::GetPermissionSubscriptionState().subscription.userId; }

  using Data = std::optional<std::vector<std::pair<std::string, std::string>>>;
  // By default the message carries 200 coins; pass std::nullopt for one without data. It is
  // addressed to this installation's own player ID, so call it after Start().
  PushMessage Reminder(WallTime at, Data data = Data{{{"coins", "200"}}}) {
    PushMessage m;
    m.data = std::move(data);
    m.contents = {{"en", "Come back!"}};
    m.includePlayerIds = {PlayerId()};
    m.sendAfter = FormatIsoUtc(at);
    return m;
  }
  /// Posts and runs the frame that answers; returns "ok", "fail: ..." or "none".
  std::string Post(const PushMessage& m) {
    // The callbacks refer to this local vector, so the answer has to arrive within the one frame
    // run below, before Post returns.
    std::vector<std::string> answers;
    PushClient::PostNotification(
        m, [&](const std::string&) { answers.push_back("ok"); },
        [&](const std::string& why) { answers.push_back("fail: " + why); });
    EXPECT_TRUE(answers.empty()) << "answered inside the call";
    engine->Frame(1.0 / 60);
    // A post answered twice fails here, and one not answered at all comes back as "none", which
    // matches neither "ok" nor the "fail: " prefix.
    EXPECT_LE(answers.size(), 1u);
    return answers.empty() ? "none" : answers.front();
  }
  StoredPush::State StateOf(int number) {
    for (const StoredPush& m : PushClient::Messages(*store))
      if (m.number == number) return m.state;
    // The failure is recorded without stopping the test; the Pending returned after it only fills
    // the return type, so a missing message cannot pass for a pending one.
    ADD_FAILURE() << "no message " << number;
    return StoredPush::State::Pending;
  }
  bool BannerShows() {
    // A banner that is not found counts as not showing, so this can be asked before any message
    // was delivered.
    GameObject* banner = engine->Find("PushBanner");
    return banner && banner->activeInHierarchy();
  }

  std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
  // Time moves in the tests by Advance(). A reminder 48 hours from this start is due at
  // 2027-01-07T10:00:00Z, the time the command's listing is checked for.
  FixedClock clock{*ParseIsoUtc("2027-01-05T10:00:00Z")};
  std::unique_ptr<Engine> engine;
  std::vector<PushNotification> received, opened;
};

TEST_F(PushClientTest, AnswersComeLaterAndEachPostHearsExactlyOne) {
  Start();
  std::vector<std::string> ids;
  PushClient::IdsAvailable([&](const std::string& player, const std::string& token) { ids = {player, token}; });
  EXPECT_TRUE(ids.empty());
  engine->Frame(1.0 / 60);
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_TRUE(IsPushApplicationId(ids[0])) << ids[0];
  EXPECT_FALSE(ids[1].empty());

  EXPECT_EQ(Post(Reminder(clock.Now() + hours{48})), "ok");

  // Each of the three differs from a valid reminder in one thing: the addressee, the format of the
  // time, or an empty text. The refusal can then only come from that.
  PushMessage toSomeoneElse = Reminder(clock.Now());
  toSomeoneElse.includePlayerIds = {"00000000-0000-4000-8000-000000000000"};
  PushMessage localText = Reminder(clock.Now());
  localText.sendAfter = "1/7/2027 10:00:00 AM";
  PushMessage noText = Reminder(clock.Now());
  noText.contents = {{"en", ""}};
  for (const PushMessage* refused : {&toSomeoneElse, &localText, &noText}) {
    SCOPED_TRACE(refused->ToJson());
    // rfind with position 0 looks at the start of the string only, so 0 means the answer begins
    // with "fail: "; "ok" and "none" give npos.
    EXPECT_EQ(Post(*refused).rfind("fail: ", 0), 0u);
  }
  PushClient::SetPostsSucceed(false);
  EXPECT_EQ(Post(Reminder(clock.Now())).rfind("fail: ", 0), 0u);
  // The one kept message is the 48-hour reminder; the three malformed posts and the one made with
  // posts switched off left nothing.
  EXPECT_EQ(PushClient::Messages(*store).size(), 1u) << "refused posts are not kept";

  PushClient::SetPostsSucceed(true);
  PushClient::SetTokenAvailable(false);
  Launch();
  Start();
  PushClient::IdsAvailable([&](const std::string& player, const std::string& token) { ids = {player, token}; });
  engine->Frame(1.0 / 60);
  // ids still held the first launch's token, which was not empty, so an empty one here also shows
  // that the callback ran again.
  EXPECT_TRUE(ids[1].empty()) << "no token while the device is not registered";
  EXPECT_EQ(Post(Reminder(clock.Now())).rfind("fail: ", 0), 0u);
}

TEST_F(PushClientTest, DeliversOnceWhenTheMomentHasPassedWhileRunning) {
  Start();
  ASSERT_EQ(Post(Reminder(clock.Now() + hours{48})), "ok");
  // One second short of the due time, at 47:59:59, nothing may arrive yet.
  clock.Advance(hours{48} - seconds{1});
  engine->RunFrames(3);
  EXPECT_TRUE(received.empty());
  EXPECT_FALSE(BannerShows());

  // Now the clock stands exactly on the due time, which already counts as passed. Running three
  // frames rather than one would expose a second delivery.
  clock.Advance(seconds{1});
  engine->RunFrames(3);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].notificationId, "1");
  EXPECT_EQ(received[0].body, "Come back!");
  EXPECT_EQ(received[0].displayType, "Notification");
  ASSERT_TRUE(received[0].additionalData.has_value());
  EXPECT_EQ(received[0].additionalData->json, R"({"coins":"200"})");
  EXPECT_EQ(StateOf(1), StoredPush::State::Delivered);
  EXPECT_TRUE(BannerShows());
  EXPECT_EQ(engine->Find("PushBannerText")->GetComponent<Text>()->text, "Come back!");

  // The banner goes after a while; the message stays in the tray until it is cleared.
  engine->RunFrames(7 * 60);
  // The clock is not advanced over these 420 frames, so running frames is enough to take the
  // banner away.
  EXPECT_FALSE(BannerShows());
  EXPECT_EQ(StateOf(1), StoredPush::State::Delivered);
  PushClient::ClearOneSignalNotifications();
  EXPECT_EQ(StateOf(1), StoredPush::State::Cleared);
  // Clearing the tray neither delivers the message again nor counts as opening it.
  EXPECT_EQ(received.size(), 1u);
  EXPECT_TRUE(opened.empty());
}

TEST_F(PushClientTest, AtTheNextLaunchDeliversWhatCameDueAndOpensWhatWasTapped) {
  Start();
  ASSERT_EQ(Post(Reminder(clock.Now() + hours{48})), "ok");
  ASSERT_EQ(Post(Reminder(clock.Now() + hours{96}, std::nullopt)), "ok");

  // The game is closed; two days later the player taps the first reminder, which launches it.
  Launch();
  // 49 hours is past the first reminder's 48 and short of the second's 96, so only message 1 is
  // due.
  clock.Advance(hours{49});
  // The open is accepted before StartInit and held; the first frame after Start() delivers message
  // 1 and then hands over the tap.
  ASSERT_TRUE(PushClient::Open(1));
  engine->RunFrames(2);
  EXPECT_TRUE(opened.empty()) << "nothing is handed over before the client starts";

  Start();
  engine->Frame(1.0 / 60);
  ASSERT_EQ(received.size(), 1u);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].notificationId, "1");
  EXPECT_EQ(StateOf(1), StoredPush::State::Opened);
  EXPECT_EQ(StateOf(2), StoredPush::State::Pending);
  // The message went straight to Opened, so it has no banner to show.
  EXPECT_FALSE(BannerShows());

  // A pending message opened arrives first; an opened one may be handed over again.
  ASSERT_TRUE(PushClient::Open(2));
  // Message 2 is not due for another 47 hours, yet opening it delivers it at once, with no frame
  // run in between.
  EXPECT_EQ(received.size(), 2u);
  ASSERT_TRUE(PushClient::Open(2));
  // One open of message 1 and two of message 2 make three.
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_FALSE(opened[2].additionalData.has_value()) << "a message posted without data has none";
  EXPECT_FALSE(PushClient::Open(3));
}

TEST_F(PushClientTest, StartsOncePerLaunchWithAnApplicationId) {
  // In turn: empty, without hyphens, a last character that is not a hex digit, and one digit too
  // many.
  for (const char* bad : {"", "5a7e1b2c00044d009000000000000004", "5a7e1b2c-0004-4d00-9000-00000000000g",
                          "5a7e1b2c-0004-4d00-9000-0000000000041"}) {
    EXPECT_FALSE(PushClient::StartInit(bad, nullptr, nullptr)) << bad;
    // A refused ID must not use up the launch's single start, or Start() below would fail.
    EXPECT_FALSE(PushClient::Started());
  }
  Start();
  EXPECT_FALSE(PushClient::StartInit(kAppId, nullptr, nullptr));
  EXPECT_TRUE(PushClient::Started());
}

TEST_F(PushClientTest, ObserversHearTheInstallationsFirstStartOnly) {
  std::vector<std::string> heard;
  // Observers are added after Start() and still hear the changes, because those are announced in a
  // later frame. A change with unexpected content is noted as "?" and fails the comparison.
  auto observe = [&] {
    PushClient::AddPermissionObserver([&](const PushPermissionChange& c) {
      heard.push_back(c.to == PushPermission::Authorized ? "permission" : "?");
    });
    PushClient::AddSubscriptionObserver([&](const PushSubscriptionChange& c) {
      heard.push_back(c.to.subscribed && !c.to.userId.empty() ? "subscribed" : "?");
    });
  };
  Start();
  observe();
  engine->Frame(1.0 / 60);
  EXPECT_EQ(heard, (std::vector<std::string>{"permission", "subscribed"}));
  const std::string player = PlayerId();

  heard.clear();
  Launch();
  Start();
  observe();
  engine->RunFrames(2);
  // The second launch finds the permission and subscription already in the store, so nothing has
  // changed to report.
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(PlayerId(), player) << "the installation keeps its player ID";
}

// `dinostomp notifications` reads a store the game wrote and lists what is pending; it makes no
// store where there is none.
TEST_F(PushClientTest, TheNotificationsCommandListsWhatIsPending) {
  const std::filesystem::path path =
      std::filesystem::path(::testing::TempDir()) / ("ds_push_list_" + std::to_string(::getpid()) + ".sqlite");
  std::filesystem::remove(path);
  auto run = [&path] {
    // Standard error is merged into the output, so the text is found whichever stream the command
    // writes to.
    const std::string cmd = std::string(DINOSTOMP_BIN) + " --prefs '" + path.string() + "' notifications 2>&1";
    std::string out;
    FILE* pipe = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
    // pclose waits for the command to end. Exit status 0 is required even when there is no store
    // to read.
    EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 0) << out;
    return out;
  };
  EXPECT_NE(run().find("no saved progress at"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path));

  {
    auto file = PrefsStore::Open(path.string());
    PlayerPrefs::Use(file.get());
    Start();
    ASSERT_EQ(Post(Reminder(clock.Now() + hours{48})), "ok");
    // Due after one hour, this message is delivered by the frame below and so must be missing from
    // the pending list.
    ASSERT_EQ(Post(Reminder(clock.Now() + hours{1}, std::nullopt)), "ok");
    clock.Advance(hours{1});
    engine->Frame(1.0 / 60);
    // The engine ends while the file store is still open, and PlayerPrefs is pointed back at the
    // in-memory store before the block closes the file. The command then reads a finished store,
    // and no pointer to it is left behind.
    engine.reset();
    PlayerPrefs::Use(store.get());
  }
  const std::string out = run();
  EXPECT_NE(out.find("#1  2027-01-07T10:00:00Z  \"Come back!\"  data {\"coins\":\"200\"}"), std::string::npos) << out;
  EXPECT_EQ(out.find("#2 "), std::string::npos) << out;
  EXPECT_NE(out.find("1 delivered message in the tray"), std::string::npos) << out;
  std::filesystem::remove(path);
}

TEST(PushData, ReachesTheGameOnlyAsACappedObject) {
  const std::optional<PushData> data = PushData::Parse(R"({"coins":"200","n":5,"f":true,"z":null,"o":{"a":[1]}})");
  ASSERT_TRUE(data.has_value());
  ASSERT_EQ(data->fields.size(), 5u);
  const PushData::Field* coins = data->Find("coins");
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->kind, PushData::Kind::Text);
  EXPECT_EQ(coins->text, "200");
  EXPECT_EQ(data->Find("n")->kind, PushData::Kind::Number);
  EXPECT_EQ(data->Find("n")->text, "5");
  EXPECT_EQ(data->Find("o")->kind, PushData::Kind::Object);
  // A nested object is kept as its JSON text, not broken up into fields.
  EXPECT_EQ(data->Find("o")->text, R"({"a":[1]})");
  EXPECT_EQ(data->Find("missing"), nullptr);

  std::string deep = R"({"a":)";
  // Two levels past the cap, and the enclosing object adds another, so the nesting is too deep
  // whether or not that object is counted.
  for (int i = 0; i < PushData::kMaxDepth + 2; ++i) deep += "[";
  for (int i = 0; i < PushData::kMaxDepth + 2; ++i) deep += "]";
  deep += "}";
  // The digits alone fill the byte cap and the JSON around them adds 12 more. It is otherwise well
  // formed, so only its size can refuse it.
  const std::string large = R"({"coins":")" + std::string(PushData::kMaxBytes, '9') + R"("})";
  // The others are an array, a bare string, a truncated object and a byte that is not valid UTF-8.
  for (const std::string& refused : {std::string("[1,2]"), std::string("\"200\""), std::string("{\"coins\":"),
                                     std::string("{\"a\":\"\xff\"}"), deep, large}) {
    SCOPED_TRACE(refused.substr(0, 60));
    EXPECT_FALSE(PushData::Parse(refused).has_value());
  }
}

TEST(PushData, APayloadGivesItsEnglishTextAndItsData) {
  // The English text wins although the French one comes first.
  const std::optional<PushNotification> n =
      ReadPushPayload(R"({"data":{"coins":"50"},"contents":{"fr":"Reviens","en":"Come back"}})", "4", "Notification");
  ASSERT_TRUE(n.has_value());
  EXPECT_EQ(n->body, "Come back");
  ASSERT_TRUE(n->additionalData.has_value());
  EXPECT_EQ(n->additionalData->Find("coins")->text, "50");

  // Without English, the text that is there is used. Data that is not an object is dropped, but
  // the message is still read.
  const std::optional<PushNotification> other = ReadPushPayload(R"({"contents":{"fr":"Reviens"},"data":7})", "5", "");
  ASSERT_TRUE(other.has_value());
  EXPECT_EQ(other->body, "Reviens");
  EXPECT_FALSE(other->additionalData.has_value());
  // A payload without a contents object has no text to show and is refused whole.
  for (const char* refused : {"", "[]", R"({"data":{}})", R"({"contents":"Come back"})"})
    EXPECT_FALSE(ReadPushPayload(refused, "6", "").has_value()) << refused;
}

}  // namespace
}  // namespace ds
