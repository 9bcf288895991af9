#include "menu/UITween.h"

#include "platform/tween.h"

namespace ds {

void UITween::OnEnable() {
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    GameObject* b = buttons[i].get();
    if (!b) continue;
    b->transform.localScale = Vec3::one;
    Tween::Scale(b, Vec3::one, kTime)
        .SetFrom(Vector3(0, 0, 1))
        .SetDelay(kStagger * static_cast<float>(i))
        .SetEase(Ease::InCubic);
  }
}

void UITween::OnDisable() {
  for (const Ref<GameObject>& ref : buttons) {
    GameObject* b = ref.get();
    if (!b) continue;
    // Tweens run on hidden objects too: a pop still under way would undo the reset.
    Tween::Stop(b);
    b->transform.localScale = Vec3::zero;
  }
}

void UITween::Reflect(TypeBuilder<UITween>& t) { t.Field("buttons", &UITween::buttons); }

}  // namespace ds
