#include "scenes/game_scenes.h"

#include "platform/log.h"

namespace ds {

void RegisterGameTypes() {}

void RegisterGameScenes(Engine& engine) {
  engine.RegisterScene("Startup", 0, [](Engine&) { Debug::Log("start-up scene loaded"); });
}

}  // namespace ds
