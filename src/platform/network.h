#pragma once
// The platform's network reachability, as the game asks it before it requests an advert or a
// download. Only the kind of route is known, nothing is sent: a phone reports a carrier data
// network or a local area network, or neither.
//
// Headless there is no network to probe, so the answer is whatever was last set (scripts' `net
// on` / `net off`); it starts reachable through a local area network so a plain run behaves like
// a phone online. A desktop front end may call ProbeInterfaces() to set it from the machine's
// network interfaces instead.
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
  /// Sets the reachability from the machine's interfaces: a local area network when one that is
  /// up, not the loopback, holds an address; otherwise not reachable. Returns the new value.
  static NetworkReachability ProbeInterfaces();
};

}  // namespace ds
