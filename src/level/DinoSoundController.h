#pragma once
// A dinosaur model's bark, played from its animation.
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class DinoSoundController final : public Component {
  DS_COMPONENT(DinoSoundController)
 public:
  Ref<AudioSource> barkSnd;

  void barkSound();

  static void Reflect(TypeBuilder<DinoSoundController>& t);
};

}  // namespace ds
