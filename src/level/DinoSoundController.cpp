/*
 * Plays the assigned bark source whenever barkSound is called, and stays silent when none is
 * assigned.
 */
#include "level/DinoSoundController.h"

namespace ds {

void DinoSoundController::barkSound() {
  if (barkSnd) barkSnd->Play();
}

void DinoSoundController::Reflect(TypeBuilder<DinoSoundController>& t) {
  t.Field("barkSnd", &DinoSoundController::barkSnd);
  t.Op("barkSound", &DinoSoundController::barkSound);
}

}  // namespace ds
