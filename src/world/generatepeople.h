#pragma once
// A pool of people: the container's children 0 to 10. At start and then every 5 s (the first
// repeat 1 s after the start) it looks at the next slot; a person there that is not active
// (trampled and removed) is put back at the container's position, keeping its rotation, shown and
// its animator's "CurrentAnimationtrig" set. The slot advances either way and wraps only after
// slot 10, so one sweep over the 11 slots takes 55 s.
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class generatepeople final : public Component {
  DS_COMPONENT(generatepeople)
 public:
  static constexpr int kSlots = 11;
  static constexpr float kEvery = 5;
  static constexpr float kFirstRepeat = 1;

  /// The slot (child position) looked at next, 0 to 10.
  int _count = 0;

  void Start() override;
  void resetPeople();

  static void Reflect(TypeBuilder<generatepeople>& t);
};

}  // namespace ds
