/*
 * Refills a pool of people one slot at a time: `Start` takes the first step itself and leaves the
 * others to the engine's repeating timer, while `_count` carries the position from one step to the
 * next.
 */
#include "world/generatepeople.h"

#include "platform/animation.h"
#include "platform/log.h"

namespace ds {

void generatepeople::Start() {
  if (gameObject()->childCount() < kSlots)
    Debug::LogError("generatepeople on " + gameObject()->name + ": " + std::to_string(gameObject()->childCount()) +
                    " people, a pool holds " + std::to_string(kSlots));
  resetPeople();
  InvokeRepeating("resetPeople", kFirstRepeat, kEvery);
}

void generatepeople::resetPeople() {
  // Wrapping before the lookup keeps the index within 0 to 10: after slot 10 the count stands at
  // 11, and the next call starts again at 0.
  if (_count > kSlots - 1) _count = 0;
  if (GameObject* person = gameObject()->GetChild(_count); person && !person->activeSelf()) {
    person->transform.localPosition = Vec3::zero;
    person->SetActive(true);
    if (auto* animator = person->GetComponent<Animator>()) animator->SetTrigger("CurrentAnimationtrig");
  }
  ++_count;
}

void generatepeople::Reflect(TypeBuilder<generatepeople>& t) {
  t.Field("_count", &generatepeople::_count);
  t.Op("resetPeople", &generatepeople::resetPeople);
}

}  // namespace ds
