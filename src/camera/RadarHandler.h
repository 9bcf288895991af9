#pragma once
// A map marker's icon and radar pointer. When the marker is first shown (and NeedRadarIcon is
// set) the icon is laid flat at height 2 over the marker and the pointer taken out from under it
// (MainIconMoveOut), or the icon only scaled to ScaleVal. Then every frame the pointer stands at
// height 2 on the played dinosaur model and looks at the icon; its arrow (the first child of its
// first child) is drawn only while the icon is more than 60 units away. With NeedRadarIcon false
// it does nothing at all.
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class RadarHandler final : public Component {
  DS_COMPONENT(RadarHandler)
 public:
  static constexpr float kShowBeyond = 60;
  static constexpr float kGroundHeight = 2;

  Ref<GameObject> MissionIcon;
  Ref<GameObject> RadarRef;
  bool NeedRadarIcon = false;
  bool MainIconMoveOut = true;
  float ScaleVal = 10;

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<RadarHandler>& t);

 private:
  GameObject* Arrow() const;
};

}  // namespace ds
