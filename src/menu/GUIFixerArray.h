#pragma once
// Sizes listed screen-space pictures and texts to the screen, once, on the first update.
#include <vector>

#include "menu/GuiSizing.h"
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class GUIFixerArray final : public Component {
  DS_COMPONENT(GUIFixerArray)
 public:
  std::vector<Ref<ScreenPicture>> MyGUITextures;  ///< sized from the page to the screen
  std::vector<Ref<Text>> Texts;                   ///< get the screen's font size
  std::vector<Ref<ScreenPicture>> FullScreenTex;  ///< stretched over the whole screen
  float GUIPageWidth = kGUIPageWidth;
  float GUIPageHeight = kGUIPageHeight;
  int TextValue = 0;  ///< the screen width the texts were sized for

  void Update() override;

  static void Reflect(TypeBuilder<GUIFixerArray>& t);

 private:
  bool fixed_ = false;
};

/// The shared work of the adapters: size the pictures and texts, stretch the full-screen ones.
void FixGuiLists(const std::vector<Ref<ScreenPicture>>& pictures, const std::vector<Ref<Text>>& texts,
                 const std::vector<Ref<ScreenPicture>>& fullScreen, float pageWidth, float pageHeight);

}  // namespace ds
