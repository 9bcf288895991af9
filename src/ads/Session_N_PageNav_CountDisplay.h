#pragma once
// A label of the ads test scenes: 0.5 s after it starts, when isSessionNavteCount is set, it shows
// "SessionCount=" followed by the saved launch count.
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class Session_N_PageNav_CountDisplay final : public Component {
  DS_COMPONENT(Session_N_PageNav_CountDisplay)
 public:
  bool isSessionNavteCount = true;
  void Start() override;
  void ShowCount();
  static void Reflect(TypeBuilder<Session_N_PageNav_CountDisplay>& t);
};

}  // namespace ds
