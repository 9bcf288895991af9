#pragma once
// A single social button: a press follows the maker on Instagram (SocialButtonHandler.h).
#include "ads/SocialButtonHandler.h"

namespace ds {

class InstagramFollowHandler final : public SocialButtonHandler<&AdManager::InstagramFollow> {
  DS_COMPONENT(InstagramFollowHandler)
 public:
  static void Reflect(TypeBuilder<InstagramFollowHandler>& t) { ReflectButton(t); }
};

}  // namespace ds
