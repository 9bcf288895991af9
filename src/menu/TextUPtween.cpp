/*
 * Start picks one destination, and Fly launches the fade, the two move tweens and the timed
 * removal together.
 */
#include "menu/TextUPtween.h"

#include "platform/input.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace ds {

void TextUPtween::Start() {
  // The first flag wins when both are set; with neither, the text does not move, fade or get
  // removed here.
  if (Is_Pos1)
    Fly(kPos1);
  else if (Is_Pos2)
    Fly(kPos2);
}

Vector2 TextUPtween::ScreenFractionToPage(Vector2 fraction) {
  // On a 1920 x 1080 screen the first destination is pixel (1180.8, 990.9) before it is converted
  // to page units.
  return Canvas::ScreenToPage(Vector2(fraction.x * static_cast<float>(Screen::width()),
                                      fraction.y * static_cast<float>(Screen::height())));
}

void TextUPtween::Fly(Vector2 fraction) {
  // Shown at once, then faded out over the second half of the first second.
  auto fade = [](auto* target) {
    // The object may carry a text, an image or both; the missing one is skipped.
    if (!target) return;
    Tween::Alpha(target, 1, 0).SetEase(Ease::Linear);
    Tween::Alpha(target, 0, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
  };
  fade(gameObject()->GetComponent<Text>());
  fade(gameObject()->GetComponent<Image>());

  const Vector2 to = ScreenFractionToPage(fraction);
  Tween::MoveX(gameObject(), to.x, 1).SetDelay(0.01f).SetEase(Ease::OutSine);
  Tween::MoveY(gameObject(), to.y, 1).SetDelay(0.01f).SetEase(Ease::OutSine);
  Invoke("RemoveText", kLifetime, [this] { Destroy(gameObject()); });
}

void TextUPtween::Reflect(TypeBuilder<TextUPtween>& t) {
  t.Field("Is_Pos1", &TextUPtween::Is_Pos1);
  t.Field("Is_Pos2", &TextUPtween::Is_Pos2);
}

}  // namespace ds
