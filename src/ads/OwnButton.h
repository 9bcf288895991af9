#pragma once
// For components that act on a press of the button they sit on: registers the press once, through
// a reference that empties with the component, so a press after it is gone does nothing.
#include "platform/engine.h"
#include "platform/ui.h"

namespace ds {

template <class T, class Action>
void OnOwnButtonPress(T* self, Action action) {
  if (Button* button = self->gameObject()->template GetComponent<Button>())
    button->AddListener([ref = Ref<T>(self), action] {
      if (T* me = ref.get()) action(*me);
    });
}

}  // namespace ds
