/*
 * Writes the saved launch count into the Text on its own object, half a second after starting,
 * with 1 standing in when no count is saved.
 */
#include "ads/Session_N_PageNav_CountDisplay.h"

#include "ads/AdManager.h"
#include "platform/player_prefs.h"
#include "platform/ui.h"

namespace ds {

void Session_N_PageNav_CountDisplay::Start() { Invoke("ShowCount", 0.5f); }

void Session_N_PageNav_CountDisplay::ShowCount() {
  // Read when the delay ends, so the flag can still be changed up to then.
  if (!isSessionNavteCount) return;
  if (Text* t = gameObject()->GetComponent<Text>())
    t->text = "SessionCount=" + std::to_string(PlayerPrefs::GetInt(AdManager::kSessionCountKey, 1));
}

void Session_N_PageNav_CountDisplay::Reflect(TypeBuilder<Session_N_PageNav_CountDisplay>& t) {
  t.Field("isSessionNavteCount", &Session_N_PageNav_CountDisplay::isSessionNavteCount);
  t.Op("ShowCount", &Session_N_PageNav_CountDisplay::ShowCount);
}

}  // namespace ds
