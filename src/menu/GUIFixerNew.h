#pragma once
// Like GUIFixerArray, and first sizes every screen-space picture found below GUIObj.
#include <vector>

#include "menu/GuiSizing.h"
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class GUIFixerNew final : public Component {
  DS_COMPONENT(GUIFixerNew)
 public:
  Ref<GameObject> GUIObj;
  std::vector<Ref<ScreenPicture>> GUIObjs;  ///< collected below GUIObj when it runs
  std::vector<Ref<ScreenPicture>> MyGUITextures;
  std::vector<Ref<Text>> Texts;
  std::vector<Ref<ScreenPicture>> FullScreenTex;
  float GUIPageWidth = kGUIPageWidth;
  float GUIPageHeight = kGUIPageHeight;
  int TextValue = 0;

  void Update() override;

  static void Reflect(TypeBuilder<GUIFixerNew>& t);

 private:
  bool fixed_ = false;
};

}  // namespace ds
