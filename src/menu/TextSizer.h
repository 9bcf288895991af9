#pragma once
// Sets the font size of listed texts to the screen width divided by a designer value.
#include <vector>

#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class TextSizer final : public Component {
  DS_COMPONENT(TextSizer)
 public:
  std::vector<Ref<Text>> Texts;
  int TextValue = 0;  ///< the screen width, taken when created
  int Value = 0;      ///< divisor; 0 stands for 50

  void Awake() override;
  void Start() override;

  static void Reflect(TypeBuilder<TextSizer>& t);
};

}  // namespace ds
