#pragma once
#include "platform/engine.h"

namespace ds {
/// Registers every component type of the game, and the engine's widget types, with the field and
/// operation registry. Safe to call more than once.
void RegisterGameTypes();
/// Registers the game's scenes by name and build position.
void RegisterGameScenes(Engine& engine);
}  // namespace ds
