#pragma once
// A single social button: a press shares the game's link (SocialButtonHandler.h).
#include "ads/SocialButtonHandler.h"

namespace ds {

class FBShareHandler final : public SocialButtonHandler<&AdManager::FacebookShare> {
  DS_COMPONENT(FBShareHandler)
 public:
  static void Reflect(TypeBuilder<FBShareHandler>& t) { ReflectButton(t); }
};

}  // namespace ds
