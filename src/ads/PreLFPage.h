#pragma once
// The ads test scenes' continue offer before the level fail: the continue-offer page hook, "You
// Crashed", the watch-to-continue button (the plain continue hidden), the panel sliding in and its
// close button growing in after 0.5 s. Closing it opens the level-fail page.
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class PreLFPage final : public Component {
  DS_COMPONENT(PreLFPage)
 public:
  static inline PreLFPage* instance = nullptr;

  Ref<GameObject> PopUp;
  Ref<GameObject> CloseBtn;
  Ref<Text> Desc;
  Ref<GameObject> WatchToContinueBtn;
  Ref<GameObject> ContinueBtn;

  void Awake() override;
  void Open();
  void WatchVideoBtnClick();
  void ContinueBtnClick();
  void Close();

  static void Reflect(TypeBuilder<PreLFPage>& t);
};

}  // namespace ds
