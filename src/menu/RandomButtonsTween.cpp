/*
 * Each showing of the set starts a waiting routine that picks a button and pulses it; hiding the
 * set undoes the pulse. `pulsing_` tells OnDisable whether the wait got that far, so a set hidden
 * early has nothing to undo.
 */
#include "menu/RandomButtonsTween.h"

#include "platform/random.h"
#include "platform/tween.h"

namespace ds {

void RandomButtonsTween::OnEnable() { StartCoroutine(PulseLater()); }

// A routine rather than a delayed call: hiding the set ends it, so a hidden set never starts.
Routine RandomButtonsTween::PulseLater() {
  co_await WaitForSeconds(kWait);
  if (buttons.empty()) co_return;
  randomNum = Random::Range(0, static_cast<int>(buttons.size()));
  GameObject* b = buttons[static_cast<std::size_t>(randomNum)].get();
  if (!b) co_return;
  pulsing_ = true;
  const float z = b->transform.localScale.z;
  Tween::Scale(b, Vector3(1.2f, 1.2f, z), 0.25f).SetEase(Ease::OutSine).SetLoop(LoopType::PingPong);
}

void RandomButtonsTween::OnDisable() {
  if (!pulsing_) return;
  pulsing_ = false;
  // Both the index and the list are open to scripts, so the index is checked again before use.
  if (randomNum < 0 || randomNum >= static_cast<int>(buttons.size())) return;
  if (GameObject* b = buttons[static_cast<std::size_t>(randomNum)].get()) {
    // The pulse loops without end, so it must be stopped before the scale is reset.
    Tween::Stop(b);
    b->transform.localScale = Vec3::one;
  }
}

void RandomButtonsTween::Reflect(TypeBuilder<RandomButtonsTween>& t) {
  t.Field("buttons", &RandomButtonsTween::buttons);
  t.Field("randomNum", &RandomButtonsTween::randomNum);
}

}  // namespace ds
