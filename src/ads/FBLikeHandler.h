#pragma once
// A single social button: a press likes the maker's Facebook page (SocialButtonHandler.h).
#include "ads/SocialButtonHandler.h"

namespace ds {

class FBLikeHandler final : public SocialButtonHandler<&AdManager::FBLike> {
  DS_COMPONENT(FBLikeHandler)
 public:
  static void Reflect(TypeBuilder<FBLikeHandler>& t) { ReflectButton(t); }
};

}  // namespace ds
