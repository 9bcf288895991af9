/*
 * Awake settles the width and a divisor that is not zero before Start divides them as whole
 * numbers: 1080 / 50 gives 21.
 */
#include "menu/TextSizer.h"

#include "platform/input.h"

namespace ds {

void TextSizer::Awake() {
  TextValue = Screen::width();
  if (Value == 0) Value = 50;
}

void TextSizer::Start() {
  for (const auto& t : Texts)
    if (t) t->fontSize = TextValue / Value;
}

void TextSizer::Reflect(TypeBuilder<TextSizer>& t) {
  t.Field("Texts", &TextSizer::Texts);
  t.Field("TextValue", &TextSizer::TextValue);
  t.Field("Value", &TextSizer::Value);
}

}  // namespace ds
