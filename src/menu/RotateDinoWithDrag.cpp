/*
 * Update looks up the shown dinosaur through the menu controller each frame and turns it with its
 * base. The pointer handlers share `lastMousePosition` and `isDraged`: a press stores its place, a
 * drag turns the dinosaur and may mark the press as moved, and the release reads that mark to tell
 * a tap from a drag.
 */
#include "menu/RotateDinoWithDrag.h"

#include "menu/MenuScript.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"

namespace ds {

void RotateDinoWithDrag::Awake() { SetInstance(mee); }

// Null without a live menu, or when the menu's number lies outside its list, as with an empty
// list.
GameObject* RotateDinoWithDrag::ShownDinosaur() const {
  const MenuScript* menu = MenuScript::myScript;
  if (!menu || menu->DinoCount < 0 || menu->DinoCount >= static_cast<int>(menu->Dinosaurs.size())) return nullptr;
  return menu->Dinosaurs[static_cast<std::size_t>(menu->DinoCount)].get();
}

void RotateDinoWithDrag::Update() {
  Target = ShownDinosaur();
  const float turn = autoRotSpeed * Time::deltaTime();
  if (GameObject* target = Target.get()) target->transform.Rotate(Vec3::up, turn, Space::Self);
  if (GameObject* base = DinoBase.get()) base->transform.Rotate(Vec3::up, turn, Space::Self);
}

void RotateDinoWithDrag::OnPointerDown(const PointerEvent&) { lastMousePosition = Input::mousePosition(); }

void RotateDinoWithDrag::OnPointerDrag(const PointerEvent&) {
  Debug::Log("OnMouseDrag");
  // The sign is reversed, so an axis value of 0.5 at speed 10 turns by -5 degrees; world space
  // keeps the axis vertical even for a tilted model.
  if (GameObject* target = Target.get())
    target->transform.Rotate(Vec3::up, -(Input::GetAxis("Mouse X") * rotSpeed), Space::World);
  // Measured from where the press began and not cleared by moving back, so a drag that returns to
  // its start is still no tap.
  if (glm::distance(lastMousePosition, Input::mousePosition()) > kTapSlop) isDraged = true;
}

void RotateDinoWithDrag::OnPointerUp(const PointerEvent&) {
  if (!isDraged) {
    Debug::Log("Play btn is clicked ");
    MenuScript* menu = MenuScript::myScript;
    if (menu && menu->PlayBtn && menu->PlayBtn->activeInHierarchy()) menu->PlayBtnClicked();
  }
  isDraged = false;
}

void RotateDinoWithDrag::Reflect(TypeBuilder<RotateDinoWithDrag>& t) {
  t.Instance("mee", &mee);
  t.Field("Target", &RotateDinoWithDrag::Target);
  t.Field("DinoBase", &RotateDinoWithDrag::DinoBase);
  t.Field("autoRotSpeed", &RotateDinoWithDrag::autoRotSpeed);
  t.Field("rotSpeed", &RotateDinoWithDrag::rotSpeed);
  t.Field("lastMousePosition", &RotateDinoWithDrag::lastMousePosition);
  t.Field("isDraged", &RotateDinoWithDrag::isDraged);
  t.Field("playClicked", &RotateDinoWithDrag::playClicked);
}

}  // namespace ds
