#pragma once
// The on-screen virtual button family: a named button of the cross-platform input, laid over a
// rectangle of the screen. AbstractButton holds the button and its rectangle; a concrete kind
// (ClickButton) decides from the pointer when it is pressed and released.
#include <memory>
#include <string>

#include "platform/ui.h"

namespace ds {

/// A named virtual button as the on-screen controls see it; presses and releases go to the
/// InputSystem, where CrossPlatformInput reads them.
struct VirtualButton {
  std::string name;
  /// Kept for the scene set-up; the input layer has one kind of named button, so it changes nothing.
  bool pairedWithInputManager = false;
  int lastPressedFrame = -1;
  int lastReleasedFrame = -1;

  bool GetButton() const;
  void Pressed();
  void Released();
};

class AbstractButton {
 public:
  virtual ~AbstractButton();

  /// The virtual button while enabled, else null.
  std::unique_ptr<VirtualButton> m_Button;
  /// Screen rectangle the button listens over.
  Rect m_Rect;

  /// Creates (registers) the virtual button `name` over `rect`.
  void Enable(const std::string& name, bool pairwithinputmanager, Rect rect);
  /// Removes the virtual button.
  void Disable();
  virtual void Update() = 0;
};

}  // namespace ds
