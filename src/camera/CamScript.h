#pragma once
// The camera switcher behind the level's camera button: each press selects the next view (1, 2,
// 3, 4, 1, ...) and every frame the camera `Target` glides towards the played dinosaur model's
// camera anchor for it (views 1 to 3 use anchors 1 to 3, view 4 anchor 0), covering 2 x frame
// time of the remaining way and turn. Before the first press (view 0) it leaves the camera alone.
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class CamScript final : public Component {
  DS_COMPONENT(CamScript)
 public:
  /// The camera object that is moved.
  Ref<GameObject> Target;
  /// The selected view: 0 none, 1 to 4 an anchor.
  int CamCount = 0;

  void Start() override;
  void Update() override;
  void BtnClick();

  static void Reflect(TypeBuilder<CamScript>& t);
};

}  // namespace ds
