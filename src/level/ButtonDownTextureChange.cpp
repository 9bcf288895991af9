/*
 * Shows activeTexture when the ButtonB's named button goes down and idleTexture again when
 * "NextCamera" comes up. The down flag carries the state between frames, so each swap is made once
 * per press.
 */
#include "level/ButtonDownTextureChange.h"

#include "platform/input.h"

namespace ds {

void ButtonDownTextureChange::OnEnable() {
  m_Button = gameObject()->GetComponent<ButtonB>();
  guiTexture = gameObject()->GetComponent<ScreenPicture>();
}

void ButtonDownTextureChange::Update() {
  // The press is tested before the release, so when both arrive in one frame for "NextCamera" the
  // picture ends up idle and down is false.
  if (m_Button && CrossPlatformInput::GetButtonDown(m_Button->buttonName) && !down) {
    if (guiTexture) guiTexture->texture = activeTexture;
    down = true;
  }
  // Only the camera button is ever released here, whatever m_Button is named.
  if (CrossPlatformInput::GetButtonUp("NextCamera") && down) {
    if (guiTexture) guiTexture->texture = idleTexture;
    down = false;
  }
}

void ButtonDownTextureChange::Reflect(TypeBuilder<ButtonDownTextureChange>& t) {
  t.Field("m_Button", &ButtonDownTextureChange::m_Button);
  t.Field("guiTexture", &ButtonDownTextureChange::guiTexture);
  t.Field("idleTexture", &ButtonDownTextureChange::idleTexture);
  t.Field("activeTexture", &ButtonDownTextureChange::activeTexture);
  t.Field("down", &ButtonDownTextureChange::down);
}

}  // namespace ds
