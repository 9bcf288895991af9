/*
 * Writes a coin total to the text label of each active counter object, skipping objects without a
 * label, and returns how many it changed, or 0 when no engine is running.
 */
#include "state/CoinCounters.h"

#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace ds {

int ShowOnCoinCounters(int total) {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return 0;
  const std::string text = std::to_string(total);
  int shown = 0;
  for (GameObject* o : engine->FindAll(kCoinCounterName)) {
    if (!o->activeInHierarchy()) continue;
    Text* label = o->GetComponent<Text>();
    if (!label) continue;
    Debug::Log("coins shown on a counter: " + text);
    label->text = text;
    ++shown;
  }
  return shown;
}

}  // namespace ds
