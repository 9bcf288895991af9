#pragma once
// The flight of a floating score text: it flies to a corner of the screen (the score or the
// target counter), fades out on the way and is removed after 5 s.
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace ds {

class TextUPtween final : public Component {
  DS_COMPONENT(TextUPtween)
 public:
  bool Is_Pos1 = false;  ///< fly to the first corner
  bool Is_Pos2 = false;  ///< fly to the second (used when the first is off)

  /// The two destinations, as fractions of the screen (0 = left or bottom edge, 1 = right or top).
  static constexpr Vector2 kPos1{0.615f, 0.9175f};
  static constexpr Vector2 kPos2{0.405f, 0.925f};
  static constexpr float kLifetime = 5;

  void Start() override;

  /// The point of the interface page under a point of the screen given in screen fractions.
  static Vector2 ScreenFractionToPage(Vector2 fraction);

  static void Reflect(TypeBuilder<TextUPtween>& t);

 private:
  void Fly(Vector2 fraction);
};

}  // namespace ds
