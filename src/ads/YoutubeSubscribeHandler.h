#pragma once
// A single social button: a press subscribes to the maker's YouTube channel (SocialButtonHandler.h).
#include "ads/SocialButtonHandler.h"

namespace ds {

class YoutubeSubscribeHandler final : public SocialButtonHandler<&AdManager::YoutubeSubscribe> {
  DS_COMPONENT(YoutubeSubscribeHandler)
 public:
  static void Reflect(TypeBuilder<YoutubeSubscribeHandler>& t) { ReflectButton(t); }
};

}  // namespace ds
