/*
 * Keeps the flag, the label and the global listener volume in step by changing them in one place.
 */
#include "menu/Sound_RS.h"

#include "platform/audio.h"

namespace ds {

void Sound_RS::Start() {
  // The flag is static, so a mute left by an earlier scene is lifted here.
  if (!Sound) Apply(true);
}

void Sound_RS::BtnClick() { Apply(!Sound); }

void Sound_RS::Apply(bool on) {
  Sound = on;
  if (mytxt) mytxt->text = on ? "Sound on" : "Sound off";
  AudioListener::volume = on ? 1.0f : 0.0f;
}

void Sound_RS::Reflect(TypeBuilder<Sound_RS>& t) {
  t.StaticField("Sound", &Sound);
  t.Field("mytxt", &Sound_RS::mytxt);
  t.Op("BtnClick", &Sound_RS::BtnClick);
}

}  // namespace ds
