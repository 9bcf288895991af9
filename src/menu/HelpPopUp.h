#pragma once
// The help panel of the level scene: shown in place of the mission panel in level 1, once per
// run of the app.
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class HelpPopUp final : public Component {
  DS_COMPONENT(HelpPopUp)
 public:
  /// The help panel was shown during this run (not saved: a new run shows it again).
  static inline bool _popUpshown = false;
  /// The help panel is up; the level controller's pointer-release handling waits while it is.
  static inline bool _helpIsDisplayed = false;
  Ref<GameObject> MyHelpUi;
  Ref<GameObject> MissionUi;

  void Start() override;
  void Update() override;
  void After();

  static void Reflect(TypeBuilder<HelpPopUp>& t);
};

}  // namespace ds
