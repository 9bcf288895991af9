#pragma once
// Swings its object to and fro between two offsets from where it started, on a sine.
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class pingPongMove final : public Component {
  DS_COMPONENT(pingPongMove)
 public:
  float speed = 1.5f;
  /// Above 1 the swing is cut off at both ends, so the object rests there for a while.
  float factor = 1;
  Vector3 startPos{0, 0, 0}, endPos{0, 0, 0};  ///< offsets from the starting local position

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<pingPongMove>& t);

 private:
  Vector3 qStart_{0, 0, 0}, qEnd_{0, 0, 0};
};

}  // namespace ds
