#pragma once
// How the monetisation layer's pop-ups and the ads test pages' panels come in: from 1000 units
// above, over 0.4 s, with a spring ease (an opening while one is under way starts it over).
#include "platform/engine.h"

namespace ds {

void SlidePopUpIn(GameObject* panel);

}  // namespace ds
