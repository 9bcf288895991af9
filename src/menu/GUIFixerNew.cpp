/*
 * Gathers the pictures in GUIObj's active tree and scales them on the first update, then hands the
 * separately listed pictures and texts to FixGuiLists. The run-once flag matters because scaling
 * starts from the current size, so a second pass would scale everything again.
 */
#include "menu/GUIFixerNew.h"

#include "menu/GUIFixerArray.h"
#include "platform/input.h"

namespace ds {

namespace {
// GUIObj itself and its active descendants, as a search of the children finds them.
void Collect(GameObject* o, std::vector<Ref<ScreenPicture>>& out) {
  // An inactive object ends the search for its whole subtree.
  if (!o->activeInHierarchy()) return;
  for (ScreenPicture* p : o->GetComponents<ScreenPicture>()) out.emplace_back(p);
  for (GameObject* child : o->children()) Collect(child, out);
}
}  // namespace

void GUIFixerNew::Update() {
  if (fixed_) return;
  fixed_ = true;
  TextValue = Screen::width();
  GUIObjs.clear();
  if (GameObject* root = GUIObj.get()) Collect(root, GUIObjs);
  for (const auto& p : GUIObjs)
    if (p) SizePicture(*p, GUIPageWidth, GUIPageHeight);
  // A picture both collected and listed is scaled twice: with a 1280 page on a 1920 screen, width
  // 128 becomes 192, then 288.
  FixGuiLists(MyGUITextures, Texts, FullScreenTex, GUIPageWidth, GUIPageHeight);
}

void GUIFixerNew::Reflect(TypeBuilder<GUIFixerNew>& t) {
  t.Field("GUIObj", &GUIFixerNew::GUIObj);
  t.Field("GUIObjs", &GUIFixerNew::GUIObjs);
  t.Field("MyGUITextures", &GUIFixerNew::MyGUITextures);
  t.Field("Texts", &GUIFixerNew::Texts);
  t.Field("FullScreenTex", &GUIFixerNew::FullScreenTex);
  t.Field("GUIPageWidth", &GUIFixerNew::GUIPageWidth);
  t.Field("GUIPageHeight", &GUIFixerNew::GUIPageHeight);
  t.Field("TextValue", &GUIFixerNew::TextValue);
}

}  // namespace ds
