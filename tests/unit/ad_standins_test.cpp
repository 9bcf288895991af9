// The three ad-network stand-ins: each library's events in its documented order, all delivered at
// the start of a later frame through the one queue (never inside the call that caused them); fill,
// load failures, show failures and an unreachable network; the full-screen test ad, its countdown
// and its three endings; and the two ways a library can break its own order on purpose.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ad_standin.h"
#include "platform/admob.h"
#include "platform/callback_queue.h"
#include "platform/ironsource.h"
#include "platform/network.h"
#include "platform/vendor_ads.h"

namespace ds {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Common ground for the network tests. Event handlers write words into `journal`, and `Take` hands
// them over and leaves it empty, so each check sees only what arrived since the one before.
class AdStandInsTest : public ::testing::Test {
 protected:
  // Reachability is static and outlives a test. Setting it before and after keeps a test that
  // stops while offline from spoiling the next one.
  void SetUp() override { Network::SetReachable(true); }
  void TearDown() override { Network::SetReachable(true); }
  void Frame() { engine.Frame(1.0 / 60.0); }
  std::vector<std::string> Take() { return std::exchange(journal, {}); }
  // The callback holds its own copy of the text but only a pointer to the fixture, so it must not
  // run once the fixture is gone.
  auto Note(std::string what) {
    return [this, what] { journal.push_back(what); };
  }

  Engine engine;
  // Has to stay below `engine`: members are initialised in the order they are declared, and this
  // one is made from the engine.
  AdStandIns& ads = AdStandIns::Ensure(engine);
  std::vector<std::string> journal;
};

// Listens to the rewarded video's seven events before each test. Interstitials are separate
// objects, so tests that need one subscribe to it themselves.
class AdMobTest : public AdStandInsTest {
 protected:
  void SetUp() override {
    AdStandInsTest::SetUp();
    AdMobRewardBasedVideo& v = ads.admob().RewardBasedVideo();
    v.OnAdLoaded.Add(Note("loaded"));
    v.OnAdFailedToLoad.Add([this](const std::string& m) { journal.push_back("failed to load: " + m); });
    v.OnAdOpening.Add(Note("opening"));
    v.OnAdStarted.Add(Note("started"));
    v.OnAdRewarded.Add([this](const std::string&, double) { journal.push_back("rewarded"); });
    v.OnAdClosed.Add(Note("closed"));
    v.OnAdFailedToShow.Add([this](const std::string&) { journal.push_back("failed to show"); });
  }
  AdMobRewardBasedVideo& video() { return ads.admob().RewardBasedVideo(); }
  // Leaves a loaded video and an empty journal. The ASSERT returns from this helper alone, so
  // after a failed load the calling test still runs on.
  void LoadVideo() {
    video().LoadAd({}, "unit");
    Frame();
    ASSERT_TRUE(video().IsLoaded());
    Take();
  }
};

TEST_F(AdMobTest, RewardedVideoOrderIsOpeningStartedRewardedClosed) {
  video().LoadAd({}, "unit");
  EXPECT_FALSE(video().IsLoaded());
  EXPECT_THAT(journal, IsEmpty());  // nothing from inside the call
  Frame();
  EXPECT_THAT(Take(), ElementsAre("loaded"));
  EXPECT_TRUE(video().IsLoaded());

  video().Show();
  EXPECT_THAT(journal, IsEmpty());
  // The ad is on screen as soon as `Show` returns, although its events wait for the next frame.
  ASSERT_NE(ads.shown(), nullptr);
  EXPECT_EQ(ads.shown()->network, "AdMob");
  EXPECT_NE(engine.Find("TestAdPage"), nullptr);
  Frame();
  EXPECT_THAT(Take(), ElementsAre("opening", "started"));
  EXPECT_FALSE(video().IsLoaded());  // used up
  EXPECT_TRUE(ads.WatchToEnd());
  EXPECT_THAT(journal, IsEmpty());
  Frame();
  EXPECT_THAT(Take(), ElementsAre("rewarded", "closed"));
  EXPECT_EQ(ads.shown(), nullptr);
  EXPECT_EQ(engine.Find("TestAdPage"), nullptr);
  EXPECT_FALSE(ads.WatchToEnd());  // nothing left to end
}

TEST_F(AdMobTest, TheCountdownEarnsTheRewardAndAnEarlyCloseEarnsNothing) {
  LoadVideo();
  video().Show();
  Frame();
  Take();
  // Closed after one frame, long before the countdown ends, so "closed" arrives with no "rewarded"
  // before it.
  ads.Close();
  Frame();
  EXPECT_THAT(Take(), ElementsAre("closed"));

  LoadVideo();
  video().Show();
  Frame();
  Take();
  // One frame has already run since `Show`. With `frames - 2` more the total is one short of the
  // full countdown, so time remains and no reward has come; three more pass the end and leave a
  // frame for the queued reward to arrive.
  const int frames = static_cast<int>(AdStandIns::kAdSeconds * 60);
  engine.RunFrames(frames - 2);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_GT(ads.remaining(), 0);
  engine.RunFrames(3);
  EXPECT_THAT(Take(), ElementsAre("rewarded"));  // played to its end, still on screen
  EXPECT_EQ(ads.remaining(), 0);
  // The reward was delivered when the countdown ended, so closing now adds only "closed" and does
  // not pay again.
  ads.Close();
  Frame();
  EXPECT_THAT(Take(), ElementsAre("closed"));
}

TEST_F(AdMobTest, FillLoadFailuresAndTheNetworkDecideALoad) {
  AdNetworkBehaviour& b = ads.admob().behaviour;
  b.fill = false;
  video().LoadAd({}, "unit");
  Frame();
  b.fill = true;
  // This is a count that a failing load uses up: the one failure goes to the next load, and the
  // last load succeeds without a reset.
  b.loadFailures = 1;
  video().LoadAd({}, "unit");
  Frame();
  Network::SetReachable(false);
  video().LoadAd({}, "unit");
  Frame();
  Network::SetReachable(true);
  video().LoadAd({}, "unit");
  Frame();
  EXPECT_THAT(Take(), ElementsAre("failed to load: No Fill", "failed to load: Internal Error",
                                  "failed to load: Network Error", "loaded"));
}

TEST_F(AdMobTest, AFailedShowRaisesOnlyItsFailure) {
  LoadVideo();
  // Set only after the video has loaded, so that the show is what fails and not the load.
  ads.admob().behaviour.showFails = true;
  video().Show();
  Frame();
  EXPECT_THAT(Take(), ElementsAre("failed to show"));
  EXPECT_EQ(ads.shown(), nullptr);
  // A failed show uses the video up just as a completed one does; another needs a new load.
  EXPECT_FALSE(video().IsLoaded());
  video().Show();  // nothing loaded: the library does nothing at all
  Frame();
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(AdMobTest, ABrokenLibraryRewardsTwiceOrAfterTheClose) {
  ads.admob().behaviour.rewardedTwice = true;
  LoadVideo();
  video().Show();
  // No frame runs between `Show` and the end, so all five events are delivered in one frame and
  // must still keep their order.
  ads.WatchToEnd();
  Frame();
  EXPECT_THAT(Take(), ElementsAre("opening", "started", "rewarded", "rewarded", "closed"));

  ads.admob().behaviour.rewardedTwice = false;
  ads.admob().behaviour.rewardedAfterClose = true;
  // The first show used up its video, so the second fault needs a fresh load.
  LoadVideo();
  video().Show();
  ads.WatchToEnd();
  Frame();
  EXPECT_THAT(Take(), ElementsAre("opening", "started", "closed", "rewarded"));
}

TEST_F(AdMobTest, InterstitialsOpenAndCloseAndADestroyedOneIsSilent) {
  auto ad = ads.admob().CreateInterstitial("unit");
  ad->OnAdLoaded.Add(Note("loaded"));
  ad->OnAdOpening.Add(Note("opening"));
  ad->OnAdClosed.Add(Note("closed"));
  ad->LoadAd({});
  Frame();
  ad->Show();
  Frame();
  ads.Close();
  Frame();
  EXPECT_THAT(Take(), ElementsAre("loaded", "opening", "closed"));

  auto other = ads.admob().CreateInterstitial("unit");
  other->OnAdLoaded.Add(Note("other loaded"));
  other->LoadAd({});
  // The load's result is still waiting for the next frame when the ad is destroyed, and it must
  // not reach the handler afterwards.
  other->Destroy();
  Frame();
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(AdMobTest, OneAdIsOnScreenAtATime) {
  LoadVideo();
  auto ad = ads.admob().CreateInterstitial("unit");
  ad->OnAdFailedToShow.Add([this](const std::string&) { journal.push_back("interstitial failed to show"); });
  ad->LoadAd({});
  Frame();
  video().Show();
  // The video already holds the screen, so this show is turned down. Its failure is queued behind
  // the video's two events and therefore comes last in the journal.
  ad->Show();
  Frame();
  EXPECT_THAT(Take(), ElementsAre("opening", "started", "interstitial failed to show"));
}

// Here one object raises the events of both ad kinds, so interstitial entries carry the word
// "interstitial" to keep them apart from the rewarded video's in the shared journal.
class IronSourceTest : public AdStandInsTest {
 protected:
  void SetUp() override {
    AdStandInsTest::SetUp();
    IronSourceStandIn& s = is();
    s.RewardedVideoAvailabilityChangedEvent.Add([this](bool a) { journal.push_back(a ? "available" : "unavailable"); });
    s.RewardedVideoAdOpenedEvent.Add(Note("opened"));
    s.RewardedVideoAdStartedEvent.Add(Note("started"));
    s.RewardedVideoAdEndedEvent.Add(Note("ended"));
    s.RewardedVideoAdRewardedEvent.Add([this](const IronSourcePlacement&) { journal.push_back("rewarded"); });
    s.RewardedVideoAdClosedEvent.Add(Note("closed"));
    s.RewardedVideoAdShowFailedEvent.Add([this](const IronSourceError&) { journal.push_back("show failed"); });
    s.InterstitialAdReadyEvent.Add(Note("interstitial ready"));
    s.InterstitialAdLoadFailedEvent.Add([this](const IronSourceError&) { journal.push_back("interstitial load failed"); });
    s.InterstitialAdOpenedEvent.Add(Note("interstitial opened"));
    s.InterstitialAdShowSucceededEvent.Add(Note("interstitial show succeeded"));
    s.InterstitialAdShowFailedEvent.Add([this](const IronSourceError&) { journal.push_back("interstitial show failed"); });
    s.InterstitialAdClosedEvent.Add(Note("interstitial closed"));
  }
  IronSourceStandIn& is() { return ads.ironSource(); }
};

TEST_F(IronSourceTest, RewardedVideoLoadsByItselfAndRunsOpenedRewardedClosed) {
  is().ShowRewardedVideo();  // not initialised, nothing available: the failure alone
  Frame();
  EXPECT_THAT(Take(), ElementsAre("show failed"));
  is().Init("key", IronSourceAdUnit::RewardedVideo);
  // `Init` alone starts the load; the test never asks for one, and the two frames give it time to
  // report "available".
  engine.RunFrames(2);
  EXPECT_THAT(Take(), ElementsAre("available"));
  EXPECT_TRUE(is().IsRewardedVideoAvailable());
  // The answer follows the network directly. It goes down and up again with no frame between, and
  // the next journal holds no availability change for it.
  Network::SetReachable(false);
  EXPECT_FALSE(is().IsRewardedVideoAvailable());  // answered at once
  Network::SetReachable(true);

  is().ShowRewardedVideo();
  ads.WatchToEnd();
  // Enough frames for the show's events and for the automatic reload, which puts the closing
  // "available" in the list.
  engine.RunFrames(3);
  EXPECT_THAT(Take(), ElementsAre("unavailable", "opened", "started", "ended", "rewarded", "closed", "available"));
}

TEST_F(IronSourceTest, AFailedAutomaticLoadIsRetried) {
  is().behaviour.loadFailures = 1;
  is().Init("key", IronSourceAdUnit::RewardedVideo);
  engine.RunFrames(3);
  EXPECT_FALSE(is().IsRewardedVideoAvailable());
  // Waits out the retry delay, turned into frames at 60 a second, with two to spare. The journal
  // then holds a single "available", since the failed first load raises none of the recorded
  // events.
  engine.RunFrames(static_cast<int>(AdStandIns::kRetrySeconds * 60) + 2);
  EXPECT_TRUE(is().IsRewardedVideoAvailable());
  EXPECT_THAT(Take(), ElementsAre("available"));
}

TEST_F(IronSourceTest, ABrokenLibraryRewardsTwiceOrAfterTheClose) {
  is().Init("key", IronSourceAdUnit::RewardedVideo);
  engine.RunFrames(2);
  Take();
  is().behaviour.rewardedTwice = true;
  is().ShowRewardedVideo();
  ads.WatchToEnd();
  engine.RunFrames(3);
  EXPECT_THAT(Take(),
              ElementsAre("unavailable", "opened", "started", "ended", "rewarded", "rewarded", "closed", "available"));

  // No new `Init` or load is needed: the previous show ended with "available", so another video is
  // ready.
  is().behaviour.rewardedTwice = false;
  is().behaviour.rewardedAfterClose = true;
  is().ShowRewardedVideo();
  ads.WatchToEnd();
  engine.RunFrames(3);
  // The late reward comes after "closed" but still before the next video is announced, so a
  // listener can tell which show it belongs to.
  EXPECT_THAT(Take(), ElementsAre("unavailable", "opened", "started", "ended", "closed", "rewarded", "available"));
}

TEST_F(IronSourceTest, InterstitialReadyOpenedSucceededClosed) {
  is().Init("key", IronSourceAdUnit::Interstitial);
  // Initialising does not make an interstitial ready, so this show only fails; `LoadInterstitial`
  // has to be called first, unlike for the rewarded video.
  is().ShowInterstitial();
  Frame();
  is().LoadInterstitial();
  Frame();
  EXPECT_TRUE(is().IsInterstitialReady());
  is().ShowInterstitial();
  Frame();
  ads.Close();
  Frame();
  EXPECT_THAT(Take(), ElementsAre("interstitial show failed", "interstitial ready", "interstitial opened",
                                  "interstitial show succeeded", "interstitial closed"));
  // With no fill, the load reports its failure and no "interstitial ready" comes before it.
  is().behaviour.fill = false;
  is().LoadInterstitial();
  Frame();
  EXPECT_THAT(Take(), ElementsAre("interstitial load failed"));
}

// This network has no events to subscribe to in these tests: each show is given its own receiver,
// which gets the result.
class VendorTest : public AdStandInsTest {
 protected:
  VendorAdsStandIn& vendor() { return ads.vendor(); }
  ShowOptions Receiver() {
    return {[this](ShowResult r) {
      // Anything other than `Finished` or `Skipped` is written as "failed". The receiver points at
      // the fixture's journal, so the fixture must outlive it.
      journal.push_back(r == ShowResult::Finished ? "finished" : r == ShowResult::Skipped ? "skipped" : "failed");
    }};
  }
};

TEST_F(VendorTest, EveryShowReportsExactlyOneResult) {
  vendor().Show(Receiver());  // not initialised
  Frame();
  EXPECT_THAT(Take(), ElementsAre("failed"));
  vendor().Initialize("game");
  Frame();
  EXPECT_TRUE(vendor().IsReady());
  EXPECT_TRUE(vendor().IsReady(VendorAdsStandIn::kRewardedPlacement));
  vendor().Show(Receiver());
  // Showing uses the ad up at once, before a frame runs, so a second show cannot count on the same
  // one.
  EXPECT_FALSE(vendor().IsReady());
  ads.Close();
  Frame();
  EXPECT_THAT(Take(), ElementsAre("skipped"));
  Frame();  // reloads by itself after the show
  vendor().Show(VendorAdsStandIn::kRewardedPlacement, Receiver());
  ads.WatchToEnd();
  Frame();
  EXPECT_THAT(Take(), ElementsAre("finished"));
  // The ad is ready again after its reload, so this failure comes from the switch and, unlike the
  // first one, not from a missing `Initialize`.
  vendor().behaviour.showFails = true;
  vendor().Show(Receiver());
  Frame();
  EXPECT_THAT(Take(), ElementsAre("failed"));
  EXPECT_EQ(ads.shown(), nullptr);
}

TEST_F(VendorTest, ABrokenServiceFinishesTwice) {
  vendor().behaviour.rewardedTwice = true;
  vendor().Initialize("game");
  Frame();
  // The one receiver passed here is called twice for a single show, so code that pays out on
  // "finished" has to guard against a repeat itself.
  vendor().Show(VendorAdsStandIn::kRewardedPlacement, Receiver());
  ads.WatchToEnd();
  Frame();
  EXPECT_THAT(Take(), ElementsAre("finished", "finished"));
}

// The first frame runs "first" and "second"; "caused", posted while "first" runs, is left for the
// second frame. Without that wait, a callback that posts itself again could keep a frame from ever
// ending.
TEST(CallbackQueue, ACallbackPostedWhileDrainingWaitsForTheNextFrame) {
  Engine engine;
  CallbackQueue& q = CallbackQueue::Ensure(engine);
  std::vector<std::string> seen;
  q.Post([&] {
    seen.push_back("first");
    q.Post([&] { seen.push_back("caused"); });
  });
  q.Post([&] { seen.push_back("second"); });
  engine.Frame(1.0 / 60.0);
  EXPECT_THAT(seen, ElementsAre("first", "second"));
  engine.Frame(1.0 / 60.0);
  EXPECT_THAT(seen, ElementsAre("first", "second", "caused"));
}

}  // namespace
}  // namespace ds
