#include "platform/ad_standin.h"

#include <algorithm>

#include "platform/admob.h"
#include "platform/callback_queue.h"
#include "platform/ironsource.h"
#include "platform/log.h"
#include "platform/network.h"
#include "platform/test_ad_page.h"
#include "platform/vendor_ads.h"

namespace ds {

bool AdStandInNetwork::LoadFills(std::string& why) {
  if (!Network::IsReachable()) {
    why = "Network Error";
    return false;
  }
  if (!behaviour.fill) {
    why = "No Fill";
    return false;
  }
  // Checked last, so an owed failure is spent only on a load that would otherwise fill: with 2
  // owed, a load while offline still leaves 2.
  if (behaviour.loadFailures > 0) {
    --behaviour.loadFailures;
    why = "Internal Error";
    return false;
  }
  return true;
}

void AdStandInNetwork::Post(std::function<void()> event) { CallbackQueue::Ensure(owner_.engine_).Post(std::move(event)); }

void AdStandInNetwork::After(double realSeconds, std::function<void()> fn) {
  owner_.timers_.push_back({owner_.engine_.unscaledTime() + realSeconds, std::move(fn)});
}

bool AdStandInNetwork::BeginShow(AdFormat format, std::function<void()> onEnd, std::function<void(bool)> onClose) {
  // Refused before anything is stored, so the ad already up keeps its own callbacks.
  if (owner_.shown_) return false;
  owner_.shown_ = AdStandIns::Shown{name_, format, owner_.engine_.unscaledTime()};
  owner_.onEnd_ = std::move(onEnd);
  owner_.onClose_ = std::move(onClose);
  Debug::Log("test ad on screen: " + name_ + (format == AdFormat::Rewarded ? " rewarded video" : " interstitial"));
  owner_.page_ = TestAdPage::Open(owner_.engine_, name_);
  return true;
}

bool AdStandInNetwork::BeginRewardedShow(std::function<void()> ended, std::function<void()> rewarded,
                                         std::function<void()> closed, std::function<void()> afterClose) {
  auto reward = [this, rewarded] {
    const int times = behaviour.rewardedTwice ? 2 : 1;
    for (int i = 0; i < times; ++i) Post(rewarded);
  };
  // Fixed when the show starts. Both callbacks must agree on it: if the setting changed in mid-ad
  // and each read it afresh, the reward could be lost or given at both moments.
  const bool lateReward = behaviour.rewardedAfterClose;
  return BeginShow(
      AdFormat::Rewarded,
      [this, ended, reward, lateReward] {
        if (ended) Post(ended);
        if (!lateReward) reward();
      },
      [this, closed, reward, lateReward, afterClose](bool watched) {
        Post(closed);
        if (watched && lateReward) reward();
        if (afterClose) afterClose();
      });
}

AdStandIns::AdStandIns(Engine& engine)
    : engine_(engine),
      admob_(std::make_unique<AdMobStandIn>(*this)),
      ironSource_(std::make_unique<IronSourceStandIn>(*this)),
      vendor_(std::make_unique<VendorAdsStandIn>(*this)) {}

AdStandIns::~AdStandIns() = default;

AdStandIns& AdStandIns::Ensure(Engine& engine) {
  // The queue first, so that it drains before the stand-ins post within a frame's start: what
  // they post then is heard at the start of the next frame, every time.
  CallbackQueue::Ensure(engine);
  if (AdStandIns* s = engine.GetSystem<AdStandIns>()) return *s;
  return engine.AddSystem<AdStandIns>(engine);
}

AdStandInNetwork& AdStandIns::network(AdNetworkId id) {
  switch (id) {
    case AdNetworkId::AdMob: return *admob_;
    case AdNetworkId::IronSource: return *ironSource_;
    case AdNetworkId::Vendor: break;
  }
  return *vendor_;
}

double AdStandIns::remaining() const {
  if (!shown_ || shown_->ended) return 0;
  return std::max(0.0, kAdSeconds - (engine_.unscaledTime() - shown_->startedAt));
}

void AdStandIns::Reach() {
  if (!shown_ || shown_->ended) return;
  // Set before the callback, so onEnd_ runs once per ad; WatchToEnd on an ad that has already
  // played out goes straight on to End.
  shown_->ended = true;
  if (onEnd_) onEnd_();
}

// Needs an ad on screen, which both callers check. All state is taken out and cleared before
// onClose runs, so the callback finds the screen free and a show it starts is not wiped here.
void AdStandIns::End() {
  const bool ended = shown_->ended;
  auto onClose = std::move(onClose_);
  shown_.reset();
  onEnd_ = nullptr;
  onClose_ = nullptr;
  if (GameObject* page = page_.get()) engine_.Destroy(page);
  page_ = nullptr;
  if (onClose) onClose(ended);
}

bool AdStandIns::WatchToEnd() {
  if (!shown_) return false;
  Reach();
  End();
  return true;
}

bool AdStandIns::Close() {
  if (!shown_) return false;
  End();
  return true;
}

void AdStandIns::BeginFrame() {
  // Marks the ad as played out but leaves it up until it is closed. The small tolerance accepts
  // frame times that add up to a hair under kAdSeconds.
  if (shown_ && !shown_->ended && engine_.unscaledTime() - shown_->startedAt >= kAdSeconds - 1e-9) Reach();
  const double now = engine_.unscaledTime();
  // Due timers are moved out before any runs, because a callback may call After, and growing
  // timers_ during the loop would invalidate its iterator. A timer added that way waits for a
  // later frame, even with a delay of 0.
  std::vector<Timer> due;
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->due <= now + 1e-9) {
      due.push_back(std::move(*it));
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
  for (Timer& t : due) t.fn();
}

}  // namespace ds
