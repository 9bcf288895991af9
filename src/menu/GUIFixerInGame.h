#pragma once
// The level scene's adapter: it carries the same lists as GUIFixerArray and does nothing with
// them (the level scene's texts and pictures keep their own sizes).
#include <vector>

#include "menu/GuiSizing.h"
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class GUIFixerInGame final : public Component {
  DS_COMPONENT(GUIFixerInGame)
 public:
  std::vector<Ref<ScreenPicture>> MyGUITextures;
  std::vector<Ref<Text>> Texts;
  std::vector<Ref<ScreenPicture>> FullScreenTex;
  float GUIPageWidth = kGUIPageWidth;
  float GUIPageHeight = kGUIPageHeight;

  static void Reflect(TypeBuilder<GUIFixerInGame>& t);
};

}  // namespace ds
