// The ad adapter over the three network stand-ins: the fall-back order of every show, the flags
// that keep shows and loads from doubling, and the one outcome each rewarded video ends in, even
// when a library rewards twice, rewards after its close or fails to show; the AdMob retry-once;
// the engine vendor's failures falling back; and the adapter and its test twin side by side.
#include "ads/AdController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/AdsDisplayCheck.h"
#include "platform/ad_standin.h"
#include "platform/admob.h"
#include "platform/ironsource.h"
#include "platform/log.h"
#include "platform/network.h"
#include "platform/vendor_ads.h"
#include "platform/web_bridge.h"

namespace ds {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AdControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Network::SetReachable(true);
    LogCapture::Clear();
    manager = engine.CreateObject("AdManager")->AddComponent<AdManager>();
    controller = engine.CreateObject("AdController")->AddComponent<AdController>();
    Frames(3);  // started; the networks that load by themselves have loaded
  }
  void Frames(int n) { engine.RunFrames(n); }
  // The pending rewarded video's receiver, as a page would give it.
  void Expect() {
    manager->RewardSuccessEvent = [this](bool rewarded) { outcomes.push_back(rewarded ? "rewarded" : "not rewarded"); };
  }
  // How many outcomes reached the scheduler at all (a second one finds no receiver left).
  static int Reports() {
    int n = 0;
    for (const LogLine& line : LogCapture::Lines()) n += line.text.find("VideoWatchedSuccessfully") != std::string::npos;
    return n;
  }
  std::string Shown() const { return ads.shown() ? ads.shown()->network : "nothing"; }
  void LoadAdmob() {
    controller->RequestAdmobInterstitial();
    controller->RequestAdmobRewardBasedVideo();
    Frames(1);
  }

  Engine engine;
  AdStandIns& ads = AdStandIns::Ensure(engine);
  AdManager* manager = nullptr;
  AdController* controller = nullptr;
  std::vector<std::string> outcomes;
};

TEST_F(AdControllerTest, InterstitialsFallBackInOrder) {
  struct Case {
    bool admob, ironSource, orvia;
    const char* fromAdmob;
    const char* fromIronSource;
  } cases[] = {
      {true, true, true, "AdMob", "ironSource"},
      {false, true, true, "ironSource", "ironSource"},
      {true, false, true, "AdMob", "AdMob"},
      {false, false, true, "Orvia Ads", "Orvia Ads"},
      {false, false, false, "nothing", "nothing"},
  };
  for (const Case& c : cases) {
    for (int from = 0; from < 2; ++from) {
      SCOPED_TRACE(std::to_string(&c - cases) + (from ? " from ironSource" : " from AdMob"));
      controller->AdmobInterstitial = nullptr;
      if (c.admob) controller->RequestAdmobInterstitial();
      if (c.ironSource) controller->LoadIronSourceInterstitial();
      controller->IsEnableOrviaInterstital = c.orvia;
      Frames(1);
      if (from == 0)
        controller->ShowAdmobInterstitial();
      else
        controller->ShowIronSourceInterstitial();
      EXPECT_EQ(Shown(), from == 0 ? c.fromAdmob : c.fromIronSource);
      ads.Close();
      Frames(3);
    }
  }
  EXPECT_TRUE(LogCapture::Contains("------- Interstital ads not ready to display"));
}

TEST_F(AdControllerTest, ASecondInterstitialRequestWhileLoadingLoadsNothingMore) {
  controller->RequestAdmobInterstitial();
  controller->RequestAdmobInterstitial();
  EXPECT_TRUE(LogCapture::Contains("------ Admob Ad Ready Already(interstitial) so returning"));
  // A failed load frees the interstitial, so the next request starts over.
  ads.admob().behaviour.fill = false;
  controller->AdmobInterstitial = nullptr;
  controller->RequestAdmobInterstitial();
  Frames(1);
  EXPECT_EQ(controller->AdmobInterstitial, nullptr);
}

TEST_F(AdControllerTest, EachRewardedVideoEndsInOneOutcome) {
  LoadAdmob();
  Expect();
  controller->ShowAdmobRewardBasedVideo();
  EXPECT_TRUE(controller->IsRewardVideoRequested);
  controller->ShowAdmobRewardBasedVideo();  // while the first plays
  EXPECT_TRUE(LogCapture::Contains("-------- ShowAdmobRewardBasedVideo is returning ISRewardVideoRequested true"));
  Frames(1);
  ads.WatchToEnd();
  Frames(1);
  EXPECT_THAT(outcomes, ElementsAre("rewarded"));
  EXPECT_FALSE(controller->IsRewardVideoRequested);

  // Closed early: not rewarded, and the next AdMob video loads at once.
  Frames(1);
  Expect();
  controller->ShowAdmobRewardBasedVideo();
  Frames(1);
  ads.Close();
  Frames(1);
  EXPECT_TRUE(controller->IsRequestedAdmobRewardBasedVideo);
  Frames(static_cast<int>(AdNetworkAdapter::kLateRewardSeconds * 60) + 1);
  EXPECT_THAT(outcomes, ElementsAre("rewarded", "not rewarded"));
}

TEST_F(AdControllerTest, ALibraryBreakingItsOrderStillPaysOnce) {
  for (const char* fault : {"twice", "after close", "both"}) {
    SCOPED_TRACE(fault);
    outcomes.clear();
    AdNetworkBehaviour& b = ads.admob().behaviour;
    b.rewardedTwice = std::string(fault) != "after close";
    b.rewardedAfterClose = std::string(fault) != "twice";
    ads.ironSource().behaviour = b;
    for (int network = 0; network < 2; ++network) {
      LoadAdmob();
      Frames(2);
      Expect();
      if (network == 0)
        controller->ShowAdmobRewardBasedVideo();
      else
        controller->ShowIronSourceRewardVideo();
      EXPECT_EQ(Shown(), network == 0 ? "AdMob" : "ironSource");
      ads.WatchToEnd();
      Frames(60);
    }
    EXPECT_THAT(outcomes, ElementsAre("rewarded", "rewarded"));
  }
  EXPECT_EQ(Reports(), 6);
}

TEST_F(AdControllerTest, AFailedShowEndsNotRewardedAndLaterVideosStillShow) {
  ads.ironSource().behaviour.showFails = true;
  Expect();
  controller->ShowIronSourceRewardVideo();
  EXPECT_TRUE(controller->IsRewardVideoRequested);
  Frames(1);
  EXPECT_THAT(outcomes, ElementsAre("not rewarded"));
  EXPECT_FALSE(controller->IsRewardVideoRequested);

  ads.ironSource().behaviour.showFails = false;
  Expect();
  controller->ShowIronSourceRewardVideo();
  ads.WatchToEnd();
  Frames(1);
  EXPECT_THAT(outcomes, ElementsAre("not rewarded", "rewarded"));

  LoadAdmob();
  ads.admob().behaviour.showFails = true;
  Expect();
  controller->ShowAdmobRewardBasedVideo();
  Frames(1);
  EXPECT_THAT(outcomes, ElementsAre("not rewarded", "rewarded", "not rewarded"));
  EXPECT_FALSE(controller->IsRewardVideoRequested);
}

TEST_F(AdControllerTest, AdmobLoadFailuresAreRetriedOnce) {
  ads.admob().behaviour.loadFailures = 5;
  controller->RequestAdmobRewardBasedVideo();
  Frames(5);
  EXPECT_EQ(ads.admob().behaviour.loadFailures, 3);  // the request and one retry
  EXPECT_EQ(controller->RequestCount, 1);
  EXPECT_FALSE(controller->IsRequestedAdmobRewardBasedVideo);
}

TEST_F(AdControllerTest, NothingReadyToastsAndReportsNothing) {
  ads.ironSource().behaviour.fill = false;
  Network::SetReachable(false);  // the loaded ironSource video cannot show either
  Expect();
  controller->ShowAdmobRewardBasedVideo();
  controller->ShowIronSourceRewardVideo();
  Frames(2);
  Network::SetReachable(true);
  EXPECT_THAT(WebBridge::Ensure(engine).toasts(),
              ElementsAre("--------- Video not ready to display", "Video not ready to display"));
  EXPECT_THAT(outcomes, IsEmpty());
  EXPECT_FALSE(controller->IsRewardVideoRequested);
}

TEST_F(AdControllerTest, TheVendorsFailuresFallBack) {
  // Its interstitial fails with an AdMob interstitial loaded: the AdMob one shows instead.
  controller->RequestAdmobInterstitial();
  Frames(1);
  ads.vendor().behaviour.showFails = true;
  controller->ShowOrviaAd();
  EXPECT_TRUE(controller->IsOrviaAdRequested);
  Frames(1);
  EXPECT_FALSE(controller->IsOrviaAdRequested);
  EXPECT_EQ(Shown(), "AdMob");
  ads.Close();
  Frames(1);

  // Its rewarded video fails: ironSource serves it, and that video's outcome is the one reported.
  Expect();
  controller->ShowOrviaRewardedVideoAd();
  EXPECT_TRUE(controller->IsOrviaVideoRequested);
  Frames(1);
  EXPECT_EQ(Shown(), "ironSource");
  EXPECT_TRUE(controller->IsRewardVideoRequested);
  EXPECT_THAT(outcomes, IsEmpty());
  ads.WatchToEnd();
  Frames(1);
  EXPECT_THAT(outcomes, ElementsAre("rewarded"));

  // And finishing twice pays once.
  ads.vendor().behaviour = {.rewardedTwice = true};
  Frames(3);
  Expect();
  controller->ShowOrviaRewardedVideoAd();
  ads.WatchToEnd();
  Frames(2);
  EXPECT_THAT(outcomes, ElementsAre("rewarded", "rewarded"));
  EXPECT_EQ(Reports(), 2);
  EXPECT_TRUE(LogCapture::Contains("a second result for one show ignored"));
}

TEST_F(AdControllerTest, TheTwinBesideTheAdapterNeverDoublesAnOutcome) {
  auto* twin = engine.CreateObject("AdsCheck")->AddComponent<AdsDisplayCheck>();
  Frames(2);
  twin->ShowAdmobRewardBasedVideo();  // nothing loaded: the twin says so and does not fall back
  EXPECT_EQ(Shown(), "nothing");
  EXPECT_EQ(WebBridge::Ensure(engine).toasts().back(), "---------Admob Video not ready to display");
  twin->RequestAdmobRewardBasedVideo();
  Frames(1);
  Expect();
  twin->ShowAdmobRewardBasedVideo();
  ads.WatchToEnd();
  Frames(2);
  EXPECT_THAT(outcomes, ElementsAre("rewarded"));
  EXPECT_EQ(Reports(), 1);
  EXPECT_FALSE(controller->IsVideoRewarded);  // the adapter did not take it for its own
}

}  // namespace
}  // namespace ds
