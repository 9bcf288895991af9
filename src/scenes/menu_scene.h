#pragma once
// The menu scene "Menu" (build position 1).
#include "platform/engine.h"

namespace ds {

/// Builds the menu: the menu controller, the 3D stages (the menu's own dinosaur and backdrop; the
/// twenty display dinosaurs on their pedestal with the showcase that turns them), and every page
/// from its page file (landing page with the daily-reward strip, dinosaur page, level selection,
/// settings, exit confirmation, shutter), with the game's components attached and wired. When a
/// file fails its check nothing is built but one error line naming it.
void BuildMenuScene(Engine& engine);

}  // namespace ds
