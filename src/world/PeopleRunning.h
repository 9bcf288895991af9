#pragma once
// A person's shuttle walk: 30 s forwards, then 10 s backwards, for ever, at 2 units a second.
// Each turn to the back phase mirrors the heading (y becomes -y) instead of turning round, so a
// person walks 60 forwards and 20 back and drifts 40 further each cycle, the heading alternating
// between y and -y from cycle to cycle. Trampled, the person stops shuttling for good: being put
// back by its pool does not switch it on again (its timed calls go on, as they do on any
// switched-off component).
#include "level/HitReceiver.h"
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class PeopleRunning final : public Component, public HitReceiver {
  DS_COMPONENT(PeopleRunning)
 public:
  static constexpr float kSpeed = 2;
  static constexpr float kForwardSeconds = 30;
  static constexpr float kBackSeconds = 10;

  /// The person walks forwards this phase.
  bool Is_MoveFront = false;
  /// The person walks backwards this phase.
  bool Is_MoveBack = false;

  void Start() override;
  void Update() override;
  void OnDinosaurHit(HitReaction reaction) override;

  void ONForward();
  void ONBack();

  static void Reflect(TypeBuilder<PeopleRunning>& t);
};

}  // namespace ds
