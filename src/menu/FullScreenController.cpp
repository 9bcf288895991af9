/*
 * Turns full-screen mode off and then on again, guarded by a saved flag.
 */
#include "menu/FullScreenController.h"

#include "platform/input.h"
#include "platform/player_prefs.h"

namespace ds {

void FullScreenController::Awake() {
  if (PlayerPrefs::GetInt(kEnableFullScreenKey, 0) != 0) return;
  Screen::SetFullScreen(false);
  // The flag is saved only when the delayed call runs, so quitting before that repeats the
  // sequence at the next launch.
  Invoke("ShowFullScreen", kDelay);
}

void FullScreenController::ShowFullScreen() {
  Screen::SetFullScreen(true);
  PlayerPrefs::SetInt(kEnableFullScreenKey, 1);
}

void FullScreenController::Reflect(TypeBuilder<FullScreenController>& t) {
  t.Op("ShowFullScreen", &FullScreenController::ShowFullScreen);
}

}  // namespace ds
