#pragma once
// Hooks through which later parts of the game lend the script runner what it cannot find alone.
#include <functional>

#include "platform/object.h"

namespace ds {

struct ScriptHooks {
  /// The player dinosaur's body, which `contact` and `contact-object` touch things with. Set by
  /// the level's set-up; unset or answering null, those commands are script errors.
  static inline std::function<GameObject*()> playerBody;
};

}  // namespace ds
