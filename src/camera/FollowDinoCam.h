#pragma once
// Holds the object whose parent the full-screen map re-attaches its camera under when the map
// closes; it has no behaviour of its own.
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class FollowDinoCam final : public Component {
  DS_COMPONENT(FollowDinoCam)
 public:
  Ref<GameObject> Target;
  static void Reflect(TypeBuilder<FollowDinoCam>& t);
};

}  // namespace ds
