#include "menu/ButtonClickEffect.h"

#include "platform/tween.h"

namespace ds {

void ButtonClickEffect::Start() { _img = gameObject()->GetComponent<Image>(); }

void ButtonClickEffect::OnPointerDown(const PointerEvent&) {
  // A press during a running punch (or any other tween of the button) would stack on it.
  if (Tween::IsTweening(gameObject())) return;
  if (Image* img = _img.get(); img && !img->raycastTarget) return;
  Tween::PunchScale(gameObject(), Vector3(0, 0.5f, 0), 0.2f);
}

void ButtonClickEffect::Reflect(TypeBuilder<ButtonClickEffect>& t) { t.Field("_img", &ButtonClickEffect::_img); }

}  // namespace ds
