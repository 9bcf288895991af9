#include "level/ClickButton.h"

#include "platform/input.h"
#include "platform/time.h"

namespace ds {

void ClickButton::Update() {
  if (!m_Button) return;
  const Vector3 pointer = Input::mousePosition();
  if (m_Rect.Contains({pointer.x, pointer.y}) && Input::GetMouseButtonDown(0) && !m_Pressed) {
    m_Pressed = true;
    // Another control may already hold the same named button; it keeps its press.
    if (!m_Button->GetButton()) {
      m_Button->Pressed();
      m_Button->lastPressedFrame = Time::frameCount();
    }
  } else if (Input::GetMouseButtonUp(0) && m_Pressed) {
    m_Pressed = false;
    m_Button->Released();
    m_Button->lastReleasedFrame = Time::frameCount();
  }
}

}  // namespace ds
