#pragma once
// A single social button: a press follows the maker on Twitter (SocialButtonHandler.h).
#include "ads/SocialButtonHandler.h"

namespace ds {

class TwitterFollowHandler final : public SocialButtonHandler<&AdManager::TwitterFollow> {
  DS_COMPONENT(TwitterFollowHandler)
 public:
  static void Reflect(TypeBuilder<TwitterFollowHandler>& t) { ReflectButton(t); }
};

}  // namespace ds
