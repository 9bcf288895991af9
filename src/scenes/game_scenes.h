#pragma once
#include "platform/engine.h"

namespace ds {
/// Registers every component type of the game with the field and operation registry.
void RegisterGameTypes();
/// Registers the game's scenes by name and build position.
void RegisterGameScenes(Engine& engine);
}  // namespace ds
