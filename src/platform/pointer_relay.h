#pragma once
// Hands the press and the release on its object to functions a page wires (a page file's
// "onDown" / "onUp"), for controls that act on the press itself rather than on a tap (the
// full-screen map's drag area).
#include <functional>

#include "platform/engine.h"
#include "platform/ui.h"

namespace ds {

class PointerRelay final : public Component, public PointerHandler {
  DS_COMPONENT(PointerRelay)
 public:
  std::function<void()> onDown;
  std::function<void()> onUp;

  void OnPointerDown(const PointerEvent&) override {
    if (onDown) onDown();
  }
  void OnPointerUp(const PointerEvent&) override {
    if (onUp) onUp();
  }
};

}  // namespace ds
