#pragma once
// Stand-ins for the three advertising client libraries (AdMob, ironSource, the engine vendor's ad
// service), written from what the game relies on of each: load, "is loaded" / "is ready"
// answered at once, show, and each library's events in its documented order. This file holds
// what the three share; admob.h, ironsource.h and vendor_ads.h hold one library each.
//
// Rules they keep:
// - Every event reaches the game through the CallbackQueue, at the start of a later frame, never
//   from inside the call that caused it.
// - A load fills unless the network is unreachable, fill is off, or a load failure is owed
//   (behaviour.loadFailures counts down). A network that loads by itself (ironSource's rewarded
//   video, the vendor's placements) tries at start, after each show and every kRetrySeconds of
//   real time while it has nothing.
// - One ad is on screen at a time: a full-screen test page ("Test ad — NETWORK", a countdown, a
//   close button) from pages/test_ad.json, kept across scene loads. After kAdSeconds of real
//   time the ad has played to its end (a rewarded one earns its reward then); closed earlier it
//   earns nothing. Scripts end it at once with WatchToEnd, Skip or Close.
// - Events are multicast (AdEvent): every adapter that registered hears every event of the
//   library, as with the real ones.
// - rewardedTwice and rewardedAfterClose make a library break its own order (the reward event
//   twice, or after the close), so the game's guards can be tested.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace ds {

class AdMobStandIn;
class IronSourceStandIn;
class VendorAdsStandIn;
class AdStandIns;

enum class AdNetworkId { AdMob, IronSource, Vendor };
enum class AdFormat { Interstitial, Rewarded };

/// A library event: any number of handlers, each added and removed by its token, all told in
/// the order they were added (as the libraries' multicast events do).
template <class... Args>
class AdEvent {
 public:
  int Add(std::function<void(Args...)> handler) {
    handlers_.push_back({next_, std::move(handler)});
    return next_++;
  }
  void Remove(int token) {
    std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
  }
  void operator()(Args... args) const {
    const auto now = handlers_;  // a handler may add or remove others
    for (const auto& h : now) h.second(args...);
  }
  bool empty() const { return handlers_.empty(); }

 private:
  std::vector<std::pair<int, std::function<void(Args...)>>> handlers_;
  int next_ = 1;
};

/// What a test sets a stand-in to do.
struct AdNetworkBehaviour {
  bool fill = true;
  int loadFailures = 0;  ///< the next this many loads fail
  bool showFails = false;
  bool rewardedTwice = false;
  bool rewardedAfterClose = false;
};

/// The part the three stand-ins share.
class AdStandInNetwork {
 public:
  virtual ~AdStandInNetwork() = default;
  AdNetworkBehaviour behaviour;
  const std::string& name() const { return name_; }

 protected:
  AdStandInNetwork(AdStandIns& owner, std::string name) : owner_(owner), name_(std::move(name)) {}
  /// One load attempt: whether it fills; when not, `why` says why.
  bool LoadFills(std::string& why);
  /// Queues an event for the start of the next frame.
  void Post(std::function<void()> event);
  /// Runs `fn` (not an event: it may post some) after `realSeconds`.
  void After(double realSeconds, std::function<void()> fn);
  /// Puts a test ad of this network on screen; false when one is up already. `onEnd` hears when
  /// it played to its end, `onClose` when it went (with whether it had reached its end).
  bool BeginShow(AdFormat format, std::function<void()> onEnd, std::function<void(bool watched)> onClose);
  /// Puts a rewarded test ad on screen, as BeginShow, and posts the library's events: `ended`
  /// (when given) then `rewarded` once it played to its end, `closed` when it went. The
  /// behaviour's rewardedAfterClose moves the reward after the close, rewardedTwice posts it
  /// twice. `afterClose` (when given) runs last once it went.
  bool BeginRewardedShow(std::function<void()> ended, std::function<void()> rewarded, std::function<void()> closed,
                         std::function<void()> afterClose = nullptr);

  AdStandIns& owner_;

 private:
  std::string name_;
};

class AdStandIns final : public EngineSystem {
 public:
  static constexpr double kAdSeconds = 5;
  static constexpr double kRetrySeconds = 2;

  explicit AdStandIns(Engine& engine);
  ~AdStandIns() override;
  /// The engine's stand-ins, made (with the CallbackQueue) on first use.
  static AdStandIns& Ensure(Engine& engine);

  AdMobStandIn& admob() { return *admob_; }
  IronSourceStandIn& ironSource() { return *ironSource_; }
  VendorAdsStandIn& vendor() { return *vendor_; }
  AdStandInNetwork& network(AdNetworkId id);

  struct Shown {
    std::string network;
    AdFormat format;
    double startedAt;
    bool ended = false;
  };
  /// The ad on screen, or null.
  const Shown* shown() const { return shown_ ? &*shown_ : nullptr; }
  /// Seconds of the shown ad still to play (0 once it has played to its end).
  double remaining() const;
  /// The shown ad plays to its end, then is closed. False when none is up.
  bool WatchToEnd();
  /// The shown ad is closed before its end (skipping and closing are the same to a video ad).
  bool Close();

  void BeginFrame() override;

 private:
  friend class AdStandInNetwork;
  struct Timer {
    double due;
    std::function<void()> fn;
  };
  void Reach();
  void End();

  Engine& engine_;
  std::unique_ptr<AdMobStandIn> admob_;
  std::unique_ptr<IronSourceStandIn> ironSource_;
  std::unique_ptr<VendorAdsStandIn> vendor_;
  std::optional<Shown> shown_;
  std::function<void()> onEnd_;
  std::function<void(bool)> onClose_;
  Ref<GameObject> page_;
  std::vector<Timer> timers_;
};

}  // namespace ds
