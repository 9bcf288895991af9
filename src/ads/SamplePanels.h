#pragma once
// The ads test pages' panels slide in as every pop-up does: from 1000 units above, over 0.4 s,
// with a spring ease.
#include "platform/engine.h"

namespace ds {

void SlidePanelIn(GameObject* panel);

}  // namespace ds
