/*
 * Ties a named virtual button to the current InputSystem: Enable creates it and registers the
 * name, presses and releases are passed on by that name, and Disable unregisters and drops it.
 * With no current InputSystem those calls are skipped and GetButton returns false.
 */
#include "level/AbstractButton.h"

#include "platform/input.h"

namespace ds {

bool VirtualButton::GetButton() const {
  const InputSystem* input = InputSystem::Current();
  return input && input->GetButton(name);
}

void VirtualButton::Pressed() {
  if (InputSystem* input = InputSystem::Current()) input->PressVirtualButton(name);
}

void VirtualButton::Released() {
  if (InputSystem* input = InputSystem::Current()) input->ReleaseVirtualButton(name);
}

AbstractButton::~AbstractButton() = default;

void AbstractButton::Enable(const std::string& name, bool pairwithinputmanager, Rect rect) {
  m_Button = std::make_unique<VirtualButton>();
  m_Button->name = name;
  m_Button->pairedWithInputManager = pairwithinputmanager;
  m_Rect = rect;
  if (InputSystem* input = InputSystem::Current()) input->RegisterVirtualButton(name);
}

void AbstractButton::Disable() {
  // A repeated Disable finds no button, so the name is not unregistered twice.
  if (!m_Button) return;
  if (InputSystem* input = InputSystem::Current()) input->UnregisterVirtualButton(m_Button->name);
  m_Button.reset();
}

}  // namespace ds
