/*
 * Polls the current touches each frame against the image's screen rectangle and calls
 * JumpFromButton for each finger inside. A missing or inactive image, or no dinosaur, disables it.
 */
#include "level/JumpButton.h"

#include "platform/input.h"
#include "platform/ui.h"

namespace ds {

void JumpButton::Update() {
  const Image* image = gameObject()->GetComponent<Image>();
  DinoController* dino = _dino.get();
  if (!image || !image->isActiveAndEnabled() || !dino) return;
  const Rect rect = image->ScreenRect();
  for (const Touch& touch : Input::touches())
    if (rect.Contains(touch.position)) dino->JumpFromButton();
}

void JumpButton::Reflect(TypeBuilder<JumpButton>& t) { t.Field("_dino", &JumpButton::_dino); }

}  // namespace ds
