#pragma once
// Losing the window's focus during play pauses the level as the pause button does; coming back
// leaves it paused, for the player to resume. Not while a page is up (the preview, the pause page
// itself, a result page) or before play has started.
#include "platform/engine.h"

namespace ds {

class PauseOnFocusLoss final : public Component {
  DS_COMPONENT(PauseOnFocusLoss)
 public:
  void OnApplicationPause(bool paused) override;
};

}  // namespace ds
