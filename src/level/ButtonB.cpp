/*
 * Keeps a ClickButton alive while the component is enabled: OnEnable lays it over the object's
 * picture, Update passes each frame on, and OnDisable takes it down.
 */
#include "level/ButtonB.h"

#include "level/ClickButton.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace ds {

void ButtonB::OnEnable() {
  // The picture is a page image or, on older button objects, a screen-space picture.
  Rect rect;
  // The rectangle is read once per OnEnable. With no picture the error is logged and the button
  // still gets the default Rect.
  if (const Image* image = gameObject()->GetComponent<Image>())
    rect = image->ScreenRect();
  else if (const ScreenPicture* picture = gameObject()->GetComponent<ScreenPicture>())
    rect = picture->ScreenRect();
  else
    Debug::LogError("ButtonB " + gameObject()->name + ": no picture to lay the button \"" + buttonName + "\" over");
  m_AbstractButton = std::make_unique<ClickButton>();
  m_AbstractButton->Enable(buttonName, pairedWithInputManager, rect);
}

void ButtonB::Update() {
  if (m_AbstractButton) m_AbstractButton->Update();
}

void ButtonB::OnDisable() {
  // The button's destructor does not unregister the name, so Disable must come before the reset.
  if (m_AbstractButton) m_AbstractButton->Disable();
  m_AbstractButton.reset();
}

void ButtonB::Reflect(TypeBuilder<ButtonB>& t) {
  t.Field("buttonName", &ButtonB::buttonName);
  t.Field("pairedWithInputManager", &ButtonB::pairedWithInputManager);
}

}  // namespace ds
