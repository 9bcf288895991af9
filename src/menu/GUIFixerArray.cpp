/*
 * Fits three lists of interface objects to the screen on the first update, through a free function
 * that GUIFixerNew also calls.
 */
#include "menu/GUIFixerArray.h"

#include "platform/input.h"

namespace ds {

void FixGuiLists(const std::vector<Ref<ScreenPicture>>& pictures, const std::vector<Ref<Text>>& texts,
                 const std::vector<Ref<ScreenPicture>>& fullScreen, float pageWidth, float pageHeight) {
  for (const auto& p : pictures)
    if (p) SizePicture(*p, pageWidth, pageHeight);
  for (const auto& t : texts)
    if (t) t->fontSize = ScreenFontSize();
  // Runs last and replaces the whole rectangle, so a picture that is also in the first list ends
  // up full screen.
  for (const auto& p : fullScreen)
    if (p) MakeFullScreen(*p);
}

void GUIFixerArray::Update() {
  // Once per scene start: later changes of the screen size are not followed.
  if (fixed_) return;
  fixed_ = true;
  // Kept as a record only; ScreenFontSize reads the screen width itself.
  TextValue = Screen::width();
  FixGuiLists(MyGUITextures, Texts, FullScreenTex, GUIPageWidth, GUIPageHeight);
}

void GUIFixerArray::Reflect(TypeBuilder<GUIFixerArray>& t) {
  t.Field("MyGUITextures", &GUIFixerArray::MyGUITextures);
  t.Field("Texts", &GUIFixerArray::Texts);
  t.Field("FullScreenTex", &GUIFixerArray::FullScreenTex);
  t.Field("GUIPageWidth", &GUIFixerArray::GUIPageWidth);
  t.Field("GUIPageHeight", &GUIFixerArray::GUIPageHeight);
  t.Field("TextValue", &GUIFixerArray::TextValue);
}

}  // namespace ds
