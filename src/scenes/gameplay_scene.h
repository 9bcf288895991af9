#pragma once
// The city level scene "GamePlay" and the scene "Loading" every scene change passes through.
#include "platform/engine.h"

namespace ds {

/// Builds the city level: the city and its props, the player dinosaur and its cameras, and every
/// page, pop-up and control of the level interface from its page file (assets/pages), with the
/// game's components attached and wired. When a page file of the level fails its check nothing is
/// built: the scene stays empty and one error line names the file and the element.
void BuildGamePlayScene(Engine& engine);

/// Builds the loading scene: the loading page (pages/loading.json) and the component that opens
/// the next scene; nothing when the page file fails its check.
void BuildLoadingScene(Engine& engine);

/// The player dinosaur's body in the running level (what contacts are made with), or null.
GameObject* PlayerDinosaur();

}  // namespace ds
