#pragma once
// The ads test scenes, outside the game's flow: a sample menu, level selection, upgrade page and
// level with its result pages, and the ads check page that drives each network through the
// adapter's test twin. Each builder reads its page files first and builds nothing when one is
// refused.
#include "platform/engine.h"

namespace ds {

/// "AdsCheckPage": a button per network operation on the test twin, and back to "MenuSample".
void BuildAdsCheckScene(Engine& engine);

}  // namespace ds
