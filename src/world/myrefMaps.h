#pragma once
// Holds one reference a designer sets (a herd's map of reference points); it has no behaviour.
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class myrefMaps final : public Component {
  DS_COMPONENT(myrefMaps)
 public:
  Ref<GameObject> RefMap;
  static void Reflect(TypeBuilder<myrefMaps>& t);
};

}  // namespace ds
