#pragma once
// The platform's network reachability, as the game asks it before it requests an advert or a
// download. Only the kind of route is known, nothing is sent: a phone reports a carrier data
// network or a local area network, or neither.
//
// Headless there is no network to probe, so the answer is whatever was last set (scripts' `net
// on` / `net off`); it starts reachable through a local area network so a plain run behaves like
// a phone online. The player's own runs (a window on the desktop) add a NetworkWatch, which keeps
// the answer to what the machine says instead.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/engine.h"

namespace ds {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class Network {
 public:
  static NetworkReachability Reachability();
  static void SetReachability(NetworkReachability reachability);
  /// Reachable through a local area network, or not at all.
  static void SetReachable(bool reachable);
  /// Whether the internet can be reached (the reachability is not NotReachable).
  static bool IsReachable();

  /// What the machine says, asked now (a few system calls, nothing sent): a local area network
  /// when an interface that is up and running, not the loopback, holds an address and carries a
  /// default route; not reachable otherwise. Where the route tables cannot be read, an interface
  /// alone counts.
  static NetworkReachability ProbeMachine();
  /// The interfaces that carry a usable default route, from the texts of /proc/net/route (IPv4)
  /// and /proc/net/ipv6_route (IPv6): routes that are up and not "reject" routes, to 0.0.0.0/0
  /// or ::/0.
  static std::vector<std::string> DefaultRouteInterfaces(std::string_view ipv4Routes, std::string_view ipv6Routes);
};

/// Keeps Network's answer to a probe's, without ever making a frame wait for the probe: it probes
/// once when made (a launch, before the first frame), then every `periodSeconds` on a thread of
/// its own; a changed answer is applied at the start of a frame (so it holds for a whole frame)
/// with a log line. One per engine; the thread ends with it.
class NetworkWatch final : public EngineSystem {
 public:
  using Probe = std::function<NetworkReachability()>;
  explicit NetworkWatch(Probe probe = &Network::ProbeMachine, double periodSeconds = 3);
  ~NetworkWatch() override;
  NetworkWatch(const NetworkWatch&) = delete;
  NetworkWatch& operator=(const NetworkWatch&) = delete;

  void BeginFrame() override;

 private:
  void Apply(NetworkReachability reachability);

  Probe probe_;
  double period_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool fresh_ = false;
  bool announced_ = false;
  NetworkReachability latest_ = NetworkReachability::NotReachable;
  std::thread worker_;
};

}  // namespace ds
