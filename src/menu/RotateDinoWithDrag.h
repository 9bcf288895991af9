#pragma once
// The dinosaur showcase of the menu: the shown display dinosaur and its pedestal turn slowly by
// themselves, a horizontal drag turns the dinosaur, and a press that ends without having moved
// more than 10 pixels acts as the play button while that button is shown.
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class RotateDinoWithDrag final : public Component, public PointerHandler {
  DS_COMPONENT(RotateDinoWithDrag)
 public:
  static inline RotateDinoWithDrag* mee = nullptr;
  /// A press that moves farther than this is a drag, not a tap.
  static constexpr float kTapSlop = 10;

  /// The display dinosaur shown now; refreshed every frame.
  Ref<GameObject> Target;
  Ref<GameObject> DinoBase;
  /// Degrees per second of the turn by itself.
  float autoRotSpeed = 0;
  /// Degrees of turn per unit of the "Mouse X" axis while dragging.
  float rotSpeed = 10;
  Vector3 lastMousePosition{0, 0, 0};
  bool isDraged = false;
  /// Never set by the game; the menu writes it in a debug line.
  bool playClicked = false;

  void Awake() override;
  void Update() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

  static void Reflect(TypeBuilder<RotateDinoWithDrag>& t);

 private:
  GameObject* ShownDinosaur() const;
};

}  // namespace ds
