#include "menu/FullScreenController.h"

#include "platform/input.h"
#include "platform/player_prefs.h"

namespace ds {

void FullScreenController::Awake() {
  if (PlayerPrefs::GetInt(kEnableFullScreen) != 0) return;
  Screen::SetFullScreen(false);
  Invoke("ShowFullScreen", 1);
}

void FullScreenController::ShowFullScreen() {
  Screen::SetFullScreen(true);
  PlayerPrefs::SetInt(kEnableFullScreen, 1);
}

void FullScreenController::Reflect(TypeBuilder<FullScreenController>& t) {
  t.Op("ShowFullScreen", &FullScreenController::ShowFullScreen);
}

}  // namespace ds
