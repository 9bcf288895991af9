#pragma once
// The platform's network reachability, as the game asks it before it requests an advert or a
// download. Headless there is no network to probe, so the answer is whatever was last set
// (scripts' `net on` / `net off`); it starts reachable so a plain run behaves like a phone online.
namespace ds {

class Network {
 public:
  /// What IsReachable() answers from now on.
  static void SetReachable(bool reachable);
  /// Whether the internet can be reached (the engine's "reachability is not NotReachable").
  static bool IsReachable();
};

}  // namespace ds
