/*
 * Publishes the lists and page size through reflection and overrides no update, so nothing is
 * resized from here.
 */
#include "menu/GUIFixerInGame.h"

namespace ds {

void GUIFixerInGame::Reflect(TypeBuilder<GUIFixerInGame>& t) {
  t.Field("MyGUITextures", &GUIFixerInGame::MyGUITextures);
  t.Field("Texts", &GUIFixerInGame::Texts);
  t.Field("FullScreenTex", &GUIFixerInGame::FullScreenTex);
  t.Field("GUIPageWidth", &GUIFixerInGame::GUIPageWidth);
  t.Field("GUIPageHeight", &GUIFixerInGame::GUIPageHeight);
}

}  // namespace ds
