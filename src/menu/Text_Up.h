#pragma once
// The floating "+N" that marks each scoring hit: a copy of the template text appears where the
// hit is seen on the screen (and flies off if the template carries a TextUPtween).
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class Text_Up final : public Component {
  DS_COMPONENT(Text_Up)
 public:
  static inline Text_Up* myScript = nullptr;
  /// The template text (usually hidden).
  Ref<GameObject> MainText2;
  /// The last copy made.
  Ref<GameObject> Clone2;

  void Awake() override;
  /// Shows "+" followed by String_ToShow where the world point Pos is seen by the main camera.
  void TextUpClone2(int String_ToShow, Vector3 Pos);

  static void Reflect(TypeBuilder<Text_Up>& t);
};

}  // namespace ds
