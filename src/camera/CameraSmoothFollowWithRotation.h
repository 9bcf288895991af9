#pragma once
// The level's main camera trails an anchor from behind and above: its heading follows the
// anchor's (damped at rotationDamping per second, less the orbit rotationOffSet.y), its height
// follows the anchor's plus `height` (damped at heightDamping), the arm is `distance` long and it
// always looks at the anchor. One finger swiping inside the swipe area (strictly inside: a tenth
// of the width off the left, a ninth off the right, an eighth off the bottom, a tenth off the top)
// orbits it and lowers or raises it (height kept in 0..10); the swipe's last offsets glide on and
// shrink to 90 % every physics step. Two fingers, or none, end a swipe. It waits 0.3 s after the
// scene starts (0.1 s to makeCamMove, 0.2 s more to shownful) and then works every physics step.
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace ds {

class CameraSmoothFollowWithRotation final : public Component {
  DS_COMPONENT(CameraSmoothFollowWithRotation)
 public:
  static inline CameraSmoothFollowWithRotation* Instance = nullptr;

  /// The anchor that is followed (designer).
  Ref<GameObject> _tFreeHandView;
  /// An interface object with an image; only the fade operations use it.
  Ref<GameObject> playui;
  /// The anchor followed now; while empty the camera does nothing.
  Ref<GameObject> target;
  float distance = 0;
  float height = 0;
  Vector3 rotationOffSet{0, 0, 0};
  float rotationDamping = 0;
  float heightDamping = 0;
  float mf_FreeHandResponse = 0;
  float XTouchSwipeLowerLimit = 0, XTouchSwipeHighrLimit = 0;
  float YTouchSwipeLowerLimit = 0, YTouchSwipeHigherLimit = 0;
  bool startView = true;
  bool ShownFull = false;
  bool isSingleTouch = false;
  Vector3 mv_InitialPos{0, 0, 0};
  float xDiff = 0, yDiff = 0;
  float xOffset = 0, yOffset = 0;

  static constexpr float kCullDistance = 200;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  void SetTargetForCameraToFollow();
  void SpriteFade(float value);
  void OnSpriteFadeComplete();
  void makeCamMove();
  void shownful();

  static void Reflect(TypeBuilder<CameraSmoothFollowWithRotation>& t);

 private:
  void OnFreeHandModeTouch();
  void UpdateCameraPositionOnLateUpdateForDriverView(float dt);
};

}  // namespace ds
