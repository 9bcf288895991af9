#pragma once
// The ads test scenes, outside the game's flow: a sample menu, level selection, upgrade page and
// level with its result pages, and the ads check page that drives each network through the
// adapter's test twin. They run the same page hooks as the game's pages, on the start-up scene's
// scheduler (boot first, then load one). Each builder reads its page file first and builds
// nothing when it is refused.
#include "platform/engine.h"

namespace ds {

void BuildMenuSampleScene(Engine& engine);
void BuildLevelSelectionSampleScene(Engine& engine);
void BuildUpgradeSampleScene(Engine& engine);
/// "InGameSample" with its level-complete, continue-offer and level-fail pages.
void BuildInGameSampleScene(Engine& engine);
/// "AdsCheckPage": a button per network operation on the test twin, and back to "MenuSample".
void BuildAdsCheckScene(Engine& engine);

}  // namespace ds
