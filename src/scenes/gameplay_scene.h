#pragma once
// The city level scene "GamePlay" and the scene "Loading" every scene change passes through.
#include "platform/engine.h"

namespace ds {

/// Builds the city level: the city and its props, the player dinosaur and its cameras, and every
/// page, pop-up and control of the level interface, wired to their handlers.
void BuildGamePlayScene(Engine& engine);

/// Builds the loading scene: a loading page and the component that opens the next scene.
void BuildLoadingScene(Engine& engine);

/// The player dinosaur's body in the running level (what contacts are made with), or null.
GameObject* PlayerDinosaur();

}  // namespace ds
